#include "outline/run_error.h"

#include <algorithm>
#include <array>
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

// A run whose cubic and off-curve points all lie within kModestRange
// (in each coordinate) forms no value here beyond 7 kModestRange: a blossom
// or a point of the cubic lies in the hull of its control points, the
// differences within 2 kModestRange, the Chebyshev box within 6.25. Its
// values are stored as singles without the overflow check, which stores
// such values alike. Any other run takes the checked store.
constexpr double kModestRange = 1 << 20;
enum class Magnitude { kAny, kModest };

template <Magnitude kMagnitude>
TPointF Store(TPair v) {
  if constexpr (kMagnitude == Magnitude::kModest) {
    return ToSinglePointInRange(v);
  } else {
    return ToSinglePoint(v);
  }
}

static_assert(kSteadyRunRange <= kModestRange, "a steady run is of modest magnitude");

// Whether the cubic's points and pts[1 .. m] all lie within kModestRange
// in each coordinate (2^20 is a single, so a single-precision comparison
// answers as the double one).
bool ModestRun(const TCubic& c, const TPointF* pts, int m) {
  static_assert(sizeof(TCubic) == 4 * sizeof(TPointF));
  constexpr auto range = static_cast<float>(kModestRange);
  return PointsWithin(&c, 4, range) && PointsWithin(pts + 1, m, range);
}

// A box of both coordinates at once: lanes x, y of its corners, holding
// single-precision values.
struct TPairBox {
  TPair lo, hi;
};

// The Chebyshev box of the difference polygon d0 .. d3: the constant term,
// widened by the magnitudes of the other terms.
template <Magnitude kMagnitude>
TPairBox ChebyshevBox(TPair d0, TPair d1, TPair d2, TPair d3) {
  const TPair ends = d0 + d3;
  const TPair inner = d1 + d2;
  const TPair slope = d3 - d0;
  const TPair bend = d2 - d1;
  const TPair centre = (kT0Ends * ends + kT0Inner * inner) / kChebDivisor;
  const TPair half =
      (Abs(kT2 * ends - kT2 * inner) + Abs(kT1Slope * slope + kT1Bend * bend) + Abs(slope - kT3Bend * bend)) /
      kChebDivisor;
  return {Pair(Store<kMagnitude>(centre - half)), Pair(Store<kMagnitude>(centre + half))};
}

// The least and the greatest of the polygon, first one found on ties (as
// std::min and std::max of a list choose).
TPairBox HullBox(TPair d0, TPair d1, TPair d2, TPair d3) {
  return {Min(d3, Min(d2, Min(d1, d0))), Max(d3, Max(d2, Max(d1, d0)))};
}

// Hull box intersected with Chebyshev box (std::max of the lows, std::min
// of the highs); false when they do not meet in x or in y.
bool Intersect(TPairBox hull, TPairBox chebyshev, TPairBox& out) {
  out = {Max(chebyshev.lo, hull.lo), Min(chebyshev.hi, hull.hi)};
  return BothAtMost(out.lo, out.hi);
}

// PieceError of sub, the cubic restricted to the piece's interval.
template <Magnitude kMagnitude>
float PieceErrorOf(const TCubic& sub, TPointF S, TPointF Q, TPointF E) {
  // The difference curve against the arc raised to degree three, its
  // points stored as singles (and worked on as the doubles they are).
  const TPair twiceQ = 2.0 * Pair(Q);
  const TPair d0 = Pair(Store<kMagnitude>(Pair(sub.P0) - Pair(S)));
  const TPair d1 = Pair(Store<kMagnitude>(Pair(sub.P1) - (twiceQ + Pair(S)) / 3.0));
  const TPair d2 = Pair(Store<kMagnitude>(Pair(sub.P2) - (twiceQ + Pair(E)) / 3.0));
  const TPair d3 = Pair(Store<kMagnitude>(Pair(sub.P3) - Pair(E)));

  TPairBox box;
  if (!Intersect(HullBox(d0, d1, d2, d3), ChebyshevBox<kMagnitude>(d0, d1, d2, d3), box)) {
    box = {Pair(FLT_MAX, FLT_MAX), Pair(-FLT_MAX, -FLT_MAX)};
  }
  return ToSingle(std::sqrt(SquaredLength(Max(Abs(box.hi), Abs(box.lo)))));
}

// The factors of one interval [a, b] = [(i - 1) / m, i / m], each formed as
// SubCubic forms it: the first de Casteljau sums at b, the blossoms of the
// inner control points and the cubic's point at b.
struct TIntervalWeights {
  TPair iv, v;            // 1 - b, b (the sums at b)
  TPair ia2, aia2, a2;    // (1 - a)^2, 2 a (1 - a), a^2
  TPair ib2, bib2, b2;    // (1 - b)^2, 2 b (1 - b), b^2
  TPair w0, w1, w2, w3;   // s^3, 3 b s^2, 3 b^2 s, b^3 with s = 1 - b
};

