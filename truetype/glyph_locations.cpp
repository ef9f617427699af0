#include "truetype/glyph_locations.h"

namespace vez {
namespace {

// The offset of entry i, or nothing when loca does not hold it.
bool ReadLocaOffset(std::span<const std::uint8_t> loca, bool shortFormat, std::size_t i,
                    std::uint32_t& offset) {
  if (shortFormat) {
    if (i >= loca.size() / 2) return false;
    const std::uint8_t* p = loca.data() + 2 * i;
    offset = 2u * ((std::uint32_t{p[0]} << 8) | p[1]);
  } else {
    if (i >= loca.size() / 4) return false;
    const std::uint8_t* p = loca.data() + 4 * i;
    offset = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
             (std::uint32_t{p[2]} << 8) | p[3];
  }
  return true;
}

}  // namespace

std::vector<TGlyphLocation> BuildGlyphLocations(std::span<const std::uint8_t> loca,
                                                std::int16_t indexToLocFormat,
                                                std::uint16_t numGlyphs,
                                                std::uint32_t glyfLength) {
  const bool shortFormat = indexToLocFormat == kShortLocaFormat;
  std::vector<TGlyphLocation> locations(std::size_t{numGlyphs} + 1);
  std::uint32_t last = 0;
  for (std::size_t i = 0; i < locations.size(); ++i) {
    std::uint32_t offset = last;
    ReadLocaOffset(loca, shortFormat, i, offset);
    locations[i].offset = last = offset;
  }
  for (std::size_t i = 0; i + 1 < locations.size(); ++i) {
    std::uint32_t start = locations[i].offset;
    std::uint32_t end = locations[i + 1].offset;
    bool inside = start <= end && end <= glyfLength;
    // A span inside a table of at most 4 GiB may still exceed int32; such a
    // glyph could not be read anyway.
    std::uint32_t span = inside ? end - start : 0;
    locations[i].length = span <= 0x7FFFFFFFu ? static_cast<std::int32_t>(span) : 0;
  }
  return locations;
}

}  // namespace vez
