// The outline payload: a flat run of 5-byte nodes (x, y as little-endian
// int16 in host units, then a type byte), no header, no count, no
// terminator. A payload is zero or more contours, each a move followed by
// lines (one node) and cubics (control 1, control 2, end); the start of a
// segment is the point of the node before, and every contour closes back to
// its move implicitly.
#pragma once

#include <cstddef>
#include <cstdint>

#include "truetype/glyph_store.h"

namespace vez {

constexpr std::uint8_t ntLineTo = 0x00;
constexpr std::uint8_t ntMoveTo = 0x10;
constexpr std::uint8_t ntCurveCtl1 = 0x41;
constexpr std::uint8_t ntCurveCtl2 = 0x42;
constexpr std::uint8_t ntCurveTo = 0x43;

constexpr std::size_t kNodeSize = 5;

struct TOutlineNode {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint8_t type = 0;
  friend bool operator==(const TOutlineNode&, const TOutlineNode&) = default;
};

// The node at p (kNodeSize bytes must be readable).
TOutlineNode ReadNode(const std::uint8_t* p);

// The bytes of one node, at p.
inline void WriteNode(std::uint8_t* p, std::int16_t x, std::int16_t y, std::uint8_t type) {
  const auto ux = static_cast<std::uint16_t>(x);
  const auto uy = static_cast<std::uint16_t>(y);
  p[0] = static_cast<std::uint8_t>(ux & 0xFF);
  p[1] = static_cast<std::uint8_t>(ux >> 8);
  p[2] = static_cast<std::uint8_t>(uy & 0xFF);
  p[3] = static_cast<std::uint8_t>(uy >> 8);
  p[4] = type;
}

// Appends one node; false when the buffer refused a byte (error 105 is set).
// Here, as every point of an outline passes through it.
inline bool PutNode(TGlyphStore& store, std::int16_t x, std::int16_t y, std::uint8_t type) {
  std::uint8_t bytes[kNodeSize];
  WriteNode(bytes, x, y, type);
  return store.PutBytes(bytes, kNodeSize);
}

// Copies the whole nodes of a stored payload shifted by (dx, dy) host units,
// with 16-bit integer addition.
bool PutTranslated(TGlyphStore& store, const std::uint8_t* nodes, std::size_t byteCount,
                   std::int16_t dx, std::int16_t dy);

// The component transform of one node already in host units: x' = a x + c y
// + dx / divisor, y' = d y + b x + dy / divisor, with (dx, dy) in font units
// (whole units, or a scaled offset);
// each result is stored as a single-precision real, then rounded.
TOutlineNode TransformNode(TOutlineNode node, double dx, double dy, float a, float d, float b, float c,
                           float divisor);

// Copies the whole nodes of a stored payload through TransformNode.
bool PutTransformed(TGlyphStore& store, const std::uint8_t* nodes, std::size_t byteCount,
                    std::int32_t dx, std::int32_t dy, float a, float d, float b, float c,
                    float divisor);

}  // namespace vez
