// Host codes of a Unicode font: each case of the assignment, through the
// real conversion pass on a small fixture font.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/convert/char_map_fixture.h"

namespace vez::test {
namespace {

struct AssignCase {
  const char* what;
  std::vector<FixtureGlyph> glyphs;          // glyph 1 first
  std::vector<std::string> expected;         // CodesOf for glyph 1, 2, ...
  TImportOptions options{};
};

class CodeAssign : public CharMapTest {};

TEST_F(CodeAssign, UnicodeCases) {
  const std::vector<AssignCase> cases = {
      {"a value up to 255 is its own code", {{.unicodes = {0x0041}}}, {"65:0041"}},
      {"two values give two codes", {{.unicodes = {0x0041, 0x0061}}}, {"65:0041 97:0061"}},
      {"a value of the standard encoding above 255", {{.unicodes = {0x2122}}}, {"153:2122"}},
      {"a value without a standard code takes 256 first",
       {{.unicodes = {0x0416}}, {.unicodes = {0x0417}}},
       {"256:0416", "257:0417"}},
      {"a code by name", {{.unicodes = {0x0416}, .name = "A"}}, {"65:0416"}},
      {"a standard code that holds a value already goes automatic",
       {{.unicodes = {0x0041}}, {.unicodes = {0x0416}, .name = "A"}},
       {"65:0041", "256:0416"}},
      {"fi from the private zone", {{.unicodes = {0xFB01}, .name = "fi"}}, {"26:F001"}},
      {"fi at F001", {{.unicodes = {0xF001}, .name = "fi"}}, {"26:F001"}},
      {"fl", {{.unicodes = {0xFB02}, .name = "fl"}}, {"27:F002"}},
      {"a private value without a name gives no code", {{.unicodes = {0xF123}}}, {"-"}},
      {"the last private value without a name gives no code", {{.unicodes = {0xF8FF}}}, {"-"}},
      {"from U+F900 on a value without a name goes automatic, private use does not",
       {{.unicodes = {0xFB01}}, {.unicodes = {0xFF21}}, {.unicodes = {0xF123}}, {.unicodes = {0xF900}}},
       {"257:FB01", "258:FF21", "-", "256:F900"}},  // in store order: F123, F900, FB01, FF21
      {"the same values with names",
       {{.unicodes = {0xFB01}, .name = "fi"}, {.unicodes = {0xFF21}, .name = "Afull"},
        {.unicodes = {0xF123}, .name = "logo"}},
       {"26:F001", "257:FF21", "256:F123"}},
      {"a private value with another name goes automatic",
       {{.unicodes = {0xE000, 0xF041}, .name = "logo"}},
       {"256:E000 257:F041"}},
      {"U+F000 gives no code", {{.unicodes = {0xF000}, .name = "thing"}}, {"-"}},
      {"an unmapped glyph by name", {{.name = "A"}}, {"65:FFFF"}},
      {"an unmapped glyph without a name goes automatic", {{}}, {"256:FFFF"}},
      {"the unmapped glyph's name code wins over a mapped one",
       {{.unicodes = {0x0041}}, {.name = "A"}},
       {"-", "65:FFFF"}},
      {"empty glyphs are kept without SkipEmpty", {{.unicodes = {0x0009}, .empty = true}}, {"9:0009"}},
      {"SkipEmpty keeps a no-break space",
       {{.unicodes = {0x00A0}, .empty = true}},
       {"160:00A0"},
       {.SkipEmpty = 1}},
      {"SkipEmpty keeps a symbol space among other values",
       {{.unicodes = {0x0041, 0xF020}, .empty = true, .advanceWidth = 300}},
       {"65:0041"},  // F020 without a name gives no code, but the glyph stays
       {.SkipEmpty = 1}},
      {"SkipEmpty drops an empty tab", {{.unicodes = {0x0009}, .empty = true}}, {"- x"}, {.SkipEmpty = 1}},
      {"SkipEmpty drops an empty unmapped glyph", {{.empty = true}}, {"- x"}, {.SkipEmpty = 1}},
  };
  for (const AssignCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetGlobalError(kErrNone, "");
    ConvertedFont font = Convert(CharMapFont(c.glyphs).Build(), c.options);
    ASSERT_TRUE(font.converted) << "error " << ErrorCode;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(font.CodesOf(static_cast<std::uint16_t>(i + 1)), c.expected[i]) << "glyph " << i + 1;
    }
    EXPECT_EQ(font.CodesOf(0), "-");  // the missing glyph never gets a code
  }
}

TEST_F(CodeAssign, PrivateValueWithoutNameLeavesCodeZeroAlone) {
  ConvertedFont font = Convert(CharMapFont({{.unicodes = {0x0041}}, {.unicodes = {0xF000}}, {.unicodes = {0xF123}}}).Build());
  ASSERT_TRUE(font.converted);
  EXPECT_EQ(font->GlyphByCode[0], 0);
  EXPECT_EQ(font->UnicodeByCode[0], 0);
  EXPECT_EQ(font.CodesOf(1), "65:0041");
}

// Glyph 255 must not inherit the codes that were reserved for glyphs that
// were then left out: U+000D's empty glyph under SkipEmpty.
TEST_F(CodeAssign, ReservationOfAnExcludedGlyphIsFreed) {
  std::vector<FixtureGlyph> glyphs(300);
  glyphs[0] = {.unicodes = {0x000D}, .empty = true};
  for (std::size_t i = 1; i < glyphs.size(); ++i) glyphs[i].unicodes = {static_cast<std::uint16_t>(0x4E00 + i)};
  ConvertedFont font = Convert(CharMapFont(glyphs).Build(), {.SkipEmpty = 1});
  ASSERT_TRUE(font.converted);
  EXPECT_EQ(font.CodesOf(1), "- x");
  EXPECT_EQ(font->GlyphByCode[13], 0);
  EXPECT_EQ(font.CodesOf(255), "509:4EFE");  // its own code only
  for (std::uint16_t x = 0; x <= kMaxCode; ++x) {
    EXPECT_FALSE(font->GlyphByCode[x] == kReservedSlot && font->UnicodeByCode[x] == 0) << x;
  }
}

// The reservation keeps the automatic codes below 256 off the code a later
// glyph takes by its value. When nothing is left, a glyph that has codes
// keeps them, and one without any code is left out.
TEST_F(CodeAssign, OverflowFillsFreeLowCodesThenExcludes) {
  std::vector<std::uint16_t> many = {0x0021};
  for (std::uint16_t v = 0x0400; v < 0x0700; ++v) many.push_back(v);  // 768 values
  // Store order: glyph 1 (U+0021), glyph 3 (U+0800), glyph 2 (U+2122).
  ConvertedFont font =
      Convert(CharMapFont({{.unicodes = many}, {.unicodes = {0x2122}}, {.unicodes = {0x0800}}}).Build());
  ASSERT_TRUE(font.converted);

  EXPECT_EQ(font.CodesOf(2), "153:2122");
  EXPECT_EQ(font.CodesOf(3), "- x");
  const std::string first = font.CodesOf(1);
  EXPECT_NE(first.substr(first.size() - 2), " x");
  // Its own value's code, 384 automatic codes from 256, then every free
  // code below 256; the last one is 255, and the next is not 256 again.
  EXPECT_EQ(font->UnicodeByCode[33], 0x0021);
  EXPECT_EQ(font->UnicodeByCode[256], 0x0400);
  EXPECT_EQ(font->GlyphByCode[639], 1);
  EXPECT_EQ(font->UnicodeByCode[639], 0x0400 + 383);
  EXPECT_EQ(font->GlyphByCode[1], 1);
  EXPECT_EQ(font->UnicodeByCode[1], 0x0400 + 384);
  EXPECT_EQ(font->UnicodeByCode[255], 0x0400 + 384 + 252);
  for (std::uint16_t x = 1; x <= kMaxCode; ++x) EXPECT_NE(font->GlyphByCode[x], 0) << x;
}

// Glyph 255 holds a code of the Macintosh glyph array (TranslateMac off);
// freeing the reservations nobody took must not free that one.
TEST_F(CodeAssign, MacintoshCodeOfGlyph255IsNoReservation) {
  std::vector<FixtureGlyph> glyphs(300);
  std::map<std::uint16_t, std::uint16_t> unicode;
  for (std::uint16_t g = 1; g <= glyphs.size(); ++g) unicode[static_cast<std::uint16_t>(0x4E00 + g)] = g;
  FontBuilder builder = CharMapFont(glyphs);
  builder.Replace("cmap", CmapTable({{1, 0, CmapFormat0({{200, 255}})}, {3, 1, CmapFormat4(unicode)}}));
  ConvertedFont font = Convert(builder.Build());
  ASSERT_TRUE(font.converted);
  EXPECT_EQ(font.CodesOf(255), "200:0000 510:4EFF");
}

TEST_F(CodeAssign, CodeOfGlyphIsTheLowestCode) {
  ConvertedFont font = Convert(CharMapFont({{.unicodes = {0x0416, 0x0041}}}).Build());
  ASSERT_TRUE(font.converted);
  EXPECT_EQ(font->CodeOfGlyph(1), 65);
  EXPECT_EQ(font->CodeOfGlyph(2), 0);  // no such glyph
  EXPECT_EQ(font.CodesOf(1), "65:0041 256:0416");
}

}  // namespace
}  // namespace vez::test
