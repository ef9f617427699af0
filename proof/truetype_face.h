// The TrueType font a native file was converted from, read by FreeType for
// the comparison: which of its glyphs a native entry stands for, and that
// glyph's outline unscaled and unhinted, in pixels.
#pragma once

#include <string>

#include "nativefile/native_font.h"
#include "proof/pixel_outline.h"
#include "proof/rasterizer.h"

namespace vez {

class TrueTypeFace {
 public:
  explicit TrueTypeFace(const Rasterizer& rasterizer) : rasterizer_(rasterizer) {}
  ~TrueTypeFace();
  TrueTypeFace(const TrueTypeFace&) = delete;
  TrueTypeFace& operator=(const TrueTypeFace&) = delete;

  // False with error ("PATH: why") when FreeType cannot read the font.
  bool Open(const std::string& path, std::string& error);

  unsigned UnitsPerEm() const { return unitsPerEm_; }
  // The em in host units, by the import's rule: 1000 for a unitsPerEm
  // divisible by 1000, else 1024 for one divisible by 1024, else 1000.
  double HostEm() const;
  const std::string& FamilyName() const { return family_; }

  // The glyph index of the entry's Unicode value in the font's Unicode
  // character map, else of the entry's name; 0 when neither finds one.
  unsigned GlyphFor(const NativeGlyph& glyph) const;

  // Glyph g's outline in font units through t. False when it cannot be
  // loaded; a glyph without contours gives an empty outline.
  bool Outline(unsigned g, const PixelTransform& t, PixelOutline& out) const;

 private:
  const Rasterizer& rasterizer_;
  void* face_ = nullptr;
  unsigned unitsPerEm_ = 0;
  std::string family_;
};

}  // namespace vez
