// Damaged glyph data, replayed from fixed seeds: bytes of the glyf and loca
// tables of a small font with every kind of glyph are overwritten at
// random, and both glyph passes run. Whatever the damage, nothing is read
// outside the glyph's data (the sanitizer build checks), the passes end
// with one of the glyph errors or none, and every payload is whole nodes or
// whole component references.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "outline/component_ref.h"
#include "outline/node_encoding.h"
#include "outline/outline_bounds.h"
#include "tests/support/glyph_passes.h"
#include "tests/support/sample_font.h"
#include "tests/support/temp_file.h"
#include "truetype/error_state.h"

namespace vez {
namespace {

using test::Bytes;
using test::GlyphPoint;

constexpr int kSeeds = 400;

std::vector<Bytes> Glyphs() {
  test::ComponentSpec scaled{.glyphIndex = 1, .arg1 = 40, .arg2 = -20};
  scaled.scale = 0.75;
  test::ComponentSpec xy{.glyphIndex = 2, .arg1 = 5, .arg2 = 5};
  xy.xyScale = std::make_pair(1.5, -0.5);
  return {
      test::SimpleGlyph({test::Square(0, 0, 500)}),
      test::SimpleGlyph({{{0, 0}, {200, 400, false}, {400, 0}, {300, -100, false}},
                         {{50, 50, false}, {60, 80, false}, {90, 70, false}, {80, 40, false}}}),
      test::SimpleGlyph({{{0, 0}, {0, 100, false}, {50, 150, false}, {100, 100, false}, {100, 0}}}, {1, 2, 3}),
      test::CompositeGlyph({{.glyphIndex = 0}, {.glyphIndex = 1, .arg1 = 600, .arg2 = 0}}, 0, 0, 1000, 500),
      test::CompositeGlyph({scaled, xy}, 0, 0, 800, 800),
      test::CompositeGlyph({{.glyphIndex = 3, .arg1 = 10}, {.glyphIndex = 2}}, 0, 0, 900, 900),
      {},
      test::SimpleGlyph({{{-32768, 32767}, {32767, -32768, false}, {0, 0}}}),
  };
}

class DamagedGlyphsTest : public ::testing::TestWithParam<bool> {};

TEST_P(DamagedGlyphsTest, NeverReadOutsideAndEndCleanly) {
  const bool paste = GetParam();
  const std::set<std::int16_t> allowed = {0, kErrReadFile, kErrSeekFile, kErrGlyfData, kErrCompositeData,
                                          kErrGlyphTooBig, kErrGlyfFlags, kErrFontMapping};
  const auto glyphs = Glyphs();
  int refused = 0, converted = 0;
  for (int seed = 0; seed < kSeeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(static_cast<std::uint32_t>(seed));
    test::GlyfLoca gl = test::BuildGlyfLoca(glyphs, seed % 2 == 0);
    // A few bytes of glyf, now and then one of loca.
    int hits = 1 + static_cast<int>(random() % 6);
    for (int h = 0; h < hits; ++h) gl.glyf[random() % gl.glyf.size()] = static_cast<std::uint8_t>(random());
    if (seed % 5 == 0) gl.loca[random() % gl.loca.size()] = static_cast<std::uint8_t>(random());
    Bytes font = test::RequiredTables({.numGlyphs = static_cast<std::uint16_t>(glyphs.size())},
                                      {.unitsPerEm = static_cast<std::uint16_t>(seed % 3 == 0 ? 1200 : 2048),
                                       .indexToLocFormat = static_cast<std::int16_t>(seed % 2 == 0 ? 1 : 0)})
                     .Add("loca", gl.loca)
                     .Add("glyf", gl.glyf)
                     .Build();
    test::TempFile file(font);
    SetGlobalError(0, "");
    test::GlyphPassFile f;
    ASSERT_TRUE(f.OpenForGlyphs(file.path()));
    f.PasteComposites = paste;
    if (f.RunPass1()) f.RunPass2();
    EXPECT_TRUE(allowed.count(vez::ErrorCode) != 0) << "code " << vez::ErrorCode;
    ++(vez::ErrorCode != 0 ? refused : converted);
    for (TBlockNode* n = f.GlyphStore.head; n != nullptr; n = n->next) {
      if (!n->HasPayload()) continue;
      bool references = (n->flags & nfComposite) != 0 && ReferenceCount(n->flags) > 0;
      if (references) {
        EXPECT_EQ(n->size, ReferenceCount(n->flags) * kComponentRefSize);
      } else if (n->size != 1) {  // the placeholder of a composite not converted
        EXPECT_EQ(n->size % kNodeSize, 0u) << "glyph " << n->key;
        GlyphBounds(n->data.get(), n->size);
      }
    }
  }
  // The damage must both bite and leave fonts that still convert.
  EXPECT_GT(refused, kSeeds / 10);
  EXPECT_GT(converted, kSeeds / 10);
  std::printf("%d of %d damaged fonts refused with a glyph error\n", refused, kSeeds);
  SetGlobalError(0, "");
}

INSTANTIATE_TEST_SUITE_P(Modes, DamagedGlyphsTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Decomposed" : "References"; });

}  // namespace
}  // namespace vez
