// Every TrueType font of the Debian font packages installed here goes
// through vez-convert, and what the native file says is held against what
// FreeType and the font's own tables say:
// - a font with a table (other than glyf) above 65520 bytes is refused with
//   the tag and the hexadecimal length of the first such table the
//   conversion loads, and converts with --large-tables=yes;
// - vez-dump reads every file back without a warning;
// - every glyph entry has its own code (1 to 639); an entry's Unicode value
//   is one the cmap maps, and names the glyph; a named entry's name is the
//   glyph's; each entry has the glyph's advance width, an outline exactly
//   when the glyph has contours, and component references that name the
//   glyph's components in order;
// - every Basic Latin and Latin-1 character with a drawable glyph has its
//   entry at the code of its value;
// - the kerning pairs are those of the font's kern subtable between glyphs
//   with codes, in order, with their values negated and scaled.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "tests/fonts/convert_fonts_support.h"

namespace vez::test {
namespace {

class FreeTypeFace {
 public:
  explicit FreeTypeFace(const std::string& path) {
    if (FT_Init_FreeType(&library_) == 0) FT_New_Face(library_, path.c_str(), 0, &face_);
  }
  ~FreeTypeFace() {
    if (face_ != nullptr) FT_Done_Face(face_);
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }
  FT_Face operator->() const { return face_; }
  FT_Face get() const { return face_; }

  // The glyph loaded unscaled, unhinted, components not followed.
  FT_GlyphSlot Load(FT_UInt glyph) const {
    if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_RECURSE) != 0) return nullptr;
    return face_->glyph;
  }
  Bytes Table(FT_ULong tag) const {
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face_, tag, 0, nullptr, &length) != 0) return {};
    Bytes bytes(length);
    FT_Load_Sfnt_Table(face_, tag, 0, bytes.data(), &length);
    return bytes;
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

// The glyph index an entry stands for: by its Unicode value through the
// cmap, else by its name; 0 when neither tells. (The ligatures fi and fl
// carry the private values 0xF001 and 0xF002, which the cmap need not map.)
FT_UInt GlyphOfEntry(const FreeTypeFace& face, const ConvertedGlyph& entry) {
  if (entry.unicode) {
    const FT_UInt glyph = FT_Get_Char_Index(face.get(), std::stoul(*entry.unicode, nullptr, 16));
    if (glyph != 0 || (*entry.unicode != "F001" && *entry.unicode != "F002")) return glyph;
  }
  if (entry.name && FT_HAS_GLYPH_NAMES(face.get())) {
    std::string name = *entry.name;
    if (!name.empty() && name.back() == '\0') name.pop_back();
    return FT_Get_Name_Index(face.get(), name.c_str());
  }
  return 0;
}

std::string GlyphName(const FreeTypeFace& face, FT_UInt glyph) {
  char name[256] = {};
  if (FT_Get_Glyph_Name(face.get(), glyph, name, sizeof name) != 0) return {};
  return name;
}

void CheckRefusal(const std::string& font, const FontConversion& run) {
  SCOPED_TRACE("refusal of long tables");
  const std::optional<std::string> expected = ExpectedRefusal(font);
  if (expected) {
    EXPECT_EQ(run.defaultMessage, *expected);
    EXPECT_FALSE(run.defaultWritten);
  } else {
    EXPECT_EQ(run.defaultMessage, "");
  }
  EXPECT_EQ(run.message, "") << "with --large-tables=yes";
  ASSERT_FALSE(run.output.empty());
  EXPECT_EQ(run.dumpWarnings, 0) << run.dumpError;
}

void CheckGlyphEntries(const FreeTypeFace& face, const FontConversion& run) {
  SCOPED_TRACE("glyph entries");
  const double divisor = UnitDivisor(face->units_per_EM);

  std::set<std::uint16_t> codes;
  std::map<std::uint16_t, FT_UInt> glyphByCode;
  for (const ConvertedGlyph& entry : run.glyphs) {
    SCOPED_TRACE(testing::Message() << "code " << entry.code);
    EXPECT_TRUE(entry.code >= 1 && entry.code <= 639);
    EXPECT_TRUE(codes.insert(entry.code).second) << "code written twice";
    const FT_UInt glyph = GlyphOfEntry(face, entry);
    if (entry.unicode) {
      ASSERT_NE(glyph, 0u) << "U+" << *entry.unicode << " is not in the cmap";
    }
    if (glyph == 0) continue;
    glyphByCode[entry.code] = glyph;
    if (entry.name && entry.name->back() != '\0') {
      EXPECT_EQ(*entry.name, GlyphName(face, glyph));
    }

    FT_GlyphSlot slot = face.Load(glyph);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(entry.advance, HostUnits(slot->metrics.horiAdvance, divisor)) << "glyph " << glyph;
    if (slot->format == FT_GLYPH_FORMAT_COMPOSITE) {
      EXPECT_TRUE(entry.components || entry.outline) << "composite " << glyph;
    } else {
      const bool contours = slot->outline.n_contours > 0;
      EXPECT_EQ(entry.outline.has_value() && !entry.outline->empty(), contours) << "glyph " << glyph;
      if (contours && entry.outline) {
        EXPECT_EQ(entry.moves, slot->outline.n_contours) << "glyph " << glyph;
      }
    }
  }

  // Component references name the glyph's components, in order, by code.
  for (const ConvertedGlyph& entry : run.glyphs) {
    if (!entry.components) continue;
    SCOPED_TRACE(testing::Message() << "composite at code " << entry.code);
    ASSERT_TRUE(glyphByCode.count(entry.code));
    FT_GlyphSlot slot = face.Load(glyphByCode[entry.code]);
    ASSERT_TRUE(slot != nullptr && slot->format == FT_GLYPH_FORMAT_COMPOSITE);
    std::vector<FT_UInt> subglyphs;
    for (FT_UInt i = 0; i < slot->num_subglyphs; ++i) {
      FT_Int index = 0, arg1 = 0, arg2 = 0;
      FT_UInt flags = 0;
      FT_Matrix matrix;
      FT_Get_SubGlyph_Info(slot, i, &index, &flags, &arg1, &arg2, &matrix);
      subglyphs.push_back(static_cast<FT_UInt>(index));
    }
    std::size_t at = 0;  // references are the components with codes, in order
    for (std::uint16_t code : entry.componentCodes) {
      ASSERT_TRUE(glyphByCode.count(code)) << "a reference to code " << code << ", which has no entry";
      while (at < subglyphs.size() && subglyphs[at] != glyphByCode[code]) ++at;
      EXPECT_LT(at, subglyphs.size()) << "code " << code << " is no component, or out of order";
      ++at;
    }
  }
}

