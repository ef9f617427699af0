// Glyph locations: where each glyph's data lies in the glyf table, built from
// the loca table (TrueType: format 0 stores offset / 2 as uint16, format 1 the
// offset as uint32; numGlyphs + 1 entries, glyph i spanning offset[i] to
// offset[i + 1]).
//
// Leniency, decided once here so that no caller reads outside a table:
// - loca entries that the loca table does not hold (numGlyphs larger than the
//   table) repeat the last offset it does hold, so those glyphs are empty;
// - a glyph whose span is negative or does not lie within the glyf table has
//   length 0, so it is treated as empty.
// Every entry with a length above 0 therefore satisfies
// offset + length <= glyfLength.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vez {

struct TGlyphLocation {
  std::uint32_t offset = 0;  // from the start of the glyf table
  std::int32_t length = 0;   // bytes of the glyph; 0 = empty
};
static_assert(sizeof(TGlyphLocation) == 8);

constexpr std::int16_t kShortLocaFormat = 0;  // head.indexToLocFormat; anything else is long

// numGlyphs + 1 entries; the last one has length 0.
std::vector<TGlyphLocation> BuildGlyphLocations(std::span<const std::uint8_t> loca,
                                                std::int16_t indexToLocFormat,
                                                std::uint16_t numGlyphs,
                                                std::uint32_t glyfLength);

}  // namespace vez
