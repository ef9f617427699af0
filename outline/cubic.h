// Cubic Bézier curves: the real form the conversion works with and the
// integer form of rounded outlines, with evaluation and restriction.
#pragma once

#include <cstdint>

#include "outline/real_math.h"

namespace vez {

struct TCubic {
  TPointF P0, P1, P2, P3;  // end, control, control, end
  friend bool operator==(const TCubic&, const TCubic&) = default;
};

struct TIntCubic {
  std::int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
  friend bool operator==(const TIntCubic&, const TIntCubic&) = default;
};

// s^3 P0 + 3 t s^2 P1 + 3 t^2 s P2 + t^3 P3 with s = 1 - t, in double.
double EvalCubicCoord(double p0, double p1, double p2, double p3, double t);

TPointF EvalCubic(const TCubic& c, double t);

// The control points of c restricted to [a, b].
TCubic SubCubic(const TCubic& c, double a, double b);
// The same, with EvalCubic (c, a) and EvalCubic (c, b) worked out already.
TCubic SubCubic(const TCubic& c, double a, double b, TPointF atA, TPointF atB);

// Ends rounded; inner points rounded relative to their ends, so the end
// tangents keep their direction as far as integers allow.
TIntCubic RoundCubic(const TCubic& c);

}  // namespace vez
