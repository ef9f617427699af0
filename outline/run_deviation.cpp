#include "outline/run_deviation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "outline/real_pair.h"
#include "outline/run_error.h"

namespace vez {
namespace {

constexpr int kCoarseSteps = 32;  // samples of the cubic before refining
constexpr int kNewtonSteps = 4;
constexpr int kArcSamples = 4;    // quarter points of each arc, its end included

// The nearest point of one cubic to any number of points: a table of the
// cubic's points, then Newton steps on the squared distance inside the
// nearest table cell. The table is filled as entries are asked for: the
// check of a run mostly needs only the entries next to its samples.
class NearestOnCubic {
 public:
  explicit NearestOnCubic(const TCubic& c) : p0_(Pair(c.P0)), p1_(Pair(c.P1)), p2_(Pair(c.P2)), p3_(Pair(c.P3)) {}

  double Distance(TPair p) {
    double bestSquared = 0.0;
    return Nearest(p, -1.0, bestSquared, 0, kCoarseSteps);
  }

  // Whether Distance (p) is not above limit, asked of a whole run: the same
  // steps, left off as soon as the answer is known. The least squared
  // distance only falls, so any table entry at or below limit squared
  // answers yes, as the full scan would.
  // hint: the table entry likely nearest (a sample of an arc lies near the
  // cubic's point of about the same parameter); it is looked at first, and
  // only the entries that can come nearer to p than the hint's entry are
  // scanned for the nearest. The answer is the same whatever the hint; a
  // good one makes it quick. stopSquared is limit * limit. Most samples lie
  // within the limit of their hint's entry; the rest of the search stays
  // out of line.
  bool Within(TPair p, double limit, double stopSquared, int hint) {
    hint = std::clamp(hint, 0, kCoarseSteps);
    const double hintSquared = SquaredTo(hint, p);
    if (hintSquared <= stopSquared) [[likely]] return true;
    return WithinBeyondHint(p, limit, stopSquared, hint, hintSquared);
  }

 private:
  // A sample beyond its hint's entry mostly lies beyond its neighbours'
  // too: the search goes straight to the entries within reach, which hold
  // the nearest one (answering yes when it is within the limit).
  [[gnu::noinline]] bool WithinBeyondHint(TPair p, double limit, double stopSquared, int hint, double hintSquared) {
    const int reach = Reach(hintSquared);
    const int from = std::max(hint - reach + 1, 0), to = std::min(hint + reach - 1, kCoarseSteps);
    double bestSquared = 0.0;
    return !(Nearest(p, stopSquared, bestSquared, from, to) > limit);
  }

