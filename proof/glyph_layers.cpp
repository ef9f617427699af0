/*
 * Renders a native glyph and its TrueType counterpart as two coverage pictures of the same area,
 * then stacks them on a canvas. Both pictures share size and origin, which lets PaintLayers
 * compare them value by value. The painting order matters: TrueType, native, then the differences
 * on top.
 */
#include "proof/glyph_layers.h"

#include <cstdlib>

#include "nativefile/glyph_outline.h"
#include "proof/proof_style.h"

namespace vez {

namespace style = proof_style;

// The origin is converted to y up: top 10, height 100 and baseline 80 give y0 = 30, the rows below
// the baseline.
GlyphLayers RenderLayers(const Rasterizer& rasterizer, const NativeFont& font, const NativeGlyph& glyph,
                         double nativeScale, const TrueTypeFace* face, unsigned trueTypeGlyph,
                         double trueTypeScale, const GlyphArea& area) {
  // The area's own pixels, y up from its bottom edge.
  const double x0 = area.originX - area.left, y0 = area.top + area.height - area.baseline;
  GlyphLayers layers;
  layers.native = rasterizer.Render(ToPixels(ResolveGlyphOutline(font, glyph), {nativeScale, x0, y0}),
                                    area.width, area.height);
  PixelOutline trueType;
  // face may be null; the tests run left to right, so it is not used then.
  layers.hasTrueType = face != nullptr && trueTypeGlyph != 0 &&
                       face->Outline(trueTypeGlyph, {trueTypeScale, x0, y0}, trueType);
  layers.trueType = rasterizer.Render(trueType, area.width, area.height);
  return layers;
}

void PaintLayers(Canvas& canvas, const GlyphLayers& layers, const GlyphArea& area, double nativeOpacity) {
  if (!layers.hasTrueType) {
    canvas.Blend(layers.native, area.left, area.top, style::kNative);
    return;
  }
  canvas.Blend(layers.trueType, area.left, area.top, style::kTrueType);
  canvas.Blend(layers.native, area.left, area.top, style::kNative, nativeOpacity);
  Coverage differ = layers.native;
  for (std::size_t i = 0; i < differ.values.size(); ++i) {
    unsigned d = static_cast<unsigned>(std::abs(layers.native.values[i] - layers.trueType.values[i]));
    // The difference itself serves as coverage, so stronger disagreement shows more strongly;
    // values below the threshold become 0, which Blend skips.
    differ.values[i] = static_cast<std::uint8_t>(d >= style::kDifferThreshold ? d : 0);
  }
  canvas.Blend(differ, area.left, area.top, style::kDiffer);
}

}  // namespace vez
