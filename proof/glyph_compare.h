// A native glyph entry against the TrueType glyph it stands for, by pixels:
// both rendered by the same rasterizer at the same size onto one picture
// that holds both, the native outline placed as a host places it (side
// bearing shift, component references resolved by code), FreeType's
// unscaled outline as FreeType places it.
#pragma once

#include "nativefile/native_font.h"
#include "proof/rasterizer.h"
#include "proof/truetype_face.h"

namespace vez {

struct GlyphComparison {
  bool matched = false;        // the font has a glyph for the entry
  unsigned trueTypeGlyph = 0;  // its index
  bool nativeBlank = true, trueTypeBlank = true;
  // Intersection over union of the two coverages (1 when both are blank).
  double agreement = 1;
  bool BlankMismatch() const { return nativeBlank != trueTypeBlank; }
};

// Sum of the smaller over sum of the larger coverage, pixel by pixel; 1 for
// two blank pictures. Both must have the same size.
double Agreement(const Coverage& a, const Coverage& b);

// Pixels per unit of each side at ppem pixels per em.
double NativeScale(const TrueTypeFace& face, double ppem);
double TrueTypeScale(const TrueTypeFace& face, double ppem);

GlyphComparison CompareGlyph(const Rasterizer& rasterizer, const TrueTypeFace& face, const NativeFont& font,
                             const NativeGlyph& glyph, double ppem);

}  // namespace vez
