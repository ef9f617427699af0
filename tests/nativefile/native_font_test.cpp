// Reading a native file back as glyph entries, resolving a composite's
// references into an outline as a host draws it, and the SVG of a glyph.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nativefile/glyph_outline.h"
#include "nativefile/glyph_svg.h"
#include "nativefile/native_font.h"
#include "tests/nativefile/native_test_files.h"
#include "tests/nativefile/sample_native_file.h"

namespace vez::test {
namespace {

// The EXPECT checks record a failed write or read, yet the font is still returned, so a caller may
// go on with a partly filled one. ASSERT cannot stand here because it needs a function that
// returns void.
NativeFont ReadSample(const ScratchDir& dir) {
  const std::string path = dir.path("sample.zod");
  EXPECT_TRUE(WriteSampleNativeFile(path));
  NativeFont font;
  std::string error;
  EXPECT_TRUE(ReadNativeFont(path, font, error)) << error;
  return font;
}

// The expected numbers come from WriteSampleNativeFile, so a change to that fixture has to be
// matched here. Its three glyph entries have the codes 65, 32 and 192.
TEST(NativeFontTest, ReadsNamesMetricsAndGlyphEntries) {
  ScratchDir dir;
  NativeFont font = ReadSample(dir);
  EXPECT_EQ(font.familyName, "Sample Sans");
  EXPECT_EQ(font.DisplayName(), "Sample Sans");
  EXPECT_EQ(font.ascender, 1000);
  EXPECT_EQ(font.descender, -200);
  ASSERT_TRUE(font.box);
  EXPECT_EQ(font.box->xMin, -512);
  EXPECT_EQ(font.kernPairs, 1u);
  EXPECT_EQ(font.problems, 0u);
  ASSERT_EQ(font.glyphs.size(), 3u);
  const NativeGlyph* a = font.ByCode(65);
  // ASSERT rather than EXPECT, because the pointer is dereferenced on the next lines.
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->unicode, 0x41u);
  EXPECT_EQ(a->name, "A");
  EXPECT_EQ(a->advance, 600);
  EXPECT_EQ(a->nodes.size(), 3u);
  const NativeGlyph* agrave = font.ByCode(192);
  ASSERT_NE(agrave, nullptr);
  ASSERT_EQ(agrave->components.size(), 1u);
  // A reference names its target by glyph code, not by a position in font.glyphs.
  EXPECT_EQ(agrave->components[0].code, 65);
  EXPECT_EQ(agrave->components[0].dx, 10.0f);
  EXPECT_EQ(agrave->components[0].dy, -5.0f);
  // A code without a glyph entry gives a null pointer, so callers have to check before they
  // dereference.
  EXPECT_EQ(font.ByCode(66), nullptr);
}

TEST(NativeFontTest, RefusesWhatIsNoNativeFile) {
  ScratchDir dir;
  const std::string path = dir.path("short.zod");
  // These three bytes match the start of a real header, so the file is refused for being too short
  // and not for a wrong first byte.
  WriteWholeFile(path, {0xFF, 0x4E, 0x56});
  NativeFont font;
  std::string error;
  EXPECT_FALSE(ReadNativeFont(path, font, error));
  EXPECT_NE(error.find(path + ": offset"), std::string::npos) << error;
}

// Agrave has no nodes of its own, so its whole path comes from the reference to code 65 moved by
// (10, -5): the corner (0, 100) of A arrives at (10, 95).
TEST(GlyphOutlineTest, ReferencesAreResolvedThroughCodesAndMoved) {
  ScratchDir dir;
  NativeFont font = ReadSample(dir);
  EXPECT_EQ(SvgPathData(ResolveGlyphOutline(font, *font.ByCode(65))), "M0 0 L100 0 L0 100 Z");
  GlyphOutline agrave = ResolveGlyphOutline(font, *font.ByCode(192));
  EXPECT_EQ(SvgPathData(agrave), "M10 -5 L110 -5 L10 95 Z");
  EXPECT_EQ(agrave.problems, 0u);
}

TEST(GlyphOutlineTest, SideBearingShiftMovesTheWholeGlyph) {
  NativeFont font;
  NativeGlyph g;
  // The shift is added to x and leaves y alone: x 0 becomes 7 and 10 becomes 17.
  g.sideBearingShift = 7;
  g.nodes = {{0, 0, ntMoveTo}, {10, 0, ntLineTo}, {0, 10, ntLineTo}};
  font.glyphs.push_back(g);
  EXPECT_EQ(SvgPathData(ResolveGlyphOutline(font, font.glyphs[0])), "M7 0 L17 0 L7 10 Z");
}

// Node sequences that break the grammar are still drawn, and counted.
TEST(GlyphOutlineTest, BrokenNodeSequencesAreDrawnLeniently) {
  struct Case {
    const char* what;
    std::vector<NativeNode> nodes;
    const char* path;
    unsigned problems;
  };
  // A stray line opens its contour with a move to its own point, missing curve controls show up as
  // 0 0, and a node of unknown type is dropped while its neighbours stay joined. Controls cut off
  // by a move vanish, and the two contours around them are kept.
  const Case cases[] = {
      {"a cubic", {{0, 0, ntMoveTo}, {0, 10, ntCurveCtl1}, {10, 10, ntCurveCtl2}, {10, 0, ntCurveTo}},
       "M0 0 C0 10 10 10 10 0 Z", 0},
      {"two contours", {{0, 0, ntMoveTo}, {5, 0, ntLineTo}, {9, 9, ntMoveTo}, {9, 1, ntLineTo}},
       "M0 0 L5 0 Z M9 9 L9 1 Z", 0},
      {"a line before any move", {{3, 4, ntLineTo}, {5, 0, ntLineTo}}, "M3 4 L5 0 Z", 1},
      {"a curve end without controls", {{0, 0, ntMoveTo}, {10, 0, ntCurveTo}}, "M0 0 C0 0 0 0 10 0 Z", 1},
      {"an unknown type", {{0, 0, ntMoveTo}, {1, 1, 0x77}, {10, 0, ntLineTo}}, "M0 0 L10 0 Z", 1},
      {"controls cut off by a move", {{0, 0, ntMoveTo}, {1, 1, ntCurveCtl1}, {5, 5, ntMoveTo}}, "M0 0 Z M5 5 Z", 1},
  };
  for (const Case& c : cases) {
    NativeFont font;
    NativeGlyph g;
    g.nodes = c.nodes;
    font.glyphs.push_back(g);
    GlyphOutline outline = ResolveGlyphOutline(font, font.glyphs[0]);
    EXPECT_EQ(SvgPathData(outline), c.path) << c.what;
    EXPECT_EQ(outline.problems, c.problems) << c.what;
  }
}

TEST(GlyphOutlineTest, MissingAndCircularReferencesEndAndAreCounted) {
  NativeFont font;
  NativeGlyph loop;
  loop.code = 200;
  loop.nodes = {{0, 0, ntMoveTo}, {1, 0, ntLineTo}};
  // The first reference leads back to the glyph itself, the second to a code that no glyph has.
  // Each holds four matrix values, dx, dy and the code.
  loop.components = {{1, 0, 1, 0, 0, 0, 200}, {1, 0, 1, 0, 0, 0, 999}};
  font.glyphs.push_back(loop);
  GlyphOutline outline = ResolveGlyphOutline(font, font.glyphs[0]);
  // One contour comes from the glyph itself and one from each level of nesting down to the limit.
  // The reference to 999 adds none.
  EXPECT_EQ(outline.contours.size(), static_cast<std::size_t>(kMaxComponentDepth + 1));
  EXPECT_GT(outline.problems, 0u);

  // Fifty references to itself, eight deep, would be 50^8 outlines.
  font.glyphs[0].components.assign(50, {1, 0, 1, 0, 0, 0, 200});
  outline = ResolveGlyphOutline(font, font.glyphs[0]);
  // Here the limit on parts ends the work, not the depth. The one on top is the contour of the
  // starting glyph.
  EXPECT_EQ(outline.contours.size(), static_cast<std::size_t>(kMaxComponentParts + 1));
}

TEST(GlyphSvgTest, OneGlyphAsAnSvgDocument) {
  ScratchDir dir;
  NativeFont font = ReadSample(dir);
  std::string svg = GlyphSvg(font, *font.ByCode(192));
  EXPECT_NE(svg.find("<!-- code 192 U+00C0 Agrave, advance 600, Sample Sans -->"), std::string::npos) << svg;
  EXPECT_NE(svg.find("d=\"M10 -5 L110 -5 L10 95 Z\""), std::string::npos) << svg;
  // Font coordinates grow upwards and SVG's grow downwards, hence the flip. The view below follows
  // from it: the top is -(1000 + 50), the width 600 + 2 * 50 = 700 and the height 1000 + 200 + 2 *
  // 50 = 1300.
  EXPECT_NE(svg.find("transform=\"scale(1 -1)\""), std::string::npos);
  // The view holds the ascender (1000) and descender (200) with a margin of 50.
  EXPECT_NE(svg.find("viewBox=\"-50 -1050 700 1300\""), std::string::npos) << svg;
}

}  // namespace
}  // namespace vez::test
