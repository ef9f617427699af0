// Glyph locations from an arbitrary loca table. The input starts with
// head.indexToLocFormat (2 bytes), numGlyphs (2) and the glyf table's
// length (4); the rest is the loca table. Whatever loca says, every glyph
// with data lies inside glyf.
#include <cstdint>

#include "fuzz/targets/fuzz_bytes.h"
#include "fuzz/targets/fuzz_targets.h"
#include "truetype/glyph_locations.h"

namespace vez::fuzz {

void FuzzGlyphLocations(FuzzInput data) {
  ByteTaker input(data);
  const auto indexToLocFormat = static_cast<std::int16_t>(input.U16());
  const std::uint16_t numGlyphs = input.U16();
  const std::uint32_t glyfLength = input.U32();
  const FuzzInput loca = input.Rest();

  const std::vector<TGlyphLocation> locations = BuildGlyphLocations(loca, indexToLocFormat, numGlyphs, glyfLength);
  FuzzCheck(locations.size() == std::size_t{numGlyphs} + 1, "numGlyphs + 1 locations");
  FuzzCheck(locations.back().length == 0, "the last location is empty");
  for (const TGlyphLocation& location : locations) {
    FuzzCheck(location.length >= 0, "no negative length");
    FuzzCheck(location.length == 0 || std::uint64_t{location.offset} + location.length <= glyfLength,
              "a glyph with data lies inside glyf");
  }
}

}  // namespace vez::fuzz
