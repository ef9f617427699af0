// The x and y of a point as one two-lane real, worked on by the processor's
// two-lane instructions. Each lane computes exactly what the scalar
// expression written alike computes (IEEE operations, evaluated as written,
// no contraction: real_math.h), so a pair holds the bits of two scalar
// results, with about half the instructions.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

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

// Whether both coordinates of count points laid out one after another from
// p (a TPointF array, or the points of a cubic) are at most range in
// magnitude; a NaN is not. Four coordinates at a time where the processor
// has the instructions.
inline bool PointsWithin(const void* p, int count, float range) {
  const auto* bytes = static_cast<const unsigned char*>(p);
#if defined(__SSE2__)
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(INT32_MAX));
  const __m128 limit = _mm_set1_ps(range);
  __m128 all = _mm_castsi128_ps(_mm_set1_epi32(-1));
  int i = 0;
  for (; i + 2 <= count; i += 2) {
    __m128 two;
    std::memcpy(&two, bytes + i * sizeof(TPointF), sizeof two);
    all = _mm_and_ps(all, _mm_cmple_ps(_mm_and_ps(two, magnitude), limit));
  }
  if (i < count) {
    double one;
    std::memcpy(&one, bytes + i * sizeof(TPointF), sizeof one);
    const __m128 last = _mm_castpd_ps(_mm_set_sd(one));
    const __m128 within = _mm_cmple_ps(_mm_and_ps(last, magnitude), limit);
    all = _mm_and_ps(all, _mm_movelh_ps(within, within));
  }
  return _mm_movemask_ps(all) == 0b1111;
#else
  for (int i = 0; i < count; ++i) {
    TPointF q;
    std::memcpy(&q, bytes + i * sizeof(TPointF), sizeof q);
    if (!(std::fabs(q.x) <= range && std::fabs(q.y) <= range)) return false;
  }
  return true;
#endif
}

// ScaleReal of both coordinates of p: each quotient rounded to the nearest
// integer, halves to the even neighbour (as nearbyint in the default
// rounding mode, which the program never changes), a NaN to 0, and beyond
// the 16-bit range to its ends. Below 2^52 in magnitude, adding and taking
// away 2^52 (with the quotient's sign) leaves that integer, the sum's unit
// in the last place being 1; from 2^52 on a quotient is whole already.
inline void ScaleRealPoint(TPointF p, float divisor, std::int16_t& x, std::int16_t& y) {
  const TPair q = Pair(p) / static_cast<double>(divisor);
#if defined(__SSE2__)
  const __m128d signBit = _mm_set1_pd(-0.0);
  const __m128d whole = _mm_set1_pd(0x1p52);
  const __m128d shift = _mm_or_pd(_mm_and_pd(q, signBit), whole);
  const __m128d rounded = _mm_sub_pd(_mm_add_pd(q, shift), shift);
  const __m128d small = _mm_cmplt_pd(Abs(q), whole);  // false for a NaN
  __m128d r = _mm_or_pd(_mm_and_pd(small, rounded), _mm_andnot_pd(small, q));
  r = _mm_and_pd(r, _mm_cmpord_pd(q, q));  // a NaN gives 0
  r = _mm_min_pd(_mm_max_pd(r, _mm_set1_pd(-32768.0)), _mm_set1_pd(32767.0));
  const __m128i whole32 = _mm_cvttpd_epi32(r);
  x = static_cast<std::int16_t>(_mm_cvtsi128_si32(whole32));
  y = static_cast<std::int16_t>(_mm_cvtsi128_si32(_mm_srli_si128(whole32, 4)));
#else
  x = RoundToInt16(q[0]);
  y = RoundToInt16(q[1]);
#endif
}

inline double LaneSum(TPair v) { return v[0] + v[1]; }

// The sum of the squares of both lanes, x first: dx * dx + dy * dy.
inline double SquaredLength(TPair v) {
  const TPair squares = v * v;
  return squares[0] + squares[1];
}

}  // namespace vez
