// Whole fonts for tests that need more than one table: the three tables
// every font must have, or a complete small font with outlines, a Unicode
// character map, names, metrics and (optionally) kerning. Start from one of
// these and Replace/Add/Remove tables to make the case at hand.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/support/font_builder.h"
#include "tests/support/ttf_tables.h"

namespace vez::test {

// maxp, head and hhea, in that directory order.
FontBuilder RequiredTables(const MaxpFields& maxp = {}, const HeadFields& head = {},
                           const HheaFields& hhea = {});

struct SampleGlyph {
  std::vector<Contour> contours{};      // empty: a glyph without outline
  std::vector<std::uint16_t> unicodes{};  // codes mapped to it in the cmap
  std::uint16_t advanceWidth = 500;
};

struct SampleFontSpec {
  std::vector<SampleGlyph> glyphs{};  // glyph 0 first (.notdef)
  std::u16string familyName = u"Sample";
  std::u16string styleName = u"Regular";
  std::uint16_t unitsPerEm = 2048;
  bool longLoca = false;
  std::vector<KernPairSpec> kernPairs{};  // a kern table when not empty
};

// maxp, head, hhea, OS/2, cmap (3,1 format 4), loca, glyf, name (Microsoft
// records for IDs 1, 2, 4, 6), post (format 3), hmtx, and kern when asked.
FontBuilder SampleFont(const SampleFontSpec& recipe);

// A square glyph outline of the given size with its corner at (x, y).
Contour Square(std::int16_t x, std::int16_t y, std::int16_t size);

}  // namespace vez::test