void CheckLatinCodes(const FreeTypeFace& face, const FontConversion& run) {
  SCOPED_TRACE("Latin codes");
  std::map<std::uint16_t, const ConvertedGlyph*> byCode;
  for (const ConvertedGlyph& entry : run.glyphs) byCode[entry.code] = &entry;
  for (std::uint16_t u = 0x20; u <= 0xFF; ++u) {
    const FT_UInt glyph = FT_Get_Char_Index(face.get(), u);
    if (glyph == 0) continue;
    FT_GlyphSlot slot = face.Load(glyph);
    ASSERT_NE(slot, nullptr);
    const bool drawn = slot->format == FT_GLYPH_FORMAT_COMPOSITE || slot->outline.n_contours > 0;
    if (!drawn && u != 0x20 && u != 0xA0) continue;  // empty glyphs are skipped, spaces kept
    ASSERT_TRUE(byCode.count(u)) << "no entry for U+" << std::hex << u;
    char hex[5];
    std::snprintf(hex, sizeof hex, "%04X", u);
    EXPECT_EQ(byCode[u]->unicode, std::string(hex));
  }
}

void CheckKerning(const FreeTypeFace& face, const FontConversion& run) {
  SCOPED_TRACE("kerning pairs");
  const double divisor = UnitDivisor(face->units_per_EM);

  // The lowest code of each glyph with entries.
  std::map<FT_UInt, std::uint16_t> codeOfGlyph;
  std::size_t unknown = 0;
  for (const ConvertedGlyph& entry : run.glyphs) {
    const FT_UInt glyph = GlyphOfEntry(face, entry);
    if (glyph == 0) {
      ++unknown;
      continue;
    }
    auto [it, added] = codeOfGlyph.try_emplace(glyph, entry.code);
    if (!added) it->second = std::min(it->second, entry.code);
  }
  const KernSubtables kern = ReadKernSubtables(face.Table(TTAG_kern));
  std::vector<ConvertedKernPair> expected;
  for (const KernPairSpec& pair : kern.used) {
    auto left = codeOfGlyph.find(pair.left);
    auto right = codeOfGlyph.find(pair.right);
    if (left == codeOfGlyph.end() || right == codeOfGlyph.end()) continue;
    expected.push_back({left->second, right->second, HostKernUnits(pair.value, divisor)});
    // With one subtable FreeType's value is the same pair's.
    if (kern.qualifying == 1) {
      FT_Vector v{};
      FT_Get_Kerning(face.get(), pair.left, pair.right, FT_KERNING_UNSCALED, &v);
      EXPECT_EQ(v.x, pair.value) << pair.left << " " << pair.right;
    }
  }
  if (unknown == 0) {
    EXPECT_EQ(run.kernPairs, expected);
  } else {
    EXPECT_TRUE(IsSubsequence(run.kernPairs, expected));
  }
}

class ConvertedFont : public ::testing::TestWithParam<std::string> {
 protected:
  ScratchDir dir_;
};

TEST_P(ConvertedFont, AgreesWithFreeTypeAndItsTables) {
  const std::string& font = GetParam();
  const FontConversion run = ConvertFontForTest(font, dir_);
  ASSERT_NO_FATAL_FAILURE(CheckRefusal(font, run));
  FreeTypeFace face(font);
  ASSERT_NE(face.get(), nullptr);
  CheckGlyphEntries(face, run);
  CheckLatinCodes(face, run);
  CheckKerning(face, run);
}

INSTANTIATE_TEST_SUITE_P(Debian, ConvertedFont, testing::ValuesIn(InstalledDebianFonts()),
                         [](const testing::TestParamInfo<std::string>& info) { return FontTestName(info.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ConvertedFont);

}  // namespace
}  // namespace vez::test
