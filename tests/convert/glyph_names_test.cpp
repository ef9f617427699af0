// Glyph names by post format, and the copy rule every name goes through.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "convert/glyph_names.h"
#include "tests/convert/char_map_fixture.h"

namespace vez::test {
namespace {

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class GlyphNames : public CharMapTest {};

// Bytes from the blank up to '~' are accepted. One byte outside that range drops the whole name
// instead of being removed from it, and an empty name counts as no name.
TEST(NameCopy, KeepsPrintableNamesOnly) {
  EXPECT_EQ(NameCopy(std::string_view("Aring")), "Aring");
  EXPECT_EQ(NameCopy(std::string_view("a b~")), "a b~");
  EXPECT_EQ(NameCopy(std::string_view("")), std::nullopt);
  EXPECT_EQ(NameCopy(std::nullopt), std::nullopt);
  EXPECT_EQ(NameCopy(std::string_view("caf\xA5")), std::nullopt);
  EXPECT_EQ(NameCopy(std::string_view("tab\t")), std::nullopt);
  EXPECT_EQ(NameCopy(std::string_view("del\x7F")), std::nullopt);
}

// A font of `count` glyphs (all unmapped unless `unicodes` says) with the
// given post table.
ConvertedFont WithPost(const Bytes& post, std::size_t count = 4,
                       std::vector<std::vector<std::uint16_t>> unicodes = {}) {
  // Here count includes glyph 0, which CharMapFont adds itself, so it must be at least 1: with 0
  // the unsigned subtraction would wrap.
  std::vector<FixtureGlyph> glyphs(count - 1);
  // The first entry of unicodes therefore belongs to glyph 1, and entries beyond the last glyph
  // are ignored.
  for (std::size_t i = 0; i < unicodes.size() && i < glyphs.size(); ++i) glyphs[i].unicodes = unicodes[i];
  FontBuilder builder = CharMapFont(glyphs);
  builder.Replace("post", post);
  return Convert(builder.Build());
}

std::vector<std::optional<std::string>> Names(const ConvertedFont& font, std::size_t count) {
  std::vector<std::optional<std::string>> names;
  for (std::size_t g = 0; g < count; ++g) names.push_back(font.NameOf(static_cast<std::uint16_t>(g)));
  return names;
}

using Names4 = std::vector<std::optional<std::string>>;

TEST_F(GlyphNames, Format2) {
  // Indices below 258 pick a standard Macintosh name, and 258 onwards pick the stored names: 259 -
  // 258 = 1 gives "second". 0x8000 has no stored name behind it.
  const Bytes post = PostTable({.formatType = 0x00020000,
                                .glyphNameIndex = {0, 3, 259, 258, 260, 261, 0x8000},
                                .names = {"first", "second", "caf\xA5", "after"}});
  ConvertedFont font = WithPost(post, 7);
  ASSERT_TRUE(font.converted);
  // The unprintable third name leaves its glyph unnamed but is still counted, so index 261 finds
  // "after".
  EXPECT_EQ(Names(font, 7),
            (Names4{".notdef", "space", "second", "first", std::nullopt, "after", std::nullopt}));
}

TEST_F(GlyphNames, Format2CutAtTheEndOfTheTable) {
  Bytes post = PostTable({.formatType = 0x00020000,
                          .glyphNameIndex = {0, 258, 259, 36},
                          .names = {"one", "twotwotwo"}});
  // The length byte still says 9 while 6 characters are left. The name is dropped, not shortened,
  // and glyph 3 keeps its standard name because that needs no stored text.
  post.resize(post.size() - 3);  // the second stored name runs past the end
  ConvertedFont font = WithPost(post);
  ASSERT_TRUE(font.converted);
  EXPECT_EQ(Names(font, 4), (Names4{".notdef", "one", std::nullopt, "A"}));

  Bytes indices = PostTable({.formatType = 0x00020000, .glyphNameIndex = {0, 3, 3, 3}});
  // 32 header bytes, 2 for the glyph count and two indices make 38 bytes. Glyphs 2 and 3 have no
  // index left and stay unnamed, without an error.
  indices.resize(32 + 2 + 2 * 2);  // room for the first two indices only
  ConvertedFont short_font = WithPost(indices);
  ASSERT_TRUE(short_font.converted);
  EXPECT_EQ(Names(short_font, 4), (Names4{".notdef", "space", std::nullopt, std::nullopt}));
}

// The name follows from the first code mapped to the glyph: 0x0041 comes before 0x0061, so glyph 1
// is "A" and not "a". Unmapped glyphs get no name, not even glyph 0.
TEST_F(GlyphNames, Format1InAUnicodeFontNamesByFirstValue) {
  ConvertedFont font = WithPost(PostTable({.formatType = 0x00010000}), 4, {{0x0041, 0x0061}, {}, {0x00C5}});
  ASSERT_TRUE(font.converted);
  EXPECT_EQ(Names(font, 4), (Names4{std::nullopt, "A", std::nullopt, "Aring"}));
}

TEST_F(GlyphNames, Format1InAMacintoshFontTakesTheStandardNames) {
  std::vector<FixtureGlyph> glyphs(40);
  FontBuilder builder = CharMapFont(glyphs);
  // A Macintosh cmap alone switches format 1 to names by glyph index. Glyph 3 becomes "space"
  // although only glyph 36 is mapped.
  builder.Replace("cmap", CmapTable({{1, 0, CmapFormat0({{65, 36}})}}));
  builder.Replace("post", PostTable({.formatType = 0x00018000}));  // 1.5 reads as 1
  ConvertedFont font = Convert(builder.Build());
  ASSERT_TRUE(font.converted);
  EXPECT_EQ(font.NameOf(0), ".notdef");
  EXPECT_EQ(font.NameOf(3), "space");
  EXPECT_EQ(font.NameOf(36), "A");
}

TEST_F(GlyphNames, FormatsWithoutNames) {
  for (std::uint32_t format : {0x00025000u, 0x00028000u, 0x00030000u}) {
    SCOPED_TRACE(format);
    // The first format leaves its error in the global code, which would otherwise stop the
    // conversions after it.
    SetGlobalError(kErrNone, "");
    ConvertedFont font = WithPost(PostTable({.formatType = format}), 4, {{0x0041}});
    if (format == 0x00025000u) {
      // 2 with another fraction is no known format.
      EXPECT_FALSE(font.converted);
      EXPECT_EQ(ErrorCode, kErrPostFormat);
      continue;
    }
    ASSERT_TRUE(font.converted);
    EXPECT_EQ(Names(font, 4), (Names4{std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
    // A font without names still gets its codes from the cmap.
    EXPECT_EQ(font.CodesOf(1), "65:0041");
  }
}

TEST_F(GlyphNames, UnsupportedFormatStopsTheImport) {
  // Format 4 is refused by code alone; the message stays empty.
  ConvertedFont font = WithPost(PostTable({.formatType = 0x00040000}));
  EXPECT_FALSE(font.converted);
  EXPECT_EQ(ErrorCode, kErrPostFormat);
  EXPECT_EQ(ErrorMessage, "");
}

// The name step creates a node for every glyph, in index order, before the
// outlines are read.
TEST_F(GlyphNames, Format2CreatesEveryNodeInIndexOrder) {
  // Every glyph has index 0, so all share one name. Nodes must be made per glyph, not per name.
  std::vector<std::uint16_t> indices(300, 0);
  FontBuilder builder = CharMapFont(std::vector<FixtureGlyph>(299));
  builder.Replace("post", PostTable({.formatType = 0x00020000, .glyphNameIndex = indices}));
  builder.Replace("cmap", CmapTable({{3, 1, CmapFormat4({{0x41, 200}})}}));
  ImportOptions = {};
  TempFile file(builder.Build());
  TTrueTypeFile font;
  font.Open(kNoHandle, file.path());
  ASSERT_EQ(font.ErrorCode, 0);
  // The steps are called by hand to see the store before outlines are read, so the glyph count is
  // set here as well.
  font.NumGlyphs = 300;
  font.LoadTable(kTagCmap);
  font.LoadTable(kTagPost);
  // This must run first: it creates the node of glyph 200, the only mapped one.
  font.ReadCharMap();
  ASSERT_TRUE(font.ReadGlyphNames());
  std::vector<int> keys;
  for (const TBlockNode* node = font.GlyphStore.head; node != nullptr; node = node->next) keys.push_back(node->key);
  // Exactly 300 nodes: the name step reuses the node of glyph 200 and does not add a second one.
  ASSERT_EQ(keys.size(), 300u);
  EXPECT_EQ(keys[0], 200);  // the mapped glyph came first
  EXPECT_EQ(keys[1], 0);
  // Glyphs 0 to 199 sit one place late, behind glyph 200. From position 201 on, position and glyph
  // index agree again.
  EXPECT_EQ(keys[200], 199);
  EXPECT_EQ(keys[299], 299);
  EXPECT_EQ(font.Flags(font.FindTable(kTagPost)) & tfSwapped, tfSwapped);
}

}  // namespace
}  // namespace vez::test
