/*
 * Paints outlines, coverage pictures, rectangles and text onto one raster. Fill has the rasterizer
 * turn an outline into coverage and hands that to Blend; Blend and Text both end in blendPixel,
 * which clips to the picture and mixes a single pixel. Fill is also the place where y-up outline
 * coordinates become y-down rows. The rasterizer is kept by reference, so it must outlive the
 * canvas.
 */
#include "proof/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/font_engine.h"
#include "platform/gdi/png_file.h"
#include "platform/kernel/code_page.h"

namespace vez {
namespace {

// Outline coordinates count 64 units to the pixel.
constexpr long kSubpixels = 64;
const char kLabelFace[] = "MS Sans Serif";  // the window layer's sans serif

const FontInstance* labelFont(int size, bool bold) {
  LOGFONT lf;
  // A negative height asks for the em height rather than the cell height.
  lf.lfHeight = -size;
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  std::strncpy(lf.lfFaceName, kLabelFace, sizeof lf.lfFaceName - 1);
  return FontEngine::Get().Resolve(lf);
}

}  // namespace

Canvas::Canvas(const Rasterizer& rasterizer, int width, int height, COLORREF background)
    : rasterizer_(rasterizer), raster_(width, height, background) {}

void Canvas::blendPixel(int x, int y, COLORREF color, unsigned alpha) {
  if (x < 0 || y < 0 || x >= width() || y >= height() || alpha == 0) return;
  std::uint32_t& p = raster_.row(y)[x];
  // Adding 127 rounds to the nearest value: 100 over 200 at alpha 128 gives (25400 + 12800 + 127)
  // / 255 = 150.
  auto mix = [alpha](unsigned under, unsigned over) { return (under * (255 - alpha) + over * alpha + 127) / 255; };
  unsigned r = mix((p >> 16) & 0xFF, GetRValue(color));
  unsigned g = mix((p >> 8) & 0xFF, GetGValue(color));
  unsigned b = mix(p & 0xFF, GetBValue(color));
  // Raster pixels hold red in the high colour byte, unlike COLORREF, and are written fully opaque.
  p = 0xFF000000u | r << 16 | g << 8 | b;
}

void Canvas::Blend(const Coverage& c, int left, int top, COLORREF color, double opacity) {
  // Opacity becomes 0 to 255 once for the whole picture: 0.35 gives 89, so full coverage is
  // blended with alpha 89.
  const unsigned scale = static_cast<unsigned>(std::lround(std::clamp(opacity, 0.0, 1.0) * 255));
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      unsigned v = c.at(x, y);
      if (v != 0) blendPixel(left + x, top + y, color, (v * scale + 127) / 255);
    }
  }
}

void Canvas::Fill(const PixelOutline& outline, COLORREF color, double opacity) {
  PixelBox box = outline.Box();
  if (box.empty) return;
  // Only the part inside the picture is rendered.
  long left = std::max(0L, box.xMin / kSubpixels - 1), bottom = std::max(0L, box.yMin / kSubpixels - 1);
  // The division drops the fraction, so one of the two extra pixels covers the partly filled edge
  // and the other is spare: xMax 130 gives 2 + 2 = 4.
  long right = std::min<long>(width(), box.xMax / kSubpixels + 2);
  long top = std::min<long>(height(), box.yMax / kSubpixels + 2);
  if (right <= left || top <= bottom) return;
  PixelOutline moved = outline;
  // A shift by whole pixels leaves the antialiasing as it would be in the full picture.
  moved.Translate(-left * kSubpixels, -bottom * kSubpixels);
  Coverage c = rasterizer_.Render(moved, static_cast<int>(right - left), static_cast<int>(top - bottom));
  // top counts rows from the bottom edge: in a picture 100 high, top 30 lands on row 70.
  Blend(c, static_cast<int>(left), height() - static_cast<int>(top), color, opacity);
}

void Canvas::FillRect(int left, int top, int right, int bottom, COLORREF color) {
  raster_.FillRect(RECT{left, top, right, bottom}, color);
}

// Stops before the first character whose advance would pass maxX; a negative maxX means the
// picture's right edge. Without a font nothing is drawn and the result is 0.
int Canvas::Text(int x, int baseline, const std::string& text, COLORREF color, int size, int maxX, bool bold) {
  const FontInstance* font = labelFont(size, bold);
  if (font == nullptr) return 0;
  if (maxX < 0) maxX = width();
  const int start = x;
  // Read as unsigned, since codes above 127 would be negative in a signed char.
  for (unsigned char ch : text) {
    const RenderedGlyph& g = font->Glyph(Win1251ToUnicode(ch));
    if (x + g.advance > maxX) break;
    for (int row = 0; row < g.height; ++row) {
      for (int col = 0; col < g.width; ++col) {
        blendPixel(x + g.left + col, baseline - g.top + row, color, g.coverage[static_cast<std::size_t>(row) * g.width + col]);
      }
    }
    x += g.advance;
  }
  return x - start;
}

// Measures the whole text without a limit, so Text can return less for the same string.
int Canvas::TextWidth(const std::string& text, int size, bool bold) {
  const FontInstance* font = labelFont(size, bold);
  if (font == nullptr) return 0;
  int w = 0;
  for (unsigned char ch : text) w += font->Advance(Win1251ToUnicode(ch));
  return w;
}

bool Canvas::Save(const std::string& path) const { return SavePng(raster_, path); }

}  // namespace vez
