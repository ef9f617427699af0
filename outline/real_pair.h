// The x and y of a point as one two-lane real, worked on by the processor's
// two-lane instructions. Each lane computes exactly what the scalar
// expression written alike computes (IEEE operations, evaluated as written,
// no contraction: real_math.h), so a pair holds the bits of two scalar
// results, with about half the instructions.
#pragma once

#include <bit>
#include <cstdint>

#include "outline/real_math.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vez {

using TPair = double __attribute__((vector_size(2 * sizeof(double))));

inline TPair Pair(double x, double y) { return TPair{x, y}; }

#if defined(__SSE2__)

inline TPair Pair(TPointF p) { return _mm_cvtps_pd(_mm_castpd_ps(_mm_set_sd(std::bit_cast<double>(p)))); }

// |v| in each lane (the sign bit cleared, as fabs does).
inline TPair Abs(TPair v) { return _mm_and_pd(v, _mm_castsi128_pd(_mm_set1_epi64x(INT64_MAX))); }

// Both lanes stored as single-precision reals, for lanes known to lie below
// kSingleOverflow in magnitude (where ToSingle stores them alike).
inline TPointF ToSinglePointInRange(TPair v) {
  return std::bit_cast<TPointF>(_mm_cvtsd_f64(_mm_castps_pd(_mm_cvtpd_ps(v))));
}

// Both lanes stored as single-precision reals, as ToSingle stores each.
inline TPointF ToSinglePoint(TPair v) {
  if (_mm_movemask_pd(_mm_cmplt_pd(Abs(v), _mm_set1_pd(kSingleOverflow))) == 0b11) [[likely]] {
    return ToSinglePointInRange(v);
  }
  return {ToSingle(v[0]), ToSingle(v[1])};
}

// a < b ? a : b and a > b ? a : b in each lane (so b where either is a NaN).
inline TPair Min(TPair a, TPair b) { return _mm_min_pd(a, b); }
inline TPair Max(TPair a, TPair b) { return _mm_max_pd(a, b); }

// a <= b in both lanes.
inline bool BothAtMost(TPair a, TPair b) { return _mm_movemask_pd(_mm_cmple_pd(a, b)) == 0b11; }

#else

inline TPair Pair(TPointF p) { return TPair{p.x, p.y}; }

inline TPair Min(TPair a, TPair b) { return a < b ? a : b; }
inline TPair Max(TPair a, TPair b) { return a > b ? a : b; }
inline bool BothAtMost(TPair a, TPair b) { return a[0] <= b[0] && a[1] <= b[1]; }

inline TPair Abs(TPair v) {
  using Bits = std::int64_t __attribute__((vector_size(2 * sizeof(double))));
  return std::bit_cast<TPair>(std::bit_cast<Bits>(v) & Bits{INT64_MAX, INT64_MAX});
}

inline TPointF ToSinglePoint(TPair v) { return {ToSingle(v[0]), ToSingle(v[1])}; }

inline TPointF ToSinglePointInRange(TPair v) { return {static_cast<float>(v[0]), static_cast<float>(v[1])}; }

#endif

inline double LaneSum(TPair v) { return v[0] + v[1]; }

// The sum of the squares of both lanes, x first: dx * dx + dy * dy.
inline double SquaredLength(TPair v) {
  const TPair squares = v * v;
  return squares[0] + squares[1];
}

}  // namespace vez
