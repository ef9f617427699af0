// Reading the character map: format 4 through its glyph index array, the
// refusals with their codes, and fonts whose map lies outside its table or
// lists far too many codes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/convert/char_map_fixture.h"

namespace vez::test {
namespace {

class CharMapRead : public CharMapTest {};

// One segment 0x41..0x42 to glyphs 1, 2 and the closing segment, with
// fields that a case can spoil.
Bytes TwoCodeFormat4(std::uint16_t segCountX2 = 4, std::uint16_t lastStart = 0xFFFF) {
  BeWriter w;
  w.U16(4).U16(32).U16(0);            // format, length, language
  w.U16(segCountX2);                  // segCountX2
  w.U16(0).U16(0).U16(0);             // search fields
  w.U16(0x0042).U16(0xFFFF);          // endCode
  w.U16(0);                           // reservedPad
  w.U16(0x0041).U16(lastStart);       // startCode
  w.U16(static_cast<std::uint16_t>(1 - 0x41)).U16(1);  // idDelta
  w.U16(0).U16(0);                    // idRangeOffset
  return w.Take();
}

struct ReadCase {
  const char* what;
  Bytes cmap;
  std::int16_t error;             // 0: converts
  std::vector<std::string> expected{};  // CodesOf glyph 1, 2
};

TEST_F(CharMapRead, SubtablesAndTheirFaults) {
  Bytes cut = CmapTable({{3, 1, TwoCodeFormat4()}});
  cut.resize(cut.size() - 6);  // idRangeOffset runs past the table
  Bytes outside = CmapTable({{3, 1, TwoCodeFormat4()}});
  outside[8] = 0x7F;            // subtable offset far beyond the table
  Bytes macOutside = CmapTable({{1, 0, CmapFormat0({{65, 1}})}});
  macOutside[8] = 0x7F;
  Bytes moreRecords = CmapTable({{3, 1, TwoCodeFormat4()}});
  moreRecords[3] = 200;         // numTables beyond the records there are

  const std::vector<ReadCase> cases = {
      {"segments by delta", CmapTable({{3, 1, TwoCodeFormat4()}}), 0, {"65:0041", "66:0042"}},
      {"segments through the glyph index array",
       CmapTable({{3, 1, CmapFormat4Indexed({{0x41, 2}, {0x42, 1}, {0x43, 0}})}}),
       0,
       {"66:0042", "65:0041"}},
      {"a Unicode subtable of another format", CmapTable({{3, 1, CmapFormat6(0x41, {1, 2})}}), 103},
      {"a symbol subtable of another format", CmapTable({{3, 0, CmapFormat0({{65, 1}})}}), 103},
      {"no closing segment", CmapTable({{3, 1, TwoCodeFormat4(4, 0xFFFE)}}), 107},
      {"an odd segment count reads nothing", CmapTable({{3, 1, TwoCodeFormat4(5)}}), 0,
       {"256:FFFF", "257:FFFF"}},
      {"segment arrays past the table", cut, 107},
      {"a Unicode subtable outside the table", outside, 103},
      {"a Macintosh subtable outside the table is not read", macOutside, 0, {"256:FFFF", "257:FFFF"}},
      {"records beyond the table are not read", moreRecords, 0, {"65:0041", "66:0042"}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetGlobalError(kErrNone, "");
    FontBuilder builder = CharMapFont(std::vector<FixtureGlyph>(2));
    builder.Replace("cmap", c.cmap);
    ConvertedFont font = Convert(builder.Build());
    EXPECT_EQ(ErrorCode, c.error);
    EXPECT_EQ(font.converted, c.error == 0);
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(font.CodesOf(static_cast<std::uint16_t>(i + 1)), c.expected[i]) << "glyph " << i + 1;
    }
  }
}

TEST_F(CharMapRead, CodeListsFollowTheMapAndGlyphZeroKeepsItsCodes) {
  FontBuilder builder = CharMapFont(std::vector<FixtureGlyph>(2));
  builder.Replace("cmap", CmapTable({{3, 1, CmapFormat4({{0x20, 0}, {0x41, 1}, {0xC5, 1}, {0x42, 2}})}}));
  ConvertedFont font = Convert(builder.Build());
  ASSERT_TRUE(font.converted);
  EXPECT_EQ(font.CodeListOf(1), "0041 00C5");
  EXPECT_EQ(font.CodeListOf(2), "0042");
  EXPECT_EQ(font.CodeListOf(0), "0020");
  EXPECT_EQ(font.CodesOf(0), "-");
  // The store begins with the mapped glyphs in the order of their first code.
  ASSERT_NE(font->GlyphStore.head, nullptr);
  EXPECT_EQ(font->GlyphStore.head->key, 0);
  EXPECT_EQ(font->GlyphStore.head->next->key, 1);
  EXPECT_EQ(font->GlyphStore.head->next->next->key, 2);
}

// Hundreds of encoding records naming one subtable that maps every value
// to one glyph: the conversion still ends, with a bounded code list.
TEST_F(CharMapRead, AMapOfFarTooManyCodesIsBounded) {
  BeWriter sub;
  sub.U16(4).U16(32).U16(0).U16(4).U16(0).U16(0).U16(0);
  sub.U16(0xFFFE).U16(0xFFFF).U16(0);          // endCode, pad
  sub.U16(0x0001).U16(0xFFFF);                 // startCode
  sub.U16(0).U16(1);                           // idDelta: x maps to glyph x ...
  sub.U16(4).U16(0);                           // ... through the array: glyph 1 for all
  for (int i = 0; i < 2; ++i) sub.U16(1);      // the first entries of glyphIdArray
  const Bytes subtable = sub.Take();
  BeWriter cmap;
  constexpr std::uint16_t kRecords = 500;
  cmap.U16(0).U16(kRecords);
  for (int i = 0; i < kRecords; ++i) cmap.U16(3).U16(1).U32(4 + 8 * kRecords);
  cmap.Append(subtable);
  FontBuilder builder = CharMapFont(std::vector<FixtureGlyph>(2));
  builder.Replace("cmap", cmap.Take());
  ConvertedFont font = Convert(builder.Build());
  ASSERT_TRUE(font.converted) << ErrorCode;
  // Only the first two values reach glyph 1 (the rest read past the table
  // as glyph 0), but every value was added to some list, boundedly.
  const std::size_t entries0 = (font.CodeListOf(0).value_or("").size() + 1) / 5;
  const std::size_t entries1 = (font.CodeListOf(1).value_or("").size() + 1) / 5;
  EXPECT_LE(entries0 + entries1, 4u * 65536u);
  EXPECT_GT(entries1, 0u);
}

}  // namespace
}  // namespace vez::test
