// Outline payloads as readable text for test expectations:
// "M0,0 L100,0 C0,33 66,100 100,100" (move, line, cubic with both controls).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "outline/node_encoding.h"

namespace vez::test {

// Trailing bytes short of a whole node are ignored, and an unknown type shows as "?" so that a
// comparison fails visibly.
inline std::string OutlineText(const std::uint8_t* payload, std::size_t size) {
  std::string text;
  for (std::size_t i = 0; i < size / kNodeSize; ++i) {
    TOutlineNode n = ReadNode(payload + i * kNodeSize);
    std::string point = std::to_string(n.x) + "," + std::to_string(n.y);
    switch (n.type) {
      case ntMoveTo: text += (text.empty() ? "M" : " M") + point; break;
      case ntLineTo: text += " L" + point; break;
      // Only the first control writes the "C"; the next two points follow bare, so a curve lacking
      // it shows up as loose points.
      case ntCurveCtl1: text += " C" + point; break;
      case ntCurveCtl2:
      case ntCurveTo: text += " " + point; break;
      default: text += " ?" + point; break;
    }
  }
  return text;
}

inline std::string OutlineText(const std::vector<std::uint8_t>& payload) {
  return OutlineText(payload.data(), payload.size());
}

// A null node and a node without data both give the empty text, just like an empty payload.
inline std::string OutlineText(const TBlockNode* node) {
  return node == nullptr || node->data == nullptr ? "" : OutlineText(node->data.get(), node->size);
}

// Copies the used bytes only, not the zeroed rest of the capacity.
inline std::vector<std::uint8_t> AssembledBytes(const TGlyphStore& store) {
  return {store.buffer(), store.buffer() + store.used};
}

}  // namespace vez::test