  // The distance; with stopSquared >= 0, it may leave off (returning 0)
  // once the least squared distance so far is at or below it. The nearest
  // table entry is looked for among entries from .. to, which must hold
  // the first of the nearest entries of the whole table.
  double Nearest(TPair p, double stopSquared, double& bestSquared, int from, int to) {
    for (int i = from; i <= to; ++i) {
      if ((filled_ >> i & 1) == 0) Enter(i);
    }
    int best = from;
    bestSquared = SquaredLength(xy_[from] - p);
    for (int i = from + 1; i <= to; ++i) {
      double d = SquaredLength(xy_[i] - p);
      if (d < bestSquared) {
        bestSquared = d;
        best = i;
      }
    }
    if (bestSquared <= stopSquared) return 0.0;
    // Newton steps on the squared distance, both coordinates in the lanes
    // of a pair, each lane forming what the scalar steps form:
    //   point  s^3 P0 + 3 t s^2 P1 + 3 t^2 s P2 + t^3 P3,
    //   slope  3 s^2 (P1 - P0) + 6 s t (P2 - P1) + 3 t^2 (P3 - P2),
    //   bend   6 s (P2 - 2 P1 + P0) + 6 t (P3 - 2 P2 + P1),
    // with s = 1 - t. The first step starts at the table entry itself, whose
    // point is xy_[best] and whose squared distance bestSquared holds.
    const TPair d1 = p1_ - p0_, d2 = p2_ - p1_, d3 = p3_ - p2_;
    const TPair b1 = (p2_ - 2.0 * p1_) + p0_, b2 = (p3_ - 2.0 * p2_) + p1_;
    const double lo = std::max(0.0, (best - 1.0) / kCoarseSteps);
    const double hi = std::min(1.0, (best + 1.0) / kCoarseSteps);
    double t = static_cast<double>(best) / kCoarseSteps;
    TPair e = xy_[best] - p;
    const StepWeights& first = kTableStepWeights[best];
    double a = first.a, b = first.b, c = first.c, f = first.f, g = first.g;
    for (int k = 1;; ++k) {
      const TPair dv = (a * d1 + b * d2) + c * d3;
      const TPair ddv = f * b1 + g * b2;
      const double slope = LaneSum(e * dv);
      const TPair squares = dv * dv, bends = e * ddv;
      const double curve = ((squares[0] + squares[1]) + bends[0]) + bends[1];
      if (!(curve > 0.0)) break;
      t = std::clamp(t - slope / curve, lo, hi);
      const double s = 1.0 - t;
      e = ((s * s * s * p0_ + 3.0 * t * (s * s) * p1_) + 3.0 * (t * t) * s * p2_) + t * t * t * p3_ - p;
      bestSquared = std::min(bestSquared, SquaredLength(e));
      if (k == kNewtonSteps) break;
      if (bestSquared <= stopSquared) return 0.0;
      a = 3.0 * (s * s);
      b = 6.0 * s * t;
      c = 3.0 * (t * t);
      f = 6.0 * s;
      g = 6.0 * t;
    }
    return std::sqrt(bestSquared);
  }

  // The factors of the slope's and the bend's terms at a table entry's
  // parameter, formed as the steps form them.
  struct StepWeights {
    double a, b, c, f, g;
  };
  static constexpr std::array<StepWeights, kCoarseSteps + 1> kTableStepWeights = [] {
    std::array<StepWeights, kCoarseSteps + 1> w{};
    for (int i = 0; i <= kCoarseSteps; ++i) {
      const double t = static_cast<double>(i) / kCoarseSteps;
      const double s = 1.0 - t;
      w[i] = {3.0 * (s * s), 6.0 * s * t, 3.0 * (t * t), 6.0 * s, 6.0 * t};
    }
    return w;
  }();

  // The factors of the point's four terms at one parameter, each formed as
  // the Newton steps form them, so that a table point is the steps' point
  // to the bit (in both lanes, for both coordinates).
  struct Weights {
    TPair w0, w1, w2, w3;
  };
  static constexpr std::array<Weights, kCoarseSteps + 1> kTableWeights = [] {
    std::array<Weights, kCoarseSteps + 1> w{};
    for (int i = 0; i <= kCoarseSteps; ++i) {
      const double t = static_cast<double>(i) / kCoarseSteps;
      const double s = 1.0 - t;
      const double w0 = s * s * s, w1 = 3.0 * t * (s * s), w2 = 3.0 * (t * t) * s, w3 = t * t * t;
      w[i] = {TPair{w0, w0}, TPair{w1, w1}, TPair{w2, w2}, TPair{w3, w3}};
    }
    return w;
  }();

  void Enter(int i) {
    const Weights& w = kTableWeights[i];
    xy_[i] = w.w0 * p0_ + w.w1 * p1_ + w.w2 * p2_ + w.w3 * p3_;
    filled_ |= std::uint64_t{1} << i;
  }
  double SquaredTo(int i, TPair p) {
    if ((filled_ >> i & 1) == 0) Enter(i);
    return SquaredLength(xy_[i] - p);
  }

