/*
 * Copies stored outline nodes into a store's assembly buffer, either shifted or run through a
 * component transform. Both loops decode a node, change its point, keep its type and append it,
 * stopping at the first refusal. The shift stays in integers, while the transform rounds each
 * coordinate once.
 */
#include "outline/node_encoding.h"

#include "outline/real_math.h"

namespace vez {
namespace {

std::int16_t ReadLE16(const std::uint8_t* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

// Wraps instead of saturating: 32767 + 1 gives -32768.
std::int16_t Add16(std::int16_t a, std::int16_t b) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(a + b));
}

}  // namespace

TOutlineNode ReadNode(const std::uint8_t* p) { return {ReadLE16(p), ReadLE16(p + 2), p[4]}; }

bool PutTranslated(TGlyphStore& store, const std::uint8_t* nodes, std::size_t byteCount,
                   std::int16_t dx, std::int16_t dy) {
  // Division drops a trailing partial node: 12 bytes hold two.
  for (std::size_t i = 0; i < byteCount / kNodeSize; ++i) {
    TOutlineNode n = ReadNode(nodes + i * kNodeSize);
    if (!PutNode(store, Add16(n.x, dx), Add16(n.y, dy), n.type)) return false;
  }
  return true;
}

TOutlineNode TransformNode(TOutlineNode node, double dx, double dy, float a, float d, float b, float c,
                           float divisor) {
  double x = node.x;
  double y = node.y;
  // Only the offset is divided, as the node is already scaled: x = 100, a = 0.5, c = 0, dx = 200,
  // divisor 2 give 50 + 100 = 150.
  float tx = ToSingle(a * x + c * y + dx / static_cast<double>(divisor));
  float ty = ToSingle(d * y + b * x + dy / static_cast<double>(divisor));
  return {RoundToInt16(tx), RoundToInt16(ty), node.type};
}

bool PutTransformed(TGlyphStore& store, const std::uint8_t* nodes, std::size_t byteCount,
                    std::int32_t dx, std::int32_t dy, float a, float d, float b, float c,
                    float divisor) {
  for (std::size_t i = 0; i < byteCount / kNodeSize; ++i) {
    TOutlineNode n = TransformNode(ReadNode(nodes + i * kNodeSize), dx, dy, a, d, b, c, divisor);
    if (!PutNode(store, n.x, n.y, n.type)) return false;
  }
  return true;
}

}  // namespace vez
