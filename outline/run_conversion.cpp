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

// The factors of the least-squares fit at the implied point h of a run of
// m off-curve points, t = h / m, s = (m - h) / m: the Bernstein weights of
// the ends and of the two controls.
struct TFitWeights {
  double s3, t3, b1, b2;
};

constexpr TFitWeights FitWeightsOf(int h, int m) {
  const double t = static_cast<double>(h) / m;
  const double s = static_cast<double>(m - h) / m;
  return {s * s * s, t * t * t, 3.0 * t * (s * s), 3.0 * (t * t) * s};
}

// The sums of the normal equations' matrix over the implied points of a run
// of m off-curve points, added in order: g = sum b1^2, f = sum b1 b2, and
// det = g^2 - f^2.
struct TFitSystem {
  double g, f, det;
};

constexpr TFitSystem FitSystemOf(int m) {
  double g = 0.0, f = 0.0;
  for (int h = 1; h <= m - 1; ++h) {
    const TFitWeights w = FitWeightsOf(h, m);
    g += w.b1 * w.b1;
    f += w.b1 * w.b2;
  }
  return {g, f, g * g - f * f};
}

// Both, formed once, for runs of 3 .. kTabledFits off-curve points.
constexpr int kTabledFits = 8;
constexpr auto kFitWeights = [] {
  std::array<TFitWeights, kTabledFits * (kTabledFits - 1) / 2> table{};
  for (int m = 2; m <= kTabledFits; ++m) {
    for (int h = 1; h <= m - 1; ++h) table[(m - 1) * (m - 2) / 2 + h - 1] = FitWeightsOf(h, m);
  }
  return table;
}();
constexpr auto kFitSystems = [] {
  std::array<TFitSystem, kTabledFits + 1> table{};
  for (int m = 2; m <= kTabledFits; ++m) table[m] = FitSystemOf(m);
  return table;
}();

// m >= 3 off-curve points: least squares through the m - 1 implied on-curve
// points at t = h / m (sums per coordinate in the lanes of s1 and s2).
void LeastSquaresControls(TCubic& c, const TPointF* pts, int m) {
  const bool tabled = m <= kTabledFits;
  const TFitWeights* tabledWeights = tabled ? &kFitWeights[(m - 1) * (m - 2) / 2] : nullptr;
  TPair s1 = Pair(0.0, 0.0), s2 = Pair(0.0, 0.0);
  const TPair p0 = Pair(c.P0), p3 = Pair(c.P3);
  for (int h = 1; h <= m - 1; ++h) {
    const TFitWeights w = tabled ? tabledWeights[h - 1] : FitWeightsOf(h, m);
    TPair r = Pair(Midpoint(pts[h], pts[h + 1])) - (w.s3 * p0 + w.t3 * p3);
    s1 += w.b1 * r;
    s2 += w.b2 * r;
  }
  const TFitSystem system = tabled ? kFitSystems[m] : FitSystemOf(m);
  const double g = system.g, f = system.f, det = system.det;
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
    // Where the pieces are of use, whether the run is steady is asked once
    // of each cubic, for both checks.
    const auto steadyNow = [&] { return pieces != nullptr && SteadyRun(c, pts, m); };
    bool steady = steadyNow();
    if (!RunErrorWithin(c, pts, m, tolerance, pieces, steady)) {
      follows = RefitRun(c, pts, m);
      if (follows) {
        steady = steadyNow();  // of the refitted cubic
        follows = RunErrorWithin(c, pts, m, tolerance, pieces, steady);
      }
    }
    follows = follows && RunDeviationWithin(c, pts, m, tolerance, pieces, steady);
  }
  if (!follows) {
    ExactRunPieces(pts, n, cubics);
  } else {
    cubics.push_back(c);
  }
}

}  // namespace vez
