// One component record of a TrueType composite glyph, read whole.
#pragma once

#include <cstdint>

#include "outline/component_ref.h"
#include "outline/glyph_cursor.h"

namespace vez {

struct TComponentRecord {
  std::uint16_t flags = 0;
  std::uint16_t glyph = 0;
  // x and y offsets in font units (signed), or, for a component placed by
  // point numbers, the parent's point and the component's (unsigned).
  std::int32_t arg1 = 0, arg2 = 0;
  // The transform: a, d the x and y scales, b scale01, c scale10.
  float a = 1.0f, d = 1.0f, b = 0.0f, c = 0.0f;

  bool Transformed() const { return TransformBytes(flags) != 0; }
  bool PlacedByPoints() const { return (flags & kArgsAreXYValues) == 0; }
  // The offset goes through the transform (a scaled offset, which an
  // unscaled one overrides).
  bool ScaledOffset() const {
    return (flags & kScaledComponentOffset) != 0 && (flags & kUnscaledComponentOffset) == 0;
  }
};

// Reads the record at the cursor; false when it runs past the glyph's data.
inline bool ReadComponentRecord(GlyphCursor& in, TComponentRecord& r) {
  r = TComponentRecord{};
  if (!in.Word(r.flags) || !in.Word(r.glyph)) return false;
  const bool words = (r.flags & kArgsAreWords) != 0;
  if (words) {
    std::uint16_t w1, w2;
    if (!in.Word(w1) || !in.Word(w2)) return false;
    r.arg1 = r.PlacedByPoints() ? std::int32_t{w1} : std::int32_t{static_cast<std::int16_t>(w1)};
    r.arg2 = r.PlacedByPoints() ? std::int32_t{w2} : std::int32_t{static_cast<std::int16_t>(w2)};
  } else {
    std::uint8_t b1, b2;
    if (!in.Byte(b1) || !in.Byte(b2)) return false;
    r.arg1 = r.PlacedByPoints() ? std::int32_t{b1} : std::int32_t{static_cast<std::int8_t>(b1)};
    r.arg2 = r.PlacedByPoints() ? std::int32_t{b2} : std::int32_t{static_cast<std::int8_t>(b2)};
  }
  if ((r.flags & kHaveScale) != 0) {
    if (!in.F2Dot14(r.a)) return false;
    r.d = r.a;
  } else if ((r.flags & kHaveXYScale) != 0) {
    if (!in.F2Dot14(r.a) || !in.F2Dot14(r.d)) return false;
  } else if ((r.flags & kHaveTwoByTwo) != 0) {
    if (!in.F2Dot14(r.a) || !in.F2Dot14(r.b) || !in.F2Dot14(r.c) || !in.F2Dot14(r.d)) return false;
  }
  return true;
}

}  // namespace vez
