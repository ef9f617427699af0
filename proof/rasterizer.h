// Anti-aliased rasterizing for the proof sheets, by FreeType's outline
// renderer (the same one for a native glyph, a TrueType glyph and the
// marks), and strokes of outlines by FreeType's stroker.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "proof/pixel_outline.h"

namespace vez {

// Coverage 0 (none) to 255 (full) per pixel, rows top-down.
struct Coverage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> values;
  std::uint8_t at(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
  bool Blank() const;
};

class Rasterizer {
 public:
  Rasterizer();
  ~Rasterizer();
  Rasterizer(const Rasterizer&) = delete;
  Rasterizer& operator=(const Rasterizer&) = delete;

  // False when FreeType could not be started; then every picture is blank.
  bool ok() const { return library_ != nullptr; }

  // A width x height picture whose bottom-left corner is the outline's
  // (0, 0); what lies outside is cut off. Non-zero winding fills.
  Coverage Render(const PixelOutline& outline, int width, int height) const;

  // The band of the given width (pixels) along every contour, round joins.
  PixelOutline Stroke(const PixelOutline& outline, double width) const;

  // FreeType's library handle, for the TrueType reader.
  void* library() const { return library_; }

 private:
  void* library_ = nullptr;
};

}  // namespace vez
