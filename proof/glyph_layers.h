// One glyph drawn into a rectangle of a proof picture: the native entry's
// outline and, when a TrueType font is given, FreeType's glyph beneath it,
// with the pixels where the two disagree painted over both.
#pragma once

#include "nativefile/native_font.h"
#include "proof/canvas.h"
#include "proof/truetype_face.h"

namespace vez {

struct GlyphArea {
  int left = 0, top = 0, width = 0, height = 0;  // in the canvas, y down
  int originX = 0, baseline = 0;                 // the glyph's origin, in the canvas
};

struct GlyphLayers {
  Coverage native;
  Coverage trueType;  // blank without a TrueType glyph
  bool hasTrueType = false;
};

// nativeScale and trueTypeScale: pixels per host unit and per font unit.
GlyphLayers RenderLayers(const Rasterizer& rasterizer, const NativeFont& font, const NativeGlyph& glyph,
                         double nativeScale, const TrueTypeFace* face, unsigned trueTypeGlyph,
                         double trueTypeScale, const GlyphArea& area);

// nativeOpacity applies when there is a TrueType layer beneath; alone the
// native glyph is drawn solid.
void PaintLayers(Canvas& canvas, const GlyphLayers& layers, const GlyphArea& area,
                 double nativeOpacity);

}  // namespace vez
