// The character mapping, through the whole conversion of a font that is
// sound except for its cmap table, which is the input after two bytes:
//   byte 0   the import options (conversion_run.h)
//   byte 1   extra glyphs: maxp counts 4 * this many more glyphs than glyf
//            holds (empty ones), so that a map can name many glyphs and a
//            Unicode font can have more than the host has codes
//   rest     the cmap table
// The font has a post table of format 2, so glyph names take part in the
// choice of codes.
#include "fuzz/targets/conversion_run.h"
#include "fuzz/targets/fuzz_targets.h"
#include "tests/support/sample_font.h"
#include "tests/support/temp_file.h"

namespace vez::fuzz {

namespace {

constexpr std::uint16_t kGlyphsPerStep = 4;

test::Bytes FontWithCmap(const test::Bytes& cmap, std::uint16_t extraGlyphs) {
  test::SampleFontSpec recipe;
  recipe.glyphs = {{{test::Square(0, 0, 500)}, {}, 500},
                 {{}, {0x20}, 250},
                 {{test::Square(0, 0, 600)}, {0x41}, 650},
                 {{test::Square(50, 0, 500)}, {0x410}, 600},
                 {{test::Square(0, 100, 400)}, {0xF041}, 600}};
  const auto numGlyphs = static_cast<std::uint16_t>(recipe.glyphs.size() + extraGlyphs);
  return test::SampleFont(recipe)
      .Replace("cmap", cmap)
      .Replace("maxp", test::MaxpTable({.numGlyphs = numGlyphs}))
      .Replace("post", test::PostTable({.formatType = 0x00020000,
                                        .glyphNameIndex = {0, 3, 36, 258, 259},
                                        .names = {"afii10017", "uniF041"}}))
      .Build();
}

}  // namespace

void FuzzCharMap(FuzzInput data) {
  ByteTaker input(data);
  const ConversionOptions options = TakeConversionOptions(input);
  const auto extraGlyphs = static_cast<std::uint16_t>(input.U8() * kGlyphsPerStep);
  const FuzzInput cmap = input.Rest();
  test::TempFile file(FontWithCmap(test::Bytes(cmap.begin(), cmap.end()), extraGlyphs));
  ConvertAndCheck(file.path(), options);
}

}  // namespace vez::fuzz
