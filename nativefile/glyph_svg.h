// One glyph entry of a native font file as an SVG document a browser shows:
// the outline as one path (components resolved, as ResolveGlyphOutline
// places them), with the baseline, the origin and the advance width as thin
// guides. The path keeps the file's coordinates (host units, y up) inside a
// group that turns y down.
#pragma once

#include <string>

#include "nativefile/glyph_outline.h"
#include "nativefile/native_font.h"

namespace vez {

std::string GlyphSvg(const NativeFont& font, const NativeGlyph& glyph);

// The outline alone as SVG path data ("M0 0 L100 0 L0 100 Z"), y up.
std::string SvgPathData(const GlyphOutline& outline);

}  // namespace vez
