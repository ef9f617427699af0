/*
 * Packs a component reference into its stored bytes and unpacks it again. Both directions pass one
 * pointer through the six floats, each helper moving it on by four bytes, so they must keep the
 * same field order; the glyph index takes the two bytes left.
 */
#include "outline/component_ref.h"

#include <bit>

namespace vez {
namespace {

void PutFloat(float v, std::uint8_t*& out) {
  auto bits = std::bit_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) *out++ = static_cast<std::uint8_t>(bits >> (8 * i));
}

float GetFloat(const std::uint8_t*& p) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= std::uint32_t{*p++} << (8 * i);
  return std::bit_cast<float>(bits);
}

}  // namespace

void EncodeComponentRef(const TComponentRef& ref, std::uint8_t out[kComponentRefSize]) {
  std::uint8_t* p = out;
  for (float v : {ref.m1, ref.m2, ref.m3, ref.m4, ref.dx, ref.dy}) PutFloat(v, p);
  auto glyph = static_cast<std::uint16_t>(ref.glyph);
  p[0] = static_cast<std::uint8_t>(glyph & 0xFF);
  p[1] = static_cast<std::uint8_t>(glyph >> 8);
}

TComponentRef DecodeComponentRef(const std::uint8_t* p) {
  TComponentRef ref;
  ref.m1 = GetFloat(p);
  ref.m2 = GetFloat(p);
  ref.m3 = GetFloat(p);
  ref.m4 = GetFloat(p);
  ref.dx = GetFloat(p);
  ref.dy = GetFloat(p);
  // Negative indices survive the trip: -1 is stored as FF FF, read as 65535 and cast back to -1.
  ref.glyph = static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
  return ref;
}

}  // namespace vez