  // How many cells from an entry that lies hintSquared (squared) from a
  // point the entries that may lie nearer to it reach: an entry that many
  // cells away or more lies farther. The cubic moves along its chord e by
  // at least g per cell, g = 3 h / (32 |e|), where h is the least of
  // e . (Pk+1 - Pk): its derivative is a blend of the 3 (Pk+1 - Pk). So an
  // entry j cells away lies at least g j - d from the point when the
  // hint's entry lies d from it, and farther than d once g j > 2 d. The
  // margins cover the rounding of the table and of these figures many
  // times over for coordinates within kSteadyRange. A cubic that does not
  // move steadily along its chord reaches over the whole table.
  int Reach(double hintSquared) {
    if (progress_ < 0.0) progress_ = Progress();
    const int whole = kCoarseSteps + 1;
    if (progress_ == 0.0) return whole;
    const double cells = (2.0 * std::sqrt(hintSquared) * (1.0 + kRelativeMargin) + kAbsoluteMargin) / progress_;
    return cells < kCoarseSteps ? static_cast<int>(cells) + 1 : whole;
  }

  // g, a lower bound of the cubic's least progress per cell along its
  // chord, or 0 where there is none to rely on.
  double Progress() const {
    for (TPair v : {p0_, p1_, p2_, p3_}) {
      if (!(std::fabs(v[0]) <= kSteadyRange && std::fabs(v[1]) <= kSteadyRange)) return 0.0;
    }
    const TPair e = p3_ - p0_;
    const double least = std::min({Dot(e, p1_ - p0_), Dot(e, p2_ - p1_), Dot(e, p3_ - p2_)}) - kAbsoluteMargin;
    const double chord = std::sqrt(SquaredLength(e));
    if (!(least > 0.0 && chord > 0.0)) return 0.0;
    return 3.0 * least / (kCoarseSteps * chord) * (1.0 - kRelativeMargin);
  }
  static double Dot(TPair a, TPair b) { return LaneSum(a * b); }
  static constexpr double kSteadyRange = 65536.0;
  static constexpr double kRelativeMargin = 1e-6;
  static constexpr double kAbsoluteMargin = 1e-3;

