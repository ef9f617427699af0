// How the outline code computes with reals, so that the output file does not
// depend on the compiler: every expression is evaluated in double precision,
// left to right as written, and rounded to single precision exactly where a
// value is stored as a single-precision real (points, cubics, boxes, the
// component transform, UnitDivisor, the quotients that are then rounded).
// Sums and moments stay double. The build forbids contraction into fused
// multiply-adds and x87 extended precision.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vez {

static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559);
static_assert(FLT_EVAL_METHOD == 0, "float and double expressions must not be widened");

struct TPointF {
  float x = 0;
  float y = 0;
  friend bool operator==(const TPointF&, const TPointF&) = default;
};

// Halfway past the largest single: a magnitude from here on rounds to an
// infinity when stored as a single.
constexpr double kSingleOverflow = 0x1.ffffffp+127;

// Stores v as a single-precision real (nearest, ties to even); a value beyond
// the largest single rounds to an infinity, as the processor's store does.
inline float ToSingle(double v) {
  if (v >= kSingleOverflow) return std::numeric_limits<float>::infinity();
  if (v <= -kSingleOverflow) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

inline TPointF ToSinglePoint(double x, double y) { return {ToSingle(x), ToSingle(y)}; }

// Nearest integer, halves to the even neighbour, as a 16-bit value. Values
// beyond the 16-bit range saturate and a NaN gives 0 (the hardware would give
// -32768 for both, which no outline can mean).
inline std::int16_t RoundToInt16(double v) {
  if (std::isnan(v)) return 0;
  double r = std::nearbyint(v);
  if (r > 32767.0) return 32767;
  if (r < -32768.0) return -32768;
  return static_cast<std::int16_t>(r);
}

// Font units to host units: v / divisor, rounded halves to even.
inline std::int16_t ScaleCoord(std::int32_t v, float divisor) {
  return RoundToInt16(static_cast<double>(v) / static_cast<double>(divisor));
}

// A real coordinate (a curve point) to host units by the same rule as an
// integer one: the quotient rounded as it is, never stored as a single
// first. So a point reached both as an on-curve point and as a curve's end
// (the closing curve of a contour onto its move) lands on the same unit.
inline std::int16_t ScaleReal(float v, float divisor) {
  return RoundToInt16(static_cast<double>(v) / static_cast<double>(divisor));
}

}  // namespace vez
