// The refit of a run that its first cubic does not follow: a least-squares
// fit of one cubic to the whole run, parameterised by arc length, weighted by
// t (1 - t), with the end tangents of the run kept.
#pragma once

#include "outline/cubic.h"

namespace vez {

// Arc length and moments of the run collected so far.
struct TFitState {
  TPointF start;        // the run's first point
  TPointF current;      // end of the last segment added
  double L = 0.0;       // accumulated arc length
  double Mx[6] = {};    // Mx[k], k = 1 .. 5: (k+1)(k+2) * integral of s^k x(s) ds
  double My[6] = {};

  explicit TFitState(TPointF p0) : start(p0), current(p0) {}
};

constexpr int kArcLengthSteps = 20;

// Composite Simpson rule over |C'(t)| by forward differences; an odd step
// count is raised by one.
float ArcLength(const TIntCubic& c, int steps);

// Adds the segment's arc length and its moments over the global length
// interval it occupies.
void AddSegment(TFitState& state, const TIntCubic& c);

// Solves the normal equations for P1 and P2 with the tangent rows for t1
// and t2 (a zero vector leaves that end free). False on a zero pivot, with
// c's control points untouched.
bool SolveFit(TCubic& c, TPointF t1, TPointF t2, const TFitState& state);

// Refits the run pts[0 .. m + 1] (pts[1 .. m] off-curve) into c, whose ends
// stay the run's ends. False when the system had no solution; c is then the
// straight cubic P1 = P0, P2 = P3.
bool RefitRun(TCubic& c, const TPointF* pts, int m);

}  // namespace vez
