#include "outline/run_deviation.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vez {
namespace {

constexpr int kCoarseSteps = 32;  // samples of the cubic before refining
constexpr int kNewtonSteps = 4;
constexpr int kArcSamples = 4;    // quarter points of each arc, its end included

// The nearest point of one cubic to any number of points: a table of the
// cubic's points, then Newton steps on the squared distance inside the
// nearest table cell.
class NearestOnCubic {
 public:
  explicit NearestOnCubic(const TCubic& c) : c_(c) {
    const std::array<Weights, kCoarseSteps + 1>& table = TableWeights();
    for (int i = 0; i <= kCoarseSteps; ++i) {
      x_[i] = Weigh(table[i], c.P0.x, c.P1.x, c.P2.x, c.P3.x);
      y_[i] = Weigh(table[i], c.P0.y, c.P1.y, c.P2.y, c.P3.y);
    }
  }

  double Distance(double px, double py) const {
    double bestSquared = 0.0;
    return Nearest(px, py, -1.0, bestSquared);
  }

  // Whether Distance (px, py) is not above limit, asked of a whole run: the
  // same steps, left off as soon as the answer is known. The least squared
  // distance only falls, so one at or below limit squared answers yes.
  // hint: the table entry likely nearest (a sample of an arc lies near the
  // cubic's point of about the same parameter). An entry at or below limit
  // squared answers yes, as the full scan would: the least only falls.
  bool Within(double px, double py, double limit, int hint) const {
    const double stopSquared = limit * limit;
    for (int i = std::max(hint - 1, 0); i <= std::min(hint + 1, kCoarseSteps); ++i) {
      if (Squared(x_[i] - px, y_[i] - py) <= stopSquared) return true;
    }
    double bestSquared = 0.0;
    return !(Nearest(px, py, stopSquared, bestSquared) > limit);
  }

 private:
  // The distance; with stopSquared >= 0, it may leave off (returning 0)
  // once the least squared distance so far is at or below it.
  double Nearest(double px, double py, double stopSquared, double& bestSquared) const {
    int best = 0;
    bestSquared = Squared(x_[0] - px, y_[0] - py);
    for (int i = 1; i <= kCoarseSteps; ++i) {
      double d = Squared(x_[i] - px, y_[i] - py);
      if (d < bestSquared) {
        bestSquared = d;
        best = i;
      }
    }
    if (bestSquared <= stopSquared) return 0.0;
    double lo = std::max(0.0, (best - 1.0) / kCoarseSteps);
    double hi = std::min(1.0, (best + 1.0) / kCoarseSteps);
    double t = static_cast<double>(best) / kCoarseSteps;
    for (int k = 0; k < kNewtonSteps; ++k) {
      double x, dx, ddx, y, dy, ddy;
      Derivatives(c_.P0.x, c_.P1.x, c_.P2.x, c_.P3.x, t, x, dx, ddx);
      Derivatives(c_.P0.y, c_.P1.y, c_.P2.y, c_.P3.y, t, y, dy, ddy);
      double ex = x - px, ey = y - py;
      bestSquared = std::min(bestSquared, Squared(ex, ey));
      if (bestSquared <= stopSquared) return 0.0;
      double slope = ex * dx + ey * dy;
      double curve = dx * dx + dy * dy + ex * ddx + ey * ddy;
      if (!(curve > 0.0)) break;
      t = std::clamp(t - slope / curve, lo, hi);
    }
    double x = Coord(c_.P0.x, c_.P1.x, c_.P2.x, c_.P3.x, t);
    double y = Coord(c_.P0.y, c_.P1.y, c_.P2.y, c_.P3.y, t);
    return std::sqrt(std::min(bestSquared, Squared(x - px, y - py)));
  }

  // The factors of Coord's four terms at one parameter, each formed as
  // Coord forms it, so that a table point is Coord's value to the bit.
  struct Weights {
    double w0, w1, w2, w3;
  };
  static const std::array<Weights, kCoarseSteps + 1>& TableWeights() {
    static const std::array<Weights, kCoarseSteps + 1> table = [] {
      std::array<Weights, kCoarseSteps + 1> w{};
      for (int i = 0; i <= kCoarseSteps; ++i) {
        const double t = static_cast<double>(i) / kCoarseSteps;
        const double s = 1.0 - t;
        w[i] = {s * s * s, 3.0 * t * (s * s), 3.0 * (t * t) * s, t * t * t};
      }
      return w;
    }();
    return table;
  }
  static double Weigh(const Weights& w, double p0, double p1, double p2, double p3) {
    return w.w0 * p0 + w.w1 * p1 + w.w2 * p2 + w.w3 * p3;
  }

