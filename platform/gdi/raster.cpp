/*
 * Keeps a pixel buffer in step with its width and height. The pixel and fill methods clip to the
 * bounds first, because row() does no checking of its own.
 */
#include "platform/gdi/raster.h"

#include <algorithm>

namespace vez {

Raster::Raster(int width, int height, COLORREF fill) { Resize(width, height, fill); }

void Raster::Resize(int width, int height, COLORREF fill) {
  // A negative size becomes 0; cast to size_t it would ask for a huge buffer.
  width = std::max(width, 0);
  height = std::max(height, 0);
  std::vector<std::uint32_t> next(static_cast<std::size_t>(width) * height, ToPixel(fill));
  const int keep_w = std::min(width, width_);
  const int keep_h = std::min(height, height_);
  for (int y = 0; y < keep_h; ++y) {
    // row(y) steps by the old width_ and the target by the new one, so the members may change only
    // after this loop.
    std::copy_n(row(y), keep_w, next.data() + static_cast<std::size_t>(y) * width);
  }
  pixels_ = std::move(next);
  width_ = width;
  height_ = height;
}

COLORREF Raster::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kColorBlack;
  return ToColor(row(y)[x]);
}

void Raster::SetPixel(int x, int y, COLORREF color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  row(y)[x] = ToPixel(color);
}

void Raster::FillRect(const RECT& r, COLORREF color) {
  RECT clipped;
  const RECT all = bounds();
  if (!IntersectRect(&clipped, &r, &all)) return;
  const std::uint32_t p = ToPixel(color);
  for (int y = clipped.top; y < clipped.bottom; ++y) {
    std::fill(row(y) + clipped.left, row(y) + clipped.right, p);
  }
}

}  // namespace vez
