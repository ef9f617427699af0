#include "outline/run_conversion.h"

#include <array>

#include "outline/curve_refit.h"
#include "outline/real_pair.h"
#include "outline/run_deviation.h"
#include "outline/run_error.h"

namespace vez {
namespace {

TPointF Midpoint(TPointF a, TPointF b) { return ToSinglePoint((Pair(a) + Pair(b)) / 2.0); }

// A control point a third of the way from the off-curve point q to end.
TPointF ThirdTowards(TPointF q, TPointF end) { return ToSinglePoint((2.0 * Pair(q) + Pair(end)) / 3.0); }

// Two off-curve points A, B: the cubic with the end tangents of both arcs.
void TwoPointControls(TCubic& c, TPointF a, TPointF b) {
  c.P1 = ToSinglePoint((4.0 * Pair(a) - Pair(c.P0)) / 3.0);
  c.P2 = ToSinglePoint((4.0 * Pair(b) - Pair(c.P3)) / 3.0);
}

// m >= 3 off-curve points: least squares through the m - 1 implied on-curve
// points at t = h / m (sums per coordinate in the lanes of s1 and s2).
void LeastSquaresControls(TCubic& c, const TPointF* pts, int m) {
  double g = 0.0, f = 0.0;
  TPair s1 = Pair(0.0, 0.0), s2 = Pair(0.0, 0.0);
  const TPair p0 = Pair(c.P0), p3 = Pair(c.P3);
  for (int h = 1; h <= m - 1; ++h) {
    double t = static_cast<double>(h) / m;
    double s = static_cast<double>(m - h) / m;
    TPair r = Pair(Midpoint(pts[h], pts[h + 1])) - (s * s * s * p0 + t * t * t * p3);
    double b1 = 3.0 * t * (s * s);
    double b2 = 3.0 * (t * t) * s;
    g += b1 * b1;
    f += b1 * b2;
    s1 += b1 * r;
    s2 += b2 * r;
  }
  double det = g * g - f * f;
  c.P1 = ToSinglePoint((g * s1 - f * s2) / det);
  c.P2 = ToSinglePoint((g * s2 - f * s1) / det);
}

// The run's first cubic: raised exactly from one off-curve point, the end
// tangents of two, least squares through the implied points of more.
TCubic FirstCubic(const TPointF* pts, int n) {
  TCubic c;
  c.P0 = pts[0];
  c.P3 = pts[n];
  c.P1 = c.P0;
  c.P2 = c.P3;
  if (n == 2) {
    c.P1 = ThirdTowards(pts[1], c.P0);
    c.P2 = ThirdTowards(pts[1], c.P3);
    return c;
  }
  int m = n - 1;
  if (m == 2) {
    TwoPointControls(c, pts[1], pts[2]);
  } else {
    LeastSquaresControls(c, pts, m);
  }
  return c;
}

// The kept cubic of the run and its RunError; the deviation is left to the
// caller, who may need less than its value.
TRunFit FitRunCubic(const TPointF* pts, int n, float tolerance) {
  TRunFit fit;
  TCubic& c = fit.cubic;
  c = FirstCubic(pts, n);
  if (n == 2) return fit;
  int m = n - 1;
  fit.error = RunError(c, pts, m);
  if (fit.error > tolerance) {
    TCubic refit = c;
    if (RefitRun(refit, pts, m)) {
      float refitError = RunError(refit, pts, m);
      if (refitError < fit.error) {
        c = refit;
        fit.error = refitError;
      }
    }
  }
  return fit;
}

}  // namespace

float RunTolerance(float unitDivisor) {
  if (unitDivisor > 0.0f && unitDivisor < 1.0f) return ToSingle(static_cast<double>(kRunTolerance) * unitDivisor);
  return kRunTolerance;
}

TRunFit FitRun(const TPointF* pts, int n, float tolerance) {
  TRunFit fit = FitRunCubic(pts, n, tolerance);
  if (n != 2 && fit.error <= tolerance) fit.deviation = RunDeviation(fit.cubic, pts, n - 1);
  return fit;
}

TCubic ConvertRun(const TPointF* pts, int n, float tolerance) { return FitRunCubic(pts, n, tolerance).cubic; }

void ExactRunPieces(const TPointF* pts, int n, std::vector<TCubic>& pieces) {
  int m = n - 1;
  TPointF start = pts[0];
  for (int k = 1; k <= m; ++k) {
    TPointF q = pts[k];
    TPointF end = k < m ? Midpoint(pts[k], pts[k + 1]) : pts[n];
    pieces.push_back(TCubic{start, ThirdTowards(q, start), ThirdTowards(q, end), end});
    start = end;
  }
}

void ConvertRunCubics(const TPointF* pts, int n, std::vector<TCubic>& cubics, float tolerance) {
  // Follows () of FitRun, asking only what that answer needs: a first cubic
  // beyond the tolerance is kept only as its refit, and a refit stands for
  // the run only when it is within the tolerance (and so better than the
  // first), so neither RunError needs its exact value.
  // The pieces of the cubic that RunError forms spare the deviation check
  // the search for arcs that lie close to them.
  TCubic c = FirstCubic(pts, n);
  bool follows = true;
  if (n != 2) {
    const int m = n - 1;
    // Room for the pieces, kept from run to run rather than cleared for each.
    thread_local std::array<TCubic, 8> piecesOfRun;
    TCubic* pieces = m <= 8 && PiecesSettleArcs(m) ? piecesOfRun.data() : nullptr;
    if (!RunErrorWithin(c, pts, m, tolerance, pieces)) {
      follows = RefitRun(c, pts, m) && RunErrorWithin(c, pts, m, tolerance, pieces);
    }
    follows = follows && RunDeviationWithin(c, pts, m, tolerance, pieces);
  }
  if (!follows) {
    ExactRunPieces(pts, n, cubics);
  } else {
    cubics.push_back(c);
  }
}

}  // namespace vez
