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
// is known early.
bool RunDeviationWithin(const TCubic& c, const TPointF* pts, int m, double limit);

// The distance from p to the nearest point of c.
double DistanceToCubic(const TCubic& c, double px, double py);

}  // namespace vez
