// The good font the hostile fixtures start from, and the small helpers
// they share.
#include <algorithm>
#include <array>
#include <regex>

#include "tests/hostile/hostile_fonts.h"

namespace vez::test {

namespace {

constexpr std::size_t kOffsetTableSize = 12;
constexpr std::size_t kEntrySize = 16;

// A contour with a run of off-curve points, so that the good font has
// curves as well as lines.
Contour Bowl(std::int16_t x, std::int16_t size) {
  const auto s = size;
  return {{x, 0, true},
          {static_cast<std::int16_t>(x + s), 0, false},
          {static_cast<std::int16_t>(x + s), s, false},
          {x, s, true},
          {static_cast<std::int16_t>(x - s / 2), static_cast<std::int16_t>(s / 2), false}};
}

}  // namespace

bool IsFilterErrorText(const std::string& text) {
  static const std::array<const char*, 9> kTexts = {kCannotRead,    kBadHeader, kBadGlyf,  kBadComposite,  kBadMapping,
                                                    kBadPostFormat, kTooBig,    kBadFlags, kBadFontMapping};
  if (std::find(kTexts.begin(), kTexts.end(), text) != kTexts.end()) return true;
  // A table too long: its tag, a blank and its length in hexadecimal.
  static const std::regex kTooLong("[ -~]{4} [0-9A-F]+");
  return text.rfind("Missing table: \"", 0) == 0 || text.rfind("Font Error ", 0) == 0 ||
         std::regex_match(text, kTooLong);
}

// Glyph 0 .notdef, 1 "A" with curves, 2 "B", 3 "C" with two contours,
// 4 "D" = A + B as references, 5 space (no outline), 6 "E" = B scaled
// (decomposed), 7 "F" a stored name.
std::vector<Bytes> GoodGlyphs() {
  return {
      SimpleGlyph({Square(0, 0, 400)}),
      SimpleGlyph({Bowl(100, 600)}),
      SimpleGlyph({Square(50, 0, 500)}),
      SimpleGlyph({Square(0, 0, 700), Square(100, 100, 300)}),
      CompositeGlyph({{.glyphIndex = 1}, {.glyphIndex = 2, .arg1 = 700}}, 0, 0, 1250, 600),
      Bytes{},
      CompositeGlyph({{.glyphIndex = 2, .arg1 = 20, .scale = 0.5}}, 45, 0, 295, 250),
      SimpleGlyph({Bowl(300, 300), Square(0, 0, 200)}),
  };
}

FontBuilder GoodFontBuilder() {
  SampleFontSpec recipe;
  recipe.familyName = u"Hardy";
  recipe.glyphs.resize(8);
  const std::uint16_t unicodes[] = {0, 'A', 'B', 'C', 'D', ' ', 'E', 'F'};
  for (std::size_t g = 1; g < recipe.glyphs.size(); ++g) recipe.glyphs[g].unicodes = {unicodes[g]};
  recipe.glyphs[0].contours = {Square(0, 0, 400)};
  recipe.glyphs[5].advanceWidth = 250;
  recipe.kernPairs = {{1, 2, -80}, {2, 3, 40}, {1, 4, -20}};
  FontBuilder font = WithGlyphs(SampleFont(recipe), GoodGlyphs());
  // Names: Macintosh standard ones and one stored in the table.
  font.Replace(
      "post",
      PostTable({.formatType = 0x00020000, .glyphNameIndex = {0, 36, 37, 38, 39, 3, 40, 258}, .names = {"F.alt"}}));
  return font;
}

Bytes GoodFont() { return GoodFontBuilder().Build(); }

FontBuilder WithGlyphs(FontBuilder font, const std::vector<Bytes>& glyphs) {
  GlyfLoca gl = BuildGlyfLoca(glyphs);
  font.Replace("glyf", gl.glyf);
  font.Replace("loca", gl.loca);
  return font;
}

Bytes PatchedU16(Bytes font, std::size_t at, std::uint16_t value) {
  font.at(at) = static_cast<std::uint8_t>(value >> 8);
  font.at(at + 1) = static_cast<std::uint8_t>(value);
  return font;
}

std::size_t TableOffset(const FontBuilder& font, const std::string& tag) {
  std::size_t offset = kOffsetTableSize + kEntrySize * font.tables().size();
  for (const FontBuilder::Table& t : font.tables()) {
    if (t.tag == tag) return offset;
    offset += (t.bytes.size() + 3) / 4 * 4;
  }
  return 0;
}

std::vector<HostileGenerator> AllGenerators() {
  return {TruncatedFonts,         DirectoryDamage,  LocationDamage,    SimpleGlyphDamage, CompositeDamage,
          CompositeAmplification, CharMapDamage,    NameAndPostDamage, KernDamage,        HugeCountFonts,
          SixteenMegabyteFonts,   PointBudgetFonts, CostlyFonts};
}

}  // namespace vez::test
