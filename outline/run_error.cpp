#include "outline/run_error.h"

#include <algorithm>
#include <cfloat>

#include "outline/real_pair.h"

namespace vez {
namespace {

// Chebyshev expansion of a cubic in Bernstein form on its interval, scaled
// by 32: T0 = 10 (D0 + D3) + 6 (D1 + D2), T1 = 15 (D3 - D0) + 3 (D2 - D1),
// T2 = 6 (D0 + D3) - 6 (D1 + D2), T3 = (D3 - D0) - 3 (D2 - D1).
constexpr double kT0Ends = 10.0;
constexpr double kT0Inner = 6.0;
constexpr double kT1Slope = 15.0;
constexpr double kT1Bend = 3.0;
constexpr double kT2 = 6.0;
constexpr double kT3Bend = 3.0;
constexpr double kChebDivisor = 32.0;

struct Interval {
  float lo, hi;
};

// The Chebyshev box of the difference polygon d0 .. d3, both coordinates at
// once: the constant term, widened by the magnitudes of the other terms.
void ChebyshevBox(TPointF d0, TPointF d1, TPointF d2, TPointF d3, Interval& x, Interval& y) {
  const TPair ends = Pair(d0) + Pair(d3);
  const TPair inner = Pair(d1) + Pair(d2);
  const TPair slope = Pair(d3) - Pair(d0);
  const TPair bend = Pair(d2) - Pair(d1);
  const TPair centre = (kT0Ends * ends + kT0Inner * inner) / kChebDivisor;
  const TPair half =
      (Abs(kT2 * ends - kT2 * inner) + Abs(kT1Slope * slope + kT1Bend * bend) + Abs(slope - kT3Bend * bend)) /
      kChebDivisor;
  const TPointF lo = ToSinglePoint(centre - half), hi = ToSinglePoint(centre + half);
  x = {lo.x, hi.x};
  y = {lo.y, hi.y};
}

Interval HullInterval(float d0, float d1, float d2, float d3) {
  return {std::min({d0, d1, d2, d3}), std::max({d0, d1, d2, d3})};
}

// Hull box intersected with Chebyshev box; false when they do not meet.
bool Intersect(Interval a, Interval b, Interval& out) {
  out = {std::max(a.lo, b.lo), std::min(a.hi, b.hi)};
  return out.lo <= out.hi;
}

// PieceError of sub, the cubic restricted to the piece's interval.
float PieceErrorOf(const TCubic& sub, TPointF S, TPointF Q, TPointF E) {
  // The difference curve against the arc raised to degree three.
  const TPair twiceQ = 2.0 * Pair(Q);
  const TPointF d0 = ToSinglePoint(Pair(sub.P0) - Pair(S));
  const TPointF d1 = ToSinglePoint(Pair(sub.P1) - (twiceQ + Pair(S)) / 3.0);
  const TPointF d2 = ToSinglePoint(Pair(sub.P2) - (twiceQ + Pair(E)) / 3.0);
  const TPointF d3 = ToSinglePoint(Pair(sub.P3) - Pair(E));

  Interval chebX, chebY, x, y;
  ChebyshevBox(d0, d1, d2, d3, chebX, chebY);
  TBoxF box;
  if (Intersect(HullInterval(d0.x, d1.x, d2.x, d3.x), chebX, x) &&
      Intersect(HullInterval(d0.y, d1.y, d2.y, d3.y), chebY, y)) {
    box = {x.lo, y.lo, x.hi, y.hi};
  } else {
    box = {FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
  }
  double dx = std::max(std::fabs(static_cast<double>(box.xmin)), std::fabs(static_cast<double>(box.xmax)));
  double dy = std::max(std::fabs(static_cast<double>(box.ymin)), std::fabs(static_cast<double>(box.ymax)));
  return ToSingle(std::sqrt(dx * dx + dy * dy));
}

// The restrictions of a cubic to the m equal intervals [(i - 1) / m, i / m],
// one after another, each as SubCubic forms it. An interval's inner control
// points are blossoms built from the first de Casteljau sums
// (1 - v) Pk + v Pk+1 at both of its ends; the sums at an interval's end
// are those at the next one's start, and so are worked out once.
class TPieceWalk {
 public:
  TPieceWalk(const TCubic& c, int m)
      : p0_(Pair(c.P0)), p1_(Pair(c.P1)), p2_(Pair(c.P2)), p3_(Pair(c.P3)), m_(m) {
    v_ = 0.0;
    at_ = EvalCubic(c, v_);
    Sums(v_, sums_);
  }

  // The piece of interval i (i = 1 .. m, in order): its start was the end
  // of piece i - 1.
  TCubic Next(int i) {
    const double a = v_, b = static_cast<double>(i) / m_;
    TPair next[3];
    Sums(b, next);
    const double ia = 1.0 - a, ib = 1.0 - b;
    TCubic r;
    r.P0 = at_;
    r.P1 = ToSinglePoint(ia * ia * next[0] + 2.0 * a * ia * next[1] + a * a * next[2]);
    r.P2 = ToSinglePoint(ib * ib * sums_[0] + 2.0 * b * ib * sums_[1] + b * b * sums_[2]);
    const double s = 1.0 - b;
    r.P3 = ToSinglePoint(s * s * s * p0_ + 3.0 * b * (s * s) * p1_ + 3.0 * (b * b) * s * p2_ + b * b * b * p3_);
    v_ = b;
    at_ = r.P3;
    for (int k = 0; k < 3; ++k) sums_[k] = next[k];
    return r;
  }

  TPointF Start() const { return at_; }

 private:
  void Sums(double v, TPair* sums) const {
    const double iv = 1.0 - v;
    sums[0] = iv * p0_ + v * p1_;
    sums[1] = iv * p1_ + v * p2_;
    sums[2] = iv * p2_ + v * p3_;
  }

  TPair p0_, p1_, p2_, p3_;
  int m_;
  double v_;        // the parameter the next piece starts at
  TPointF at_;      // the cubic's point there
  TPair sums_[3];   // the first de Casteljau sums there
};

// Calls visit (e) with the PieceError of each of the m intervals of the run,
// in order, until visit returns false.
template <class Visit>
void ForEachPieceError(const TCubic& c, const TPointF* pts, int m, Visit&& visit) {
  TPointF prev = c.P0;
  TPieceWalk walk(c, m);
  for (int i = 1; i <= m; ++i) {
    const TCubic sub = walk.Next(i);
    if (!visit(PieceErrorOf(sub, prev, pts[i], sub.P3))) return;
    prev = sub.P3;
  }
}

}  // namespace

float PieceError(const TCubic& c, double t0, double t1, TPointF S, TPointF Q, TPointF E) {
  return PieceErrorOf(SubCubic(c, t0, t1), S, Q, E);
}

float RunError(const TCubic& c, const TPointF* pts, int m) {
  float worst = 0.0f;
  ForEachPieceError(c, pts, m, [&](float e) {
    if (e > worst) worst = e;
    return true;
  });
  return worst;
}

bool RunErrorWithin(const TCubic& c, const TPointF* pts, int m, float limit) {
  // RunError starts from 0 and takes only a larger piece error (never a NaN).
  if (!(0.0f <= limit)) return false;
  bool within = true;
  ForEachPieceError(c, pts, m, [&](float e) {
    within = !(e > limit);
    return within;
  });
  return within;
}

}  // namespace vez
