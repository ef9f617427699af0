// A 32-bit picture in memory: what every device context finally paints
// into. Pixels are 0xAARRGGBB, rows top-down, alpha always 0xFF.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/geometry.h"

namespace vez {

class Raster {
 public:
  Raster() = default;
  Raster(int width, int height, COLORREF fill = kColorBlack);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  RECT bounds() const { return RECT{0, 0, width_, height_}; }

  // Resizes, keeping the overlapping top-left part; new pixels get fill.
  void Resize(int width, int height, COLORREF fill = kColorBlack);

  // Outside the raster: GetPixel gives black, SetPixel does nothing.
  COLORREF GetPixel(int x, int y) const;
  void SetPixel(int x, int y, COLORREF color);
  void FillRect(const RECT& r, COLORREF color);

  std::uint32_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const std::uint32_t* row(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }

  static std::uint32_t ToPixel(COLORREF c) {
    return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(c)) << 8) | static_cast<std::uint32_t>(GetBValue(c));
  }
  static COLORREF ToColor(std::uint32_t p) {
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace vez