  TPair p0_, p1_, p2_, p3_;
  std::uint64_t filled_ = 0;  // bit i: table entry i is in xy_
  double progress_ = -1.0;    // Progress (), once asked for
  std::array<TPair, kCoarseSteps + 1> xy_;  // the cubic's point at i / kCoarseSteps
};

// The quadratic's weights at the sample parameters t = i / kArcSamples,
// formed as s * s, 2 s t and t * t with s = 1 - t (in both lanes).
struct ArcWeights {
  TPair start, control, end;
};
constexpr std::array<ArcWeights, kArcSamples + 1> kArcWeights = [] {
  std::array<ArcWeights, kArcSamples + 1> w{};
  for (int i = 0; i <= kArcSamples; ++i) {
    const double t = static_cast<double>(i) / kArcSamples, s = 1.0 - t;
    const double start = s * s, control = 2.0 * s * t, end = t * t;
    w[i] = {TPair{start, start}, TPair{control, control}, TPair{end, end}};
  }
  return w;
}();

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

// Table cells per sample of a run of m off-curve points.
constexpr double CellsPerSample(int m) { return static_cast<double>(kCoarseSteps) / (kArcSamples * m); }

// CellsPerSample of runs of up to 8 off-curve points, formed once.
constexpr int kTabledCells = 8;
constexpr auto kCellsPerSample = [] {
  std::array<double, kTabledCells + 1> table{};
  for (int m = 1; m <= kTabledCells; ++m) table[m] = CellsPerSample(m);
  return table;
}();

// Calls visit (p, hint) with the sample points of the run's arcs, in order,
// until visit returns false; hint is the table entry nearest to the
// sample's share of the run, about the parameter of the cubic's point near
// it. An arc k for which settled (k, Sk, Qk, Ek) answers true has its
// samples known to be within the limit and is passed over.
template <class Settled, class Visit>
void ForEachArcSample(const TPointF* pts, int m, Settled&& settled, Visit&& visit) {
  const double cellsPerSample = m >= 1 && m <= kTabledCells ? kCellsPerSample[m] : CellsPerSample(m);
  TPair start = Pair(pts[0]);
  for (int k = 1; k <= m; ++k) {
    const TPair q = Pair(pts[k]);
    const TPair end = k < m ? (q + Pair(pts[k + 1])) / 2.0 : Pair(pts[m + 1]);
    if (!settled(k, start, q, end)) {
      for (int i = 1; i <= kArcSamples; ++i) {
        const ArcWeights& w = kArcWeights[i];
        const int sample = (k - 1) * kArcSamples + i;
        if (!visit(w.start * start + w.control * q + w.end * end, static_cast<int>(sample * cellsPerSample + 0.5))) {
          return;
        }
      }
    }
    start = end;
  }
}

// Arcs settled by the cubic's pieces. Where m divides kCoarseSteps /
// kArcSamples, the hint of arc k's sample at t is the table entry at the
// cubic's parameter (k - 1 + t) / m itself, the point at t of the cubic's
// piece on [(k - 1) / m, k / m]. The sample and that point are the points
// at t of the arc (raised to degree three) and of the piece, so their
// distance is at most the largest distance between the two curves' control
// points (a blend of their differences with weights summing to 1). When
// that is within the limit less kNearMargin, every sample of the arc lies
// within the limit of its hint's entry, and so answers yes. The margin
// covers the single-precision pieces (half a unit in the last place of
// coordinates within kNearRange, 2^-9) and the double rounding of samples,
// table and distances many times over.
constexpr double kNearRange = 65536.0;
constexpr double kNearMargin = 1.0 / 64;

static_assert(kCoarseSteps / kArcSamples == 8, "PiecesSettleArcs names the divisors of 8");

// The squared distance an arc's control points may lie from its piece's
// for the arc to be settled, or -1 when no arc of the run is settled so.
double SettledSquared(const TCubic& c, const TPointF* pts, int m, double limit, bool steady) {
  if (!PiecesSettleArcs(m) || !(limit >= 2.0 * kNearMargin && limit <= kNearRange)) return -1.0;
  // SteadyRun's range, a single, is kNearRange as a double.
  static_assert(kSteadyRunRange == kNearRange, "a steady run is one within kNearRange");
  if (!steady && !SteadyRun(c, pts, m)) return -1.0;
  const double near = limit - kNearMargin;
  return near * near;
}

bool ArcNearPiece(const TCubic& piece, TPair start, TPair q, TPair end, double settledSquared) {
  const TPair twiceQ = 2.0 * q;
  return SquaredLength(Pair(piece.P0) - start) <= settledSquared &&
         SquaredLength(Pair(piece.P3) - end) <= settledSquared &&
         SquaredLength(Pair(piece.P1) - (twiceQ + start) / 3.0) <= settledSquared &&
         SquaredLength(Pair(piece.P2) - (twiceQ + end) / 3.0) <= settledSquared;
}

}  // namespace

double DistanceToCubic(const TCubic& c, double px, double py) { return NearestOnCubic(c).Distance(Pair(px, py)); }

double RunDeviation(const TCubic& c, const TPointF* pts, int m) {
  NearestOnCubic nearest(c);
  double worst = 0.0;
  ForEachArcSample(
      pts, m, [](int, TPair, TPair, TPair) { return false; },
      [&](TPair p, int) {
        worst = std::max(worst, nearest.Distance(p));
        return true;
      });
  return worst;
}

bool RunDeviationWithin(const TCubic& c, const TPointF* pts, int m, double limit, const TCubic* pieces,
                        bool steady) {
  // RunDeviation <= limit: no sample above it (a NaN distance counts for
  // nothing there, as std::max passes it over).
  NearestOnCubic nearest(c);
  const double stopSquared = limit * limit;
  const double settledSquared = pieces != nullptr ? SettledSquared(c, pts, m, limit, steady) : -1.0;
  bool within = true;
  ForEachArcSample(
      pts, m,
      [&](int k, TPair start, TPair q, TPair end) {
        return settledSquared >= 0.0 && ArcNearPiece(pieces[k - 1], start, q, end, settledSquared);
      },
      [&](TPair p, int hint) {
        within = nearest.Within(p, limit, stopSquared, hint);
        return within;
      });
  return within;
}

}  // namespace vez
