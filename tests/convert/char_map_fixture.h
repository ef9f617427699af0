// Fixture fonts for the character mapping, glyph name and subset tests: a
// small font described glyph by glyph, converted by the real conversion
// pass, and the host codes it gave each glyph as readable text.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "convert/import_options.h"
#include "convert/subset_selection.h"
#include "convert/true_type_file.h"
#include "tests/support/sample_font.h"
#include "tests/support/temp_file.h"
#include "truetype/error_state.h"

namespace vez::test {

struct FixtureGlyph {
  std::vector<std::uint16_t> unicodes{};  // values the Unicode subtable maps to it
  std::optional<std::string> name{};      // a post format 2 name; absent: none
  bool empty = false;                     // no outline
  std::uint16_t advanceWidth = 500;
};

// glyphs[0] is glyph 1: glyph 0 (.notdef, a square, unmapped) comes first.
// The post table is format 2 when any glyph has a name (a glyph without one
// gets the reserved index 0xFFFF), else format 3.
inline FontBuilder CharMapFont(const std::vector<FixtureGlyph>& glyphs) {
  SampleFontSpec recipe;
  recipe.glyphs.push_back({.contours = {Square(0, 0, 100)}});
  PostFields post{.formatType = 0x00020000};
  post.glyphNameIndex.push_back(0);  // .notdef
  bool named = false;
  for (const FixtureGlyph& g : glyphs) {
    SampleGlyph sample{.unicodes = g.unicodes, .advanceWidth = g.advanceWidth};
    if (!g.empty) sample.contours = {Square(10, 10, 200)};
    recipe.glyphs.push_back(sample);
    if (g.name) {
      named = true;
      post.glyphNameIndex.push_back(static_cast<std::uint16_t>(258 + post.names.size()));
      post.names.push_back(*g.name);
    } else {
      post.glyphNameIndex.push_back(0xFFFF);
    }
  }
  FontBuilder font = SampleFont(recipe);
  if (named) font.Replace("post", PostTable(post));
  return font;
}

// A format 4 subtable with one segment per mapped code, each through the
// glyph index array (idRangeOffset), plus the closing segment.
inline Bytes CmapFormat4Indexed(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& codeToGlyph) {
  const auto segCount = static_cast<std::uint16_t>(codeToGlyph.size() + 1);
  BeWriter w;
  w.U16(4);                                                      // format
  w.U16(static_cast<std::uint16_t>(16 + 8 * segCount + 2 * codeToGlyph.size()));  // length
  w.U16(0);                                                      // language
  w.U16(static_cast<std::uint16_t>(segCount * 2));              // segCountX2
  w.U16(0).U16(0).U16(0);                                        // search fields (not read)
  for (auto [code, glyph] : codeToGlyph) w.U16(code);            // endCode
  w.U16(0xFFFF);
  w.U16(0);                                                      // reservedPad
  for (auto [code, glyph] : codeToGlyph) w.U16(code);            // startCode
  w.U16(0xFFFF);
  for (std::size_t i = 0; i < codeToGlyph.size(); ++i) w.U16(0);  // idDelta
  w.U16(1);
  // idRangeOffset: from entry i of its array to entry i of glyphIdArray.
  for (std::size_t i = 0; i < codeToGlyph.size(); ++i) w.U16(static_cast<std::uint16_t>(2 * segCount));
  w.U16(0);
  for (auto [code, glyph] : codeToGlyph) w.U16(glyph);           // glyphIdArray
  return w.Take();
}

// Format 6: entryCount glyph indices from firstCode on.
inline Bytes CmapFormat6(std::uint16_t firstCode, const std::vector<std::uint16_t>& glyphs) {
  BeWriter w;
  w.U16(6);                                                      // format
  w.U16(static_cast<std::uint16_t>(10 + 2 * glyphs.size()));    // length
  w.U16(0);                                                      // language
  w.U16(firstCode);
  w.U16(static_cast<std::uint16_t>(glyphs.size()));             // entryCount
  for (std::uint16_t g : glyphs) w.U16(g);
  return w.Take();
}

struct ConvertedFont {
  std::unique_ptr<TempFile> file;
  std::unique_ptr<TTrueTypeFile> font;
  bool converted = false;

  TTrueTypeFile* operator->() const { return font.get(); }

  // The codes of glyph g as "code:UNICODE" entries in code order, "-" when
  // it has none; "x" at the end when it is left out.
  std::string CodesOf(std::uint16_t g) const {
    std::string text;
    for (int k = 1;; ++k) {
      const TCodeSlot slot = font->NthCodeOfGlyph(g, k);
      if (slot.code == 0) break;
      char entry[16];
      std::snprintf(entry, sizeof entry, "%s%u:%04X", text.empty() ? "" : " ", slot.code, slot.unicode);
      text += entry;
    }
    if (text.empty()) text = "-";
    const TBlockNode* node = font->GlyphStore.Find(static_cast<std::int16_t>(g));
    if (node != nullptr && (node->flags & nfExcluded) != 0) text += " x";
    return text;
  }

  std::optional<std::string> NameOf(std::uint16_t g) const {
    const TBlockNode* node = font->GlyphStore.Find(static_cast<std::int16_t>(g));
    return node != nullptr && node->info ? node->info->name : std::nullopt;
  }

  std::optional<std::string> CodeListOf(std::uint16_t g) const {
    const TBlockNode* node = font->GlyphStore.Find(static_cast<std::int16_t>(g));
    return node != nullptr && node->info ? node->info->codes : std::nullopt;
  }
};

// Opens the font and runs the conversion pass with the given options.
inline ConvertedFont Convert(const Bytes& bytes, const TImportOptions& options = {}) {
  ImportOptions = options;
  ConvertedFont result{std::make_unique<TempFile>(bytes), std::make_unique<TTrueTypeFile>()};
  result.font->Open(kNoHandle, result.file->path());
  if (result.font->ErrorCode == 0) result.converted = result.font->ConvertFont();
  return result;
}

// A clean error state and no preselection before and after every test.
class CharMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetGlobalError(kErrNone, "");
    ClearSubsetPreselection();
    ImportOptions = {};
  }
  void TearDown() override {
    ClearSubsetPreselection();
    ImportOptions = {};
  }
};

}  // namespace vez::test
