// Pixel writes of one device context, always through its clip. Internal
// to platform/gdi.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/gdi/gdi_object_table.h"

namespace vez {

// Ternary raster operation on packed 24-bit colours: bit (p s d) of the
// code's index byte says which combinations give a set bit.
inline std::uint32_t ApplyRop3(std::uint8_t rop, std::uint32_t p, std::uint32_t s,
                               std::uint32_t d) {
  switch (rop) {
    case 0xCC: return s;
    case 0xF0: return p;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x55: return ~d;
    case 0x33: return ~s;
    default: break;
  }
  std::uint32_t out = 0;
  for (int i = 0; i < 8; ++i) {
    if (((rop >> i) & 1) == 0) continue;
    out |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return out;
}

class SurfaceWriter {
 public:
  explicit SurfaceWriter(DcObject& dc) : dc_(dc), clip_(EffectiveClip(dc)) {}

  Raster& surface() { return *dc_.surface; }
  POINT origin() const { return dc_.origin; }
  const Region& clip() const { return clip_; }

  // Calls f(row pointer, y, x0, x1) for every visible run of the rectangle
  // (given in DC coordinates); x and y are surface coordinates.
  template <typename F>
  void ForEachRun(const RECT& logical, F&& f) {
    RECT dev = logical;
    OffsetRect(&dev, dc_.origin.x, dc_.origin.y);
    RECT cut;
    for (const RECT& c : clip_.rects()) {
      if (!IntersectRect(&cut, &c, &dev)) continue;
      for (int y = cut.top; y < cut.bottom; ++y) f(surface().row(y), y, cut.left, cut.right);
    }
  }

  void Fill(const RECT& logical, COLORREF color) {
    const std::uint32_t p = Raster::ToPixel(color);
    ForEachRun(logical, [p](std::uint32_t* row, int, int x0, int x1) {
      std::fill(row + x0, row + x1, p);
    });
  }

  void Invert(const RECT& logical) {
    ForEachRun(logical, [](std::uint32_t* row, int, int x0, int x1) {
      for (int x = x0; x < x1; ++x) row[x] ^= 0x00FFFFFF;
    });
  }

  void Pixel(int x, int y, COLORREF color) { Fill(RECT{x, y, x + 1, y + 1}, color); }

  bool Visible(int x, int y) const {
    return clip_.Contains(POINT{x + dc_.origin.x, y + dc_.origin.y});
  }

 private:
  DcObject& dc_;
  const Region& clip_;
};

}  // namespace vez
