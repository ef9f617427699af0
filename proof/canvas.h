// The picture a proof sheet is painted on: a raster of the window layer's
// kind, filled with outlines and coverage in colours with an opacity, and
// labelled with the window layer's text faces. Outlines come in pixels with
// y up from the picture's bottom edge; text and rectangles in pixels with y
// down from its top edge, as on a screen.
#pragma once

#include <string>

#include "platform/gdi/raster.h"
#include "proof/pixel_outline.h"
#include "proof/rasterizer.h"

namespace vez {

class Canvas {
 public:
  Canvas(const Rasterizer& rasterizer, int width, int height, COLORREF background);

  int width() const { return raster_.width(); }
  int height() const { return raster_.height(); }
  const Raster& raster() const { return raster_; }

  void Fill(const PixelOutline& outline, COLORREF color, double opacity = 1);
  // A coverage picture whose top-left pixel lands at (left, top).
  void Blend(const Coverage& coverage, int left, int top, COLORREF color, double opacity = 1);
  void FillRect(int left, int top, int right, int bottom, COLORREF color);

  // 8-bit Windows characters from the baseline at (x, baseline), clipped at
  // maxX; the pixel height of the face's em is size. Returns the width drawn.
  int Text(int x, int baseline, const std::string& text, COLORREF color, int size, int maxX = -1,
           bool bold = false);
  static int TextWidth(const std::string& text, int size, bool bold = false);

  bool Save(const std::string& path) const;

 private:
  void blendPixel(int x, int y, COLORREF color, unsigned alpha);
  const Rasterizer& rasterizer_;
  Raster raster_;
};

}  // namespace vez
