/*
 * Evaluates cubics, cuts them to a parameter range and rounds them to 16-bit integers. The work is
 * done per coordinate in double, and results become single precision only when a point is formed.
 * A cut evaluates its two ends on the curve and finds its inner points from the original control
 * points.
 */
#include "outline/cubic.h"

namespace vez {
namespace {

// One coordinate of the blossom f(a, a, b): the first inner control point of
// the cubic restricted to [a, b]. With a and b exchanged it gives the second.
double InnerControl(double p0, double p1, double p2, double p3, double a, double b) {
  double ia = 1.0 - a;
  double ib = 1.0 - b;
  // For the whole curve, a = 0 and b = 1 leave just p1; exchanged, a = 1 and b = 0 leave p2.
  return ia * ia * (ib * p0 + b * p1) + 2.0 * a * ia * (ib * p1 + b * p2) +
         a * a * (ib * p2 + b * p3);
}

std::int16_t Add16(std::int16_t base, std::int16_t delta) {
  // The sum is formed in int and wraps modulo 65536, so 32767 + 1 gives -32768.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(base + delta));
}

}  // namespace

double EvalCubicCoord(double p0, double p1, double p2, double p3, double t) {
  double s = 1.0 - t;
  return s * s * s * p0 + 3.0 * t * (s * s) * p1 + 3.0 * (t * t) * s * p2 + t * t * t * p3;
}

TPointF EvalCubic(const TCubic& c, double t) {
  return ToSinglePoint(EvalCubicCoord(c.P0.x, c.P1.x, c.P2.x, c.P3.x, t),
                       EvalCubicCoord(c.P0.y, c.P1.y, c.P2.y, c.P3.y, t));
}

TCubic SubCubic(const TCubic& c, double a, double b) { return SubCubic(c, a, b, EvalCubic(c, a), EvalCubic(c, b)); }

TCubic SubCubic(const TCubic& c, double a, double b, TPointF atA, TPointF atB) {
  TCubic r;
  // Ends are stored as passed, so neighbouring pieces given the same point meet exactly.
  r.P0 = atA;
  r.P1 = ToSinglePoint(InnerControl(c.P0.x, c.P1.x, c.P2.x, c.P3.x, a, b),
                       InnerControl(c.P0.y, c.P1.y, c.P2.y, c.P3.y, a, b));
  r.P2 = ToSinglePoint(InnerControl(c.P0.x, c.P1.x, c.P2.x, c.P3.x, b, a),
                       InnerControl(c.P0.y, c.P1.y, c.P2.y, c.P3.y, b, a));
  r.P3 = atB;
  return r;
}

TIntCubic RoundCubic(const TCubic& c) {
  TIntCubic r;
  r.x0 = RoundToInt16(c.P0.x);
  r.y0 = RoundToInt16(c.P0.y);
  r.x3 = RoundToInt16(c.P3.x);
  r.y3 = RoundToInt16(c.P3.y);
  // With P0.x = 0.4 and P1.x = 1.6 the difference 1.2 rounds to 1, so x1 is 0 + 1 = 1, not 2.
  r.x1 = Add16(r.x0, RoundToInt16(static_cast<double>(c.P1.x) - c.P0.x));
  r.y1 = Add16(r.y0, RoundToInt16(static_cast<double>(c.P1.y) - c.P0.y));
  r.x2 = Add16(r.x3, RoundToInt16(static_cast<double>(c.P2.x) - c.P3.x));
  r.y2 = Add16(r.y3, RoundToInt16(static_cast<double>(c.P2.y) - c.P3.y));
  return r;
}

}  // namespace vez