  static double Squared(double dx, double dy) { return dx * dx + dy * dy; }
  static double Coord(double p0, double p1, double p2, double p3, double t) {
    double s = 1.0 - t;
    return s * s * s * p0 + 3.0 * t * (s * s) * p1 + 3.0 * (t * t) * s * p2 + t * t * t * p3;
  }
  static void Derivatives(double p0, double p1, double p2, double p3, double t, double& v, double& dv,
                          double& ddv) {
    double s = 1.0 - t;
    v = s * s * s * p0 + 3.0 * t * (s * s) * p1 + 3.0 * (t * t) * s * p2 + t * t * t * p3;
    dv = 3.0 * (s * s) * (p1 - p0) + 6.0 * s * t * (p2 - p1) + 3.0 * (t * t) * (p3 - p2);
    ddv = 6.0 * s * (p2 - 2.0 * p1 + p0) + 6.0 * t * (p3 - 2.0 * p2 + p1);
  }

  TCubic c_;
  std::array<double, kCoarseSteps + 1> x_, y_;
};

// The sampling rule of the check that a run's cubic follows its arcs, the
// one place it is stated. The run pts[0 .. m + 1] has m >= 2 off-curve
// points Q1 .. Qm (a run of one off-curve point is raised to a cubic
// exactly and never checked). Arc k (k = 1 .. m) is the quadratic from Sk
// through the control Qk to Ek, where S1 = pts[0], Sk = E(k-1),
// Ek = (Qk + Q(k+1)) / 2 for k < m and Em = pts[m + 1], all in double
// precision. Its samples are its points at t = 1/4, 1/2, 3/4 and 1, so a
// run has 4m samples and the run's start, the cubic's own end, is none. A
// sample's distance is the distance to the nearest point of the cubic: the
// least over the cubic's points at u = i / 32 (i = 0 .. 32), then up to four
// Newton steps on the squared distance from the nearest of those points, u
// kept within the two cells beside it; the least distance met is the
// distance. The run keeps its single cubic only when the cubic's RunError
// and every sample's distance are at most kRunTolerance; otherwise it is
// written as its exact pieces (run_conversion.h).
//
// Calls visit (x, y, t) with the sample points of the run's arcs, in order,
// until visit returns false; t is the sample's share of the run, about the
// parameter of the cubic's point near it.
template <class Visit>
void ForEachArcSample(const TPointF* pts, int m, Visit&& visit) {
  double sx = pts[0].x, sy = pts[0].y;
  for (int k = 1; k <= m; ++k) {
    double qx = pts[k].x, qy = pts[k].y;
    double ex = k < m ? (qx + pts[k + 1].x) / 2.0 : pts[m + 1].x;
    double ey = k < m ? (qy + pts[k + 1].y) / 2.0 : pts[m + 1].y;
    for (int i = 1; i <= kArcSamples; ++i) {
      double t = static_cast<double>(i) / kArcSamples, s = 1.0 - t;
      double ax = s * s * sx + 2.0 * s * t * qx + t * t * ex;
      double ay = s * s * sy + 2.0 * s * t * qy + t * t * ey;
      if (!visit(ax, ay, (k - 1 + t) / m)) return;
    }
    sx = ex;
    sy = ey;
  }
}

}  // namespace

double DistanceToCubic(const TCubic& c, double px, double py) { return NearestOnCubic(c).Distance(px, py); }

double RunDeviation(const TCubic& c, const TPointF* pts, int m) {
  NearestOnCubic nearest(c);
  double worst = 0.0;
  ForEachArcSample(pts, m, [&](double x, double y, double) {
    worst = std::max(worst, nearest.Distance(x, y));
    return true;
  });
  return worst;
}

bool RunDeviationWithin(const TCubic& c, const TPointF* pts, int m, double limit) {
  // RunDeviation <= limit: no sample above it (a NaN distance counts for
  // nothing there, as std::max passes it over).
  NearestOnCubic nearest(c);
  bool within = true;
  ForEachArcSample(pts, m, [&](double x, double y, double t) {
    within = nearest.Within(x, y, limit, static_cast<int>(t * kCoarseSteps + 0.5));
    return within;
  });
  return within;
}

}  // namespace vez
