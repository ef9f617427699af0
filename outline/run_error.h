// How far a cubic strays from the quadratic arcs of a run of off-curve
// points: a cheap bound from the difference curve's control polygon and its
// Chebyshev expansion, with no root finding.
#pragma once

#include "outline/cubic.h"

namespace vez {

// A box of single-precision reals.
struct TBoxF {
  float xmin, ymin, xmax, ymax;
};

// Bound of the distance between c on [t0, t1] and the quadratic arc from S
// to E with control Q; the largest real (or infinity) when the two boxes
// that bound the difference do not meet.
float PieceError(const TCubic& c, double t0, double t1, TPointF S, TPointF Q, TPointF E);

// The largest PieceError of the m arcs of the run pts[0 .. m + 1]: the i-th
// off-curve point against the i-th of m equal parameter intervals of c, with
// the cubic's own points at the interval ends as the arc's ends.
float RunError(const TCubic& c, const TPointF* pts, int m);

// The range within which a run is steady: its cubic's points and the run's
// points pts[0 .. m + 1] all lie within it in each coordinate. The run
// checks take shortcuts for such runs, which they otherwise look for
// themselves.
constexpr float kSteadyRunRange = 65536.0f;
bool SteadyRun(const TCubic& c, const TPointF* pts, int m);

// RunError (c, pts, m) <= limit, left off at the first interval beyond it.
// pieces, when given (room for m): where the answer is yes, the m
// restrictions of c to its intervals, as the estimate formed them. steady:
// SteadyRun (c, pts, m) is known to be true (false: not known).
bool RunErrorWithin(const TCubic& c, const TPointF* pts, int m, float limit, TCubic* pieces = nullptr,
                    bool steady = false);

}  // namespace vez
