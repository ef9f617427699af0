// Component records of TrueType composite glyphs and the 26-byte component
// reference of the host's format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vez {

// TrueType component flags that the conversion reads. ROUND_XY_TO_GRID,
// USE_MY_METRICS and OVERLAP_COMPOUND have no effect.
constexpr std::uint16_t kArgsAreWords = 0x0001;
// The arguments are x and y offsets; without it, point numbers: the
// component is placed so that its point arg2 lies on the point arg1 of the
// components before it.
constexpr std::uint16_t kArgsAreXYValues = 0x0002;
constexpr std::uint16_t kHaveScale = 0x0008;
constexpr std::uint16_t kMoreComponents = 0x0020;
constexpr std::uint16_t kHaveXYScale = 0x0040;
constexpr std::uint16_t kHaveTwoByTwo = 0x0080;
constexpr std::uint16_t kScaledComponentOffset = 0x0800;    // the offset goes through the transform
constexpr std::uint16_t kUnscaledComponentOffset = 0x1000;  // it does not (the rule without either)

// Bytes of a record's arguments and transform, by its flags.
inline std::size_t ArgumentBytes(std::uint16_t flags) { return (flags & kArgsAreWords) != 0 ? 4 : 2; }
inline std::size_t TransformBytes(std::uint16_t flags) {
  if ((flags & kHaveScale) != 0) return 2;
  if ((flags & kHaveXYScale) != 0) return 4;
  if ((flags & kHaveTwoByTwo) != 0) return 8;
  return 0;
}

// A composite stored as references: per component, little-endian, IEEE
// single precision: m1 .. m4 (always 1, 0, 1, 0), dx and dy in host units,
// and the glyph index (the writer replaces it with the component's code).
struct TComponentRef {
  float m1 = 1.0f, m2 = 0.0f, m3 = 1.0f, m4 = 0.0f;
  float dx = 0.0f, dy = 0.0f;
  std::int16_t glyph = 0;
};

constexpr std::size_t kComponentRefSize = 26;
constexpr std::size_t kMaxComponentRefs = 255;  // the count lives in the flags' high byte

void EncodeComponentRef(const TComponentRef& ref, std::uint8_t out[kComponentRefSize]);
// The reference at p (kComponentRefSize bytes must be readable).
TComponentRef DecodeComponentRef(const std::uint8_t* p);

}  // namespace vez