constexpr TIntervalWeights IntervalWeightsOf(int i, int m) {
  const double a = static_cast<double>(i - 1) / m, b = static_cast<double>(i) / m;
  const double ia = 1.0 - a, ib = 1.0 - b, s = 1.0 - b;
  auto both = [](double w) { return TPair{w, w}; };
  return {both(1.0 - b),       both(b),
          both(ia * ia),       both(2.0 * a * ia),        both(a * a),
          both(ib * ib),       both(2.0 * b * ib),        both(b * b),
          both(s * s * s),     both(3.0 * b * (s * s)),   both(3.0 * (b * b) * s), both(b * b * b)};
}

// The weights of every interval of runs of up to kTabledIntervals
// off-curve points, those of m intervals from entry m (m - 1) / 2 on.
constexpr int kTabledIntervals = 8;
constexpr auto kIntervalWeights = [] {
  std::array<TIntervalWeights, kTabledIntervals * (kTabledIntervals + 1) / 2> table{};
  for (int m = 1; m <= kTabledIntervals; ++m) {
    for (int i = 1; i <= m; ++i) table[m * (m - 1) / 2 + i - 1] = IntervalWeightsOf(i, m);
  }
  return table;
}();

// The restrictions of a cubic to the m equal intervals [(i - 1) / m, i / m],
// one after another, each as SubCubic forms it. An interval's inner control
// points are blossoms built from the first de Casteljau sums
// (1 - v) Pk + v Pk+1 at both of its ends; the sums at an interval's end
// are those at the next one's start, and so are worked out once.
template <Magnitude kMagnitude>
class TPieceWalk {
 public:
  TPieceWalk(const TCubic& c, int m)
      : p0_(Pair(c.P0)), p1_(Pair(c.P1)), p2_(Pair(c.P2)), p3_(Pair(c.P3)), m_(m),
        tabled_(m >= 1 && m <= kTabledIntervals ? &kIntervalWeights[m * (m - 1) / 2] : nullptr) {
    // The cubic's point at 0 is P0, for finite control points up to the
    // sign of a zero, which no piece error sees (it takes magnitudes).
    at_ = kMagnitude == Magnitude::kModest ? c.P0 : EvalCubic(c, 0.0);
    const TPair one = Pair(1.0, 1.0), zero = Pair(0.0, 0.0);
    Sums(one, zero, sums_);
  }

  // The piece of interval i (i = 1 .. m, in order) into r: its start was
  // the end of piece i - 1. (Written where it is wanted, point by point: a
  // copy of the whole would read it back before the stores have landed.)
  void Next(int i, TCubic& r) {
    if (tabled_ != nullptr) {
      NextWith(tabled_[i - 1], r);
    } else {
      NextFormed(i, r);
    }
  }

 private:
  [[gnu::noinline]] void NextFormed(int i, TCubic& r) { NextWith(IntervalWeightsOf(i, m_), r); }

  void NextWith(const TIntervalWeights& w, TCubic& r) {
    TPair next[3];
    Sums(w.iv, w.v, next);
    r.P0 = at_;
    r.P1 = Store<kMagnitude>(w.ia2 * next[0] + w.aia2 * next[1] + w.a2 * next[2]);
    r.P2 = Store<kMagnitude>(w.ib2 * sums_[0] + w.bib2 * sums_[1] + w.b2 * sums_[2]);
    r.P3 = Store<kMagnitude>(w.w0 * p0_ + w.w1 * p1_ + w.w2 * p2_ + w.w3 * p3_);
    at_ = r.P3;
    for (int k = 0; k < 3; ++k) sums_[k] = next[k];
  }

  // The sums at v, with iv = 1 - v.
  void Sums(TPair iv, TPair v, TPair* sums) const {
    sums[0] = iv * p0_ + v * p1_;
    sums[1] = iv * p1_ + v * p2_;
    sums[2] = iv * p2_ + v * p3_;
  }

  TPair p0_, p1_, p2_, p3_;
  int m_;
  const TIntervalWeights* tabled_;  // the run's intervals' weights, when tabled
  TPointF at_;      // the cubic's point where the next piece starts
  TPair sums_[3];   // the first de Casteljau sums there
};

