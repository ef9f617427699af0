// The proof pictures of a native font file: a sheet of all its glyph
// entries in a grid, each cell labelled with its code, Unicode value and
// name, under a header with the font's name and counts; or one glyph large
// with its points, control points, handles and advance width. Against a
// TrueType font each glyph also shows FreeType's rendering beneath, the
// disagreeing pixels and an agreement figure, and the sheet lists the
// worst glyphs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "nativefile/native_font.h"
#include "proof/glyph_compare.h"
#include "proof/rasterizer.h"
#include "proof/truetype_face.h"

namespace vez {

struct ProofOptions {
  std::string fileName;              // the native file's name, for the header
  double size = 64;                  // pixels per em
  int columns = 16;
  const TrueTypeFace* against = nullptr;
  std::string againstName;           // the TrueType file's name
};

struct ComparedEntry {
  const NativeGlyph* glyph = nullptr;
  GlyphComparison comparison;
  bool Fails() const;  // no TrueType glyph, blank on one side only, or below the bound
};

// The entries sorted by agreement, worst first (empty without a font).
struct ProofReport {
  std::vector<ComparedEntry> compared;
  std::vector<std::string> lines;  // what the tool prints
};

// How many of the worst glyphs the sheet and the report list.
constexpr std::size_t kWorstListed = 10;
// An em in host units when no TrueType font tells.
constexpr double kDefaultHostEm = 1000;

bool DrawProofSheet(const Rasterizer& rasterizer, const NativeFont& font, const ProofOptions& options,
                    const std::string& outPath, ProofReport& report, std::string& error);

bool DrawGlyphView(const Rasterizer& rasterizer, const NativeFont& font, const NativeGlyph& glyph,
                   const ProofOptions& options, const std::string& outPath, ProofReport& report,
                   std::string& error);

// Host units above and below the baseline that the pictures make room for:
// the font's ascender and descender, else its font box, else 0.8 and 0.2 em;
// with allGlyphs, also what the font's glyphs reach (up to 1.1 and 0.4 em).
struct VerticalRoom {
  double above = 0, below = 0;
};
VerticalRoom VerticalRoomOf(const NativeFont& font, double hostEm, bool allGlyphs);
double HostEmOf(const ProofOptions& options);

// "65 U+0041 A" (the Unicode value and name where the entry has them).
std::string EntryLabel(const NativeGlyph& glyph);

}  // namespace vez
