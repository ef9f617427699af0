// Host codes of fonts without a Unicode subtable: symbol fonts, Macintosh
// fonts with and without TranslateMac, and fonts with no known subtable.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/convert/char_map_fixture.h"

namespace vez::test {
namespace {

// Drives the real conversion pass over small fonts whose cmap is swapped for a hand-built one,
// then compares each glyph's host codes as CodesOf text. One test walks a table of cases. The
// other fills a whole Macintosh array and reads the code table directly. Both take the error
// state, options and preselection from the base fixture, which resets them once per test and not
// per case.
class CodeAssignKinds : public CharMapTest {};

struct KindCase {
  const char* what;
  std::vector<FixtureGlyph> glyphs;   // glyph 1 first; unicodes are ignored
  std::vector<CmapEncoding> cmap;
  // May be shorter than glyphs; the glyphs past its end are not checked.
  std::vector<std::string> expected;  // CodesOf glyph 1, 2, ...
  TImportOptions options{};
  bool withoutMetrics = false;
};

Bytes Format4(std::map<std::uint16_t, std::uint16_t> map) { return CmapFormat4(map); }

TEST_F(CodeAssignKinds, Cases) {
  const std::vector<FixtureGlyph> three(3);
  // Glyph 4 has no width and glyph 5 is named "A". Without TranslateMac, glyph 4 gets no automatic
  // code, yet keeps one the array gives it (33 in the format 6 case); with TranslateMac, glyph 5
  // gets 65 by its name.
  const std::vector<FixtureGlyph> macGlyphs = {{}, {}, {}, {.advanceWidth = 0}, {.name = "A"}};
  // Symbol codes are the value less 0xF000: 0xF27E gives 638, while 0xF27F gives 639 and goes
  // automatic from 256. 0xF000 would give 0, so it goes automatic too, and takes 257 because
  // 0xF100 owns 256.
  const std::vector<KindCase> cases = {
      {"symbol: F020 is code 32",
       three,
       {{3, 0, Format4({{0xF020, 3}, {0xF041, 1}, {0xF042, 1}})}},
       {"65:F041 66:F042", "256:FFFF", "32:F020"}},
      {"symbol: a value below F000 is its own code", three, {{3, 0, Format4({{0x0041, 1}})}}, {"65:0041"}},
      {"symbol: a code of 639 or more is drawn from the automatic codes",
       three,
       {{3, 0, Format4({{0xF27F, 1}, {0xF27E, 2}})}},
       {"256:F27F", "638:F27E"}},
      {"symbol: an automatic code is not taken by a later glyph's own code",
       three,
       {{3, 0, Format4({{0xF000, 1}, {0xF100, 2}})}},
       {"257:F000", "256:F100"}},
      {"symbol: ignored beside a Unicode subtable",
       three,
       {{3, 0, Format4({{0xF041, 1}})}, {3, 1, Format4({{0x0042, 1}})}},
       {"66:0042"}},
      {"several Unicode subtables all add their codes",
       three,
       {{3, 1, Format4({{0x0041, 1}})}, {3, 1, Format4({{0x0061, 1}, {0x0062, 2}})}},
       {"65:0041 97:0061", "98:0062"}},
      {"Macintosh format 0: the array's codes, then automatic codes for glyphs with a width",
       macGlyphs,
       {{1, 0, CmapFormat0({{65, 1}, {66, 2}, {200, 1}})}},
       {"65:0000 200:0000", "66:0000", "256:0000", "-", "257:0000"}},
      {"Macintosh format 6",
       macGlyphs,
       {{1, 0, CmapFormat6(32, {3, 4})}},
       {"256:0000", "257:0000", "32:0000", "33:0000", "258:0000"}},
      {"Macintosh without metrics keeps a glyph of no known width",
       macGlyphs,
       {{1, 0, CmapFormat0({{65, 1}})}},
       {"65:0000", "256:0000", "257:0000", "258:0000", "259:0000"},
       {},
       true},
      {"Macintosh with TranslateMac: codes by name, else automatic",
       macGlyphs,
       {{1, 0, CmapFormat0({{66, 1}})}},
       {"256:0000", "257:0000", "258:0000", "259:0000", "65:0000"},
       {.TranslateMac = 1}},
      {"no known subtable: automatic codes without a value",
       three,
       {{0, 3, Format4({{0x0041, 1}})}},
       {"256:FFFF", "257:FFFF", "258:FFFF"}},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetGlobalError(kErrNone, "");
    FontBuilder builder = CharMapFont(c.glyphs);
    // Replaces the map the fixture built, so the case's subtables alone decide the mapping.
    builder.Replace("cmap", CmapTable(c.cmap));
    if (c.withoutMetrics) builder.Remove("hmtx");
    ConvertedFont font = Convert(builder.Build(), c.options);
    // A failed conversion ends the whole test, so the cases after it do not run.
    ASSERT_TRUE(font.converted) << "error " << ErrorCode;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(font.CodesOf(static_cast<std::uint16_t>(i + 1)), c.expected[i]) << "glyph " << i + 1;
    }
  }
}

TEST_F(CodeAssignKinds, MacintoshCodesHoldTheArraysGlyphs) {
  std::map<std::uint8_t, std::uint8_t> array;
  // Remainders 0 to 4 name just the glyphs the font has, .notdef and four more; code 7, for one,
  // holds glyph 2.
  for (int x = 0; x < 256; ++x) array[static_cast<std::uint8_t>(x)] = static_cast<std::uint8_t>(x % 5);
  FontBuilder builder = CharMapFont(std::vector<FixtureGlyph>(4));
  builder.Replace("cmap", CmapTable({{1, 0, CmapFormat0(array)}}));
  ConvertedFont font = Convert(builder.Build());
  ASSERT_TRUE(font.converted);
  for (int x = 0; x < 256; ++x) EXPECT_EQ(font->GlyphByCode[x], x % 5) << x;
  EXPECT_TRUE(font->HasMacCmap);
  EXPECT_TRUE(font->MacGlyphArray.has_value());
}

}  // namespace
}  // namespace vez::test
