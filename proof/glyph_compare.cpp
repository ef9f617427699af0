/*
 * Scores how far a native glyph and its TrueType counterpart cover the same pixels. CompareGlyph
 * scales both outlines to one size, finds a box that holds both, shifts them by the same whole
 * pixels and renders them into pictures of equal size for Agreement. Because they share one frame,
 * a difference in position lowers the score just as a difference in shape does.
 */
#include "proof/glyph_compare.h"

#include <algorithm>

#include "nativefile/glyph_outline.h"

namespace vez {
namespace {

constexpr long kSubpixels = 64;
constexpr long kMarginPixels = 2;

// Integer division rounds toward zero, so negative values are lowered first: -1 becomes -64 / 64 =
// -1, not 0.
long floorPixel(long v) { return (v >= 0 ? v : v - (kSubpixels - 1)) / kSubpixels; }
// Rounds up by mirroring the floor: 65 gives -floorPixel(-65) = 2.
long ceilPixel(long v) { return -floorPixel(-v); }

// An empty box is skipped, since its coordinates are no real extent and would stretch the result.
void unite(PixelBox& into, const PixelBox& b) {
  if (b.empty) return;
  if (into.empty) {
    into = b;
    return;
  }
  into.xMin = std::min(into.xMin, b.xMin);
  into.yMin = std::min(into.yMin, b.yMin);
  into.xMax = std::max(into.xMax, b.xMax);
  into.yMax = std::max(into.yMax, b.yMax);
}

}  // namespace

// Coverages 200, 0 against 100, 50 give 100 / 250 = 0.4.
double Agreement(const Coverage& a, const Coverage& b) {
  unsigned long long both = 0, either = 0;
  for (std::size_t i = 0; i < a.values.size() && i < b.values.size(); ++i) {
    both += std::min(a.values[i], b.values[i]);
    either += std::max(a.values[i], b.values[i]);
  }
  return either == 0 ? 1.0 : static_cast<double>(both) / static_cast<double>(either);
}

double NativeScale(const TrueTypeFace& face, double ppem) { return ppem / face.HostEm(); }
double TrueTypeScale(const TrueTypeFace& face, double ppem) {
  return face.UnitsPerEm() == 0 ? 0 : ppem / face.UnitsPerEm();
}

GlyphComparison CompareGlyph(const Rasterizer& rasterizer, const TrueTypeFace& face, const NativeFont& font,
                             const NativeGlyph& glyph, double ppem) {
  GlyphComparison r;
  PixelOutline native = ToPixels(ResolveGlyphOutline(font, glyph), {NativeScale(face, ppem), 0, 0});
  PixelOutline trueType;
  r.trueTypeGlyph = face.GlyphFor(glyph);
  // Index 0 is the missing-glyph slot of a TrueType font, so it counts as no match and the outline
  // is not asked for.
  r.matched = r.trueTypeGlyph != 0 && face.Outline(r.trueTypeGlyph, {TrueTypeScale(face, ppem), 0, 0}, trueType);
  PixelBox box;
  unite(box, native.Box());
  unite(box, trueType.Box());
  // With no ink on either side the defaults stand: both blank, agreement 1.
  if (box.empty) return r;
  // Whole pixels, so that both are sampled on the grid they were made for.
  const long left = floorPixel(box.xMin) - kMarginPixels, bottom = floorPixel(box.yMin) - kMarginPixels;
  // The margin is added on both sides: xMin -10 and xMax 130 give left -3 and width 3 + 2 + 3 = 8.
  const long width = ceilPixel(box.xMax) + kMarginPixels - left, height = ceilPixel(box.yMax) + kMarginPixels - bottom;
  native.Translate(-left * kSubpixels, -bottom * kSubpixels);
  trueType.Translate(-left * kSubpixels, -bottom * kSubpixels);
  Coverage a = rasterizer.Render(native, static_cast<int>(width), static_cast<int>(height));
  Coverage b = rasterizer.Render(trueType, static_cast<int>(width), static_cast<int>(height));
  r.nativeBlank = a.Blank();
  r.trueTypeBlank = b.Blank();
  r.agreement = Agreement(a, b);
  return r;
}

}  // namespace vez
