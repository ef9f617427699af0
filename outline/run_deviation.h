// How far the quadratic arcs of a run really lie from a cubic: points of
// every arc (its quarter points and its end) against the nearest point of
// the cubic (the exact rule: run_deviation.cpp). RunError estimates the fit interval by interval against arcs
// that end on the cubic itself, so it can pass a cubic that cuts inside a
// long run; this measure cannot.
#pragma once

#include "outline/cubic.h"

namespace vez {

// The largest distance (font units) from the arcs of the run pts[0 .. m + 1]
// (pts[1 .. m] off-curve) to the cubic c.
double RunDeviation(const TCubic& c, const TPointF* pts, int m);

// RunDeviation (c, pts, m) <= limit, found with less work when the answer
// is known early. pieces, when given: the m restrictions of c to the
// intervals [(k - 1) / m, k / m], as single-precision points (RunErrorWithin
// forms them); where PiecesSettleArcs (m), an arc lying near its piece
// answers for its samples without the search.
// steady: SteadyRun (c, pts, m) (run_error.h) is known to be true (false:
// not known).
bool RunDeviationWithin(const TCubic& c, const TPointF* pts, int m, double limit,
                        const TCubic* pieces = nullptr, bool steady = false);

// Whether RunDeviationWithin has a use for the pieces of a run of m
// off-curve points: m divides 8, and so every sample lies at the parameter
// of a table entry.
inline bool PiecesSettleArcs(int m) { return m == 2 || m == 4 || m == 8; }

// The distance from p to the nearest point of c.
double DistanceToCubic(const TCubic& c, double px, double py);

}  // namespace vez
