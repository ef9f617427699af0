#include "outline/run_error.h"

#include <algorithm>
#include <cfloat>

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

// The Chebyshev box of one coordinate of the difference polygon d0 .. d3:
// the constant term, widened by the magnitudes of the other terms.
Interval ChebyshevInterval(float d0, float d1, float d2, float d3) {
  double ends = static_cast<double>(d0) + d3;
  double inner = static_cast<double>(d1) + d2;
  double slope = static_cast<double>(d3) - d0;
  double bend = static_cast<double>(d2) - d1;
  double centre = (kT0Ends * ends + kT0Inner * inner) / kChebDivisor;
  double half = (std::fabs(kT2 * ends - kT2 * inner) + std::fabs(kT1Slope * slope + kT1Bend * bend) +
                 std::fabs(slope - kT3Bend * bend)) /
                kChebDivisor;
  return {ToSingle(centre - half), ToSingle(centre + half)};
}

Interval HullInterval(float d0, float d1, float d2, float d3) {
  return {std::min({d0, d1, d2, d3}), std::max({d0, d1, d2, d3})};
}

// Hull box intersected with Chebyshev box; false when they do not meet.
bool Intersect(Interval a, Interval b, Interval& out) {
  out = {std::max(a.lo, b.lo), std::min(a.hi, b.hi)};
  return out.lo <= out.hi;
}

TPointF Minus(TPointF a, double bx, double by) {
  return ToSinglePoint(static_cast<double>(a.x) - bx, static_cast<double>(a.y) - by);
}

// PieceError of sub, the cubic restricted to the piece's interval.
float PieceErrorOf(const TCubic& sub, TPointF S, TPointF Q, TPointF E) {
  // The difference curve against the arc raised to degree three.
  TPointF d0 = Minus(sub.P0, S.x, S.y);
  TPointF d1 = Minus(sub.P1, (2.0 * Q.x + S.x) / 3.0, (2.0 * Q.y + S.y) / 3.0);
  TPointF d2 = Minus(sub.P2, (2.0 * Q.x + E.x) / 3.0, (2.0 * Q.y + E.y) / 3.0);
  TPointF d3 = Minus(sub.P3, E.x, E.y);

  Interval x, y;
  TBoxF box;
  if (Intersect(HullInterval(d0.x, d1.x, d2.x, d3.x), ChebyshevInterval(d0.x, d1.x, d2.x, d3.x), x) &&
      Intersect(HullInterval(d0.y, d1.y, d2.y, d3.y), ChebyshevInterval(d0.y, d1.y, d2.y, d3.y), y)) {
    box = {x.lo, y.lo, x.hi, y.hi};
  } else {
    box = {FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
  }
  double dx = std::max(std::fabs(static_cast<double>(box.xmin)), std::fabs(static_cast<double>(box.xmax)));
  double dy = std::max(std::fabs(static_cast<double>(box.ymin)), std::fabs(static_cast<double>(box.ymax)));
  return ToSingle(std::sqrt(dx * dx + dy * dy));
}

}  // namespace

float PieceError(const TCubic& c, double t0, double t1, TPointF S, TPointF Q, TPointF E) {
  return PieceErrorOf(SubCubic(c, t0, t1), S, Q, E);
}

float RunError(const TCubic& c, const TPointF* pts, int m) {
  TPointF prev = c.P0;
  float worst = 0.0f;
  // The cubic's point at each interval's start is the one at the end of
  // the interval before: each is worked out once.
  TPointF atStart = EvalCubic(c, 0.0);
  for (int i = 1; i <= m; ++i) {
    const double t0 = static_cast<double>(i - 1) / m;
    const double t1 = static_cast<double>(i) / m;
    TPointF end = EvalCubic(c, t1);
    float e = PieceErrorOf(SubCubic(c, t0, t1, atStart, end), prev, pts[i], end);
    if (e > worst) worst = e;
    prev = end;
    atStart = end;
  }
  return worst;
}

}  // namespace vez
