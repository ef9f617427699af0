// One run of a TrueType contour (an on-curve point, one or more off-curve
// points, an on-curve point) as cubic Bézier curves, in font units.
//
// One off-curve point is raised exactly to a cubic; two take the end
// tangents of their two arcs; three or more are fitted by least squares
// through the implied on-curve points. A fit whose RunError exceeds the
// tolerance is refitted over the whole run, and the refit is kept only
// when its RunError is smaller. A run that the kept cubic does not follow
// within the tolerance (by RunError, or by the true distance of the run's
// arcs from it, which RunError can underestimate) is written exactly, one
// cubic per off-curve point.
//
// The tolerance is kRunTolerance font units, except where a font unit is
// larger than a host unit (a unit divisor below 1, fewer than 1000 units per
// em): there it is kRunTolerance host units, so that a coarse font strays no
// further in the output than any other.
#pragma once

#include <vector>

#include "outline/cubic.h"

namespace vez {

constexpr float kRunTolerance = 3.0f;  // font units, or host units for coarse fonts

// The tolerance in font units for a font of this unit divisor.
float RunTolerance(float unitDivisor);

struct TRunFit {
  TCubic cubic;
  float error = 0.0f;       // RunError of the kept cubic; 0 for one off-curve point
  double deviation = 0.0;   // RunDeviation of the kept cubic, when its RunError passes
  bool Follows(float tolerance = kRunTolerance) const { return error <= tolerance && deviation <= tolerance; }
};

// pts are the n + 1 points of the run: pts[0] and pts[n] on-curve, n >= 2;
// tolerance in font units.
TRunFit FitRun(const TPointF* pts, int n, float tolerance = kRunTolerance);

// The single cubic of the run (the kept one of FitRun).
TCubic ConvertRun(const TPointF* pts, int n, float tolerance = kRunTolerance);

// The exact pieces of the run: piece k runs from the run's start or the
// midpoint of the off-curve points k-1 and k to the midpoint of k and k+1 or
// the run's end, with controls (2 Qk + S) / 3 and (2 Qk + E) / 3.
void ExactRunPieces(const TPointF* pts, int n, std::vector<TCubic>& pieces);

// The cubics that stand for the run in the outline: the single cubic, or
// the exact pieces when that one strays beyond the tolerance.
void ConvertRunCubics(const TPointF* pts, int n, std::vector<TCubic>& cubics, float tolerance = kRunTolerance);

}  // namespace vez
