/*
 * Feeds raw loca bytes to BuildGlyphLocations and checks the offset and length it derives for each
 * glyph. The table-driven cases hold big-endian entries: two bytes storing half the offset for
 * format 0, four bytes storing the whole offset for other formats. The result has one entry more
 * than there are glyphs, and that closing entry has length 0.
 */
#include "truetype/glyph_locations.h"

#include <gtest/gtest.h>

#include <vector>

namespace vez {
namespace {

struct LocaCase {
  const char* name;
  std::vector<std::uint8_t> loca;
  std::int16_t format;
  std::uint16_t numGlyphs;
  std::uint32_t glyfLength;
  std::vector<std::uint32_t> offsets;
  // Signed, so the HugeLong span of 0xFFFFFFFF bytes does not fit, and 0 is expected although the
  // span ends within the glyf length.
  std::vector<std::int32_t> lengths;
};

class GlyphLocationsTest : public ::testing::TestWithParam<LocaCase> {};

TEST_P(GlyphLocationsTest, Builds) {
  const LocaCase& c = GetParam();
  auto locations = BuildGlyphLocations(c.loca, c.format, c.numGlyphs, c.glyfLength);
  ASSERT_EQ(locations.size(), c.numGlyphs + 1u);
  std::vector<std::uint32_t> offsets;
  std::vector<std::int32_t> lengths;
  // In PastGlyf the words 0, 10, 60, 30 double to 0, 20, 120, 60; only 0 to 20 gets a length.
  for (const auto& l : locations) {
    offsets.push_back(l.offset);
    lengths.push_back(l.length);
  }
  EXPECT_EQ(offsets, c.offsets);
  EXPECT_EQ(lengths, c.lengths);
}

INSTANTIATE_TEST_SUITE_P(
    Loca, GlyphLocationsTest,
    ::testing::Values(
        LocaCase{"ShortWords", {0, 0, 0, 10, 0, 10, 0, 24}, 0, 3, 48,
                 {0, 20, 20, 48}, {20, 0, 28, 0}},
        LocaCase{"Long", {0, 0, 0, 0, 0, 0, 0, 12, 0, 1, 0, 0}, 1, 2, 0x10000,
                 {0, 12, 0x10000}, {12, 0xFFF4, 0}},
        LocaCase{"AnyNonZeroFormatIsLong", {0, 0, 0, 0, 0, 0, 0, 8}, 7, 1, 8, {0, 8}, {8, 0}},
        // numGlyphs larger than loca holds: the missing glyphs are empty.
        LocaCase{"ShortTable", {0, 0, 0, 5}, 0, 4, 100, {0, 10, 10, 10, 10}, {10, 0, 0, 0, 0}},
        LocaCase{"EmptyLoca", {}, 1, 2, 100, {0, 0, 0}, {0, 0, 0}},
        // Odd trailing byte of a short loca is not an entry.
        LocaCase{"OddByte", {0, 0, 0, 4, 9}, 0, 2, 100, {0, 8, 8}, {8, 0, 0}},
        // Spans past the glyf table or running backwards are empty.
        LocaCase{"PastGlyf", {0, 0, 0, 10, 0, 60, 0, 30}, 0, 3, 100,
                 {0, 20, 120, 60}, {20, 0, 0, 0}},
        LocaCase{"HugeLong", {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, 1, 1, 0xFFFFFFFF,
                 {0, 0xFFFFFFFF}, {0, 0}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vez