// A bound of PieceErrorOf (sub, sub.P0, Q, sub.P3) that needs no Chebyshev
// box, for finite points. The difference polygon then starts and ends at
// exactly 0, which the hull box holds, and so does the Chebyshev box: its
// half-width takes |6 (D1 + D2)| as formed for its centre, and the other
// terms only add to it, each sum rounded no lower. Their intersection is
// not empty and lies within the hull box, so each coordinate's larger
// magnitude is at most the hull's, the larger of |D1| and |D2|; the error
// formed from those is at least the error, every step of it being
// monotonic. Returned squared, before its root.
template <Magnitude kMagnitude>
double PieceHullBoundSquared(const TCubic& sub, TPointF Q) {
  const TPair twiceQ = 2.0 * Pair(Q);
  const TPair d1 = Pair(Store<kMagnitude>(Pair(sub.P1) - (twiceQ + Pair(sub.P0)) / 3.0));
  const TPair d2 = Pair(Store<kMagnitude>(Pair(sub.P2) - (twiceQ + Pair(sub.P3)) / 3.0));
  return SquaredLength(Max(Abs(d1), Abs(d2)));
}

// Whether the bound, ToSingle (sqrt (squared)), is within limit. A square
// at most limit^2 (exact in a double, limit being a single) has a root at
// most limit, the root being correctly rounded and limit its own root's
// root, and so needs no root taken.
bool BoundWithin(double squared, float limit, double limitSquared) {
  return squared <= limitSquared || ToSingle(std::sqrt(squared)) <= limit;
}

// Calls visit (e) with the PieceError of each interval until visit returns
// false.
template <Magnitude kMagnitude, class Visit>
void VisitPieceErrors(const TCubic& c, const TPointF* pts, int m, Visit& visit) {
  TPointF prev = c.P0;  // the arc's start: c.P0, then each piece's end
  TPieceWalk<kMagnitude> walk(c, m);
  TCubic sub;
  for (int i = 1; i <= m; ++i) {
    walk.Next(i, sub);
    if (!visit(PieceErrorOf<kMagnitude>(sub, prev, pts[i], sub.P3))) return;
    prev = sub.P3;
  }
}

// Whether every interval's PieceError is within limit (>= 0), left off at
// the first beyond it. An interval of a run of modest magnitude whose hull
// bound is within the limit is within it, without its Chebyshev box.
template <Magnitude kMagnitude>
bool PieceErrorsWithin(const TCubic& c, const TPointF* pts, int m, float limit, TCubic* pieces) {
  const double limitSquared = static_cast<double>(limit) * limit;
  TPointF prev = c.P0;
  TPieceWalk<kMagnitude> walk(c, m);
  TCubic local;
  for (int i = 1; i <= m; ++i) {
    TCubic& sub = pieces != nullptr ? pieces[i - 1] : local;
    walk.Next(i, sub);
    // A modest run's pieces start where the one before ends, at c.P0 first.
    const bool hullWithin = kMagnitude == Magnitude::kModest &&
                            BoundWithin(PieceHullBoundSquared<kMagnitude>(sub, pts[i]), limit, limitSquared);
    if (!hullWithin && PieceErrorOf<kMagnitude>(sub, prev, pts[i], sub.P3) > limit) return false;
    prev = sub.P3;
  }
  return true;
}

// Calls visit (e) with the PieceError of each of the m intervals of the run,
// in order, until visit returns false.
template <class Visit>
void ForEachPieceError(const TCubic& c, const TPointF* pts, int m, Visit&& visit) {
  if (ModestRun(c, pts, m)) {
    VisitPieceErrors<Magnitude::kModest>(c, pts, m, visit);
  } else {
    VisitPieceErrors<Magnitude::kAny>(c, pts, m, visit);
  }
}

}  // namespace

float PieceError(const TCubic& c, double t0, double t1, TPointF S, TPointF Q, TPointF E) {
  return PieceErrorOf<Magnitude::kAny>(SubCubic(c, t0, t1), S, Q, E);
}

float RunError(const TCubic& c, const TPointF* pts, int m) {
  float worst = 0.0f;
  ForEachPieceError(c, pts, m, [&](float e) {
    if (e > worst) worst = e;
    return true;
  });
  return worst;
}

bool SteadyRun(const TCubic& c, const TPointF* pts, int m) {
  static_assert(sizeof(TCubic) == 4 * sizeof(TPointF));
  return PointsWithin(&c, 4, kSteadyRunRange) && PointsWithin(pts, m + 2, kSteadyRunRange);
}

bool RunErrorWithin(const TCubic& c, const TPointF* pts, int m, float limit, TCubic* pieces, bool steady) {
  // RunError starts from 0 and takes only a larger piece error (never a NaN).
  if (!(0.0f <= limit)) return false;
  if (steady || ModestRun(c, pts, m)) return PieceErrorsWithin<Magnitude::kModest>(c, pts, m, limit, pieces);
  return PieceErrorsWithin<Magnitude::kAny>(c, pts, m, limit, pieces);
}

}  // namespace vez
