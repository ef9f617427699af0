// The test font builder is checked against FreeType: what the builder
// writes must be a font another reader understands, or every fixture built
// on it proves nothing.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <gtest/gtest.h>

#include "tests/support/sample_font.h"

namespace vez::test {
namespace {

// Holds a font in memory open in FreeType. FT_New_Memory_Face does not copy the data, so the
// object keeps its own copy for as long as the face lives; a temporary may be passed in. Check
// error() before using face().
class FreeTypeFace {
 public:
  explicit FreeTypeFace(const Bytes& font) : bytes_(font) {
    FT_Init_FreeType(&library_);
    error_ = FT_New_Memory_Face(library_, bytes_.data(), static_cast<FT_Long>(bytes_.size()), 0, &face_);
  }
  ~FreeTypeFace() {
    // A face exists only if opening it succeeded. It goes before the library, because
    // FT_Done_FreeType destroys the faces that are still open.
    if (error_ == 0) FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  FT_Error error() const { return error_; }
  FT_Face face() const { return face_; }

 private:
  Bytes bytes_;
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  FT_Error error_ = 0;
};

TEST(FontBuilder, SampleFontReadsBackInFreeType) {
  SampleFontSpec recipe;
  // Glyph 0 has no code, glyph 1 is A, glyph 2 is an empty space and glyph 3 answers to both B and
  // b. The points marked false are off the curve.
  recipe.glyphs = {
      {{Square(0, 0, 100)}, {}, 500},
      {{Square(10, 0, 300), {{50, 50}, {50, 250, false}, {250, 250}, {250, 50, false}}}, {u'A'}, 600},
      {{}, {u' '}, 250},
      {{{{0, 0}, {1000, 0}, {1000, 1000}}}, {u'B', u'b'}, 1200},
  };
  recipe.kernPairs = {{1, 3, -80}};
  // The long form of loca stores 32-bit offsets; the short form stores half the offset in 16 bits.
  recipe.longLoca = true;
  FreeTypeFace ft(SampleFont(recipe).Build());
  ASSERT_EQ(ft.error(), 0);
  FT_Face face = ft.face();
  EXPECT_EQ(face->num_glyphs, 4);
  EXPECT_EQ(face->units_per_EM, 2048);
  EXPECT_STREQ(face->family_name, "Sample");
  EXPECT_STREQ(face->style_name, "Regular");
  EXPECT_EQ(FT_Get_Char_Index(face, 'A'), 1u);
  EXPECT_EQ(FT_Get_Char_Index(face, 'b'), 3u);
  // FreeType gives glyph 0 for a code that the font does not map.
  EXPECT_EQ(FT_Get_Char_Index(face, 'C'), 0u);

  // FT_LOAD_NO_SCALE keeps the coordinates in font units, so they can be compared with the numbers
  // in the recipe.
  ASSERT_EQ(FT_Load_Glyph(face, 1, FT_LOAD_NO_SCALE), 0);
  const FT_Outline& outline = face->glyph->outline;
  ASSERT_EQ(outline.n_contours, 2);
  ASSERT_EQ(outline.n_points, 8);
  // This array holds the index of each contour's last point. The square has points 0 to 3, so
  // point 5 below is the second one of the other contour.
  EXPECT_EQ(outline.contours[0], 3);
  EXPECT_EQ(outline.points[5].x, 50);
  EXPECT_EQ(outline.points[5].y, 250);
  EXPECT_EQ(outline.tags[5] & 1, 0);  // off-curve
  EXPECT_EQ(face->glyph->metrics.horiAdvance, 600);

  ASSERT_EQ(FT_Load_Glyph(face, 3, FT_LOAD_NO_SCALE), 0);
  EXPECT_EQ(face->glyph->outline.points[1].x, 1000);  // a delta beyond the short form

  FT_Vector kern{};
  // Unscaled kerning comes back in font units, so the -80 of the recipe is expected unchanged.
  ASSERT_EQ(FT_Get_Kerning(face, 1, 3, FT_KERNING_UNSCALED, &kern), 0);
  EXPECT_EQ(kern.x, -80);
}

TEST(FontBuilder, CompositeGlyphReadsBackInFreeType) {
  SampleFontSpec recipe;
  recipe.glyphs = {{{Square(0, 0, 100)}, {}, 500}, {{Square(0, 0, 200)}, {u'A'}, 500}};
  FontBuilder b = SampleFont(recipe);
  // Replace the glyph data by glyph 0, glyph 1 and a composite of glyph 1 moved by (300, 40).
  std::vector<Bytes> glyphs = {SimpleGlyph({Square(0, 0, 100)}), SimpleGlyph({Square(0, 0, 200)}),
                               CompositeGlyph({{.glyphIndex = 1, .arg1 = 300, .arg2 = 40}}, 300, 40, 500, 240)};
  GlyfLoca gl = BuildGlyfLoca(glyphs);
  b.Replace("glyf", gl.glyf).Replace("loca", gl.loca);
  // The glyph count appears in several tables that have to agree. With a third glyph added, maxp,
  // hmtx and hhea are replaced along with glyf and loca.
  b.Replace("maxp", MaxpTable({.numGlyphs = 3, .maxComponentElements = 1, .maxComponentDepth = 1}));
  b.Replace("hmtx", HmtxTable({{500, 0}, {500, 0}, {500, 300}}));
  b.Replace("hhea", HheaTable({.numberOfHMetrics = 3}));
  FreeTypeFace ft(b.Build());
  ASSERT_EQ(ft.error(), 0);
  ASSERT_EQ(FT_Load_Glyph(ft.face(), 2, FT_LOAD_NO_SCALE), 0);
  const FT_Outline& outline = ft.face()->glyph->outline;
  ASSERT_EQ(outline.n_points, 4);
  // Corner (200, 200) of glyph 1 moved by (300, 40) is (500, 240), so FreeType has applied the
  // offset.
  EXPECT_EQ(outline.points[2].x, 500);
  EXPECT_EQ(outline.points[2].y, 240);
}

TEST(FontBuilder, DirectoryOverridesReachTheFile) {
  // Only the directory is told untrue values: kern really has 10 bytes and the font far fewer than
  // 51 tables. Tests of damaged fonts depend on Build keeping such values as given.
  Bytes font = RequiredTables().Add("kern", Bytes(10, 0), {.offset = 0, .length = 7}).NumTables(51).Build();
  // numTables at 4, the fourth entry at 12 + 3 * 16: offset at +8, length at +12.
  EXPECT_EQ(font[4] << 8 | font[5], 51);
  const std::size_t entry = 12 + 3 * 16;
  EXPECT_EQ(std::string(font.begin() + entry, font.begin() + entry + 4), "kern");
  // The bitwise or of the four offset bytes is 0 only if each of them is 0.
  EXPECT_EQ(font[entry + 8] | font[entry + 9] | font[entry + 10] | font[entry + 11], 0);
  // Numbers in the directory are stored high byte first, so a length of 7 shows in the last of its
  // four bytes.
  EXPECT_EQ(font[entry + 15], 7);
}

}  // namespace
}  // namespace vez::test
