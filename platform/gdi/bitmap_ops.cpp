// Bitmaps and the block transfers between device contexts.
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object_table.h"
#include "platform/gdi/surface_writer.h"

namespace vez {
namespace {

DcObject* Dc(HDC h) { return GdiObjectTable::Get().As<DcObject>(h); }

constexpr int kMaxBitmapSide = 16384;

// Source pixels, copied first so a transfer within one surface is safe.
struct SourceBlock {
  int w = 0, h = 0;
  std::vector<std::uint32_t> pixels;
  // Row-major lookup without a bounds check: x must lie in [0, w) and y in [0, h).
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * w + x]; }
};

SourceBlock CopySource(DcObject& src, int sx, int sy, int w, int h) {
  SourceBlock b{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h)};
  const Raster& r = *src.surface;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // sx and sy are DC coordinates, so the source DC's origin is added to reach its surface.
      b.pixels[static_cast<std::size_t>(y) * w + x] =
          Raster::ToPixel(r.GetPixel(sx + x + src.origin.x, sy + y + src.origin.y));
    }
  }
  return b;
}

// A rop code is a truth table whose bit number is pattern*4 + source*2 + destination. Bits 2, 3,
// 6, 7 (source set) are compared with bits 0, 1, 4, 5 (source clear), and any difference means the
// source matters. For 0xCC that is 0x33 against 0, so true; for 0xF0 it is 0x30 against 0x30, so
// false.
bool UsesSource(std::uint8_t rop) { return ((rop >> 2) & 0x33) != (rop & 0x33); }

std::uint32_t BrushPixel(const DcObject& dc) {
  auto* b = GdiObjectTable::Get().As<BrushObject>(dc.attrs.brush);
  // White stands in when there is no usable brush, as in PatBlt.
  if (b == nullptr || b->brush.hollow) return 0xFFFFFF;
  return Raster::ToPixel(b->brush.lbColor) & 0xFFFFFF;
}

// Destination (dx, dy) takes source pixel (map_x(dx), map_y(dy)).
template <typename MapX, typename MapY>
void Transfer(DcObject& dest, const RECT& target, const SourceBlock& src, DWORD rop, MapX map_x,
              MapY map_y) {
  const std::uint8_t code = static_cast<std::uint8_t>(rop >> 16);
  const std::uint32_t pattern = BrushPixel(dest);
  const POINT o = dest.origin;
  SurfaceWriter(dest).ForEachRun(target, [&](std::uint32_t* row, int y, int x0, int x1) {
    // Runs arrive in surface coordinates; taking off the origin and the target's corner gives the
    // offset within the target that the maps expect.
    const int sy = map_y(y - o.y - target.top);
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t s = src.w > 0 ? src.at(map_x(x - o.x - target.left), sy) : 0;
      // The raster operation concerns only the 24 colour bits; the top byte is forced to 0xFF.
      row[x] = 0xFF000000u | (ApplyRop3(code, pattern, s & 0xFFFFFF, row[x] & 0xFFFFFF) & 0xFFFFFF);
    }
  });
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC /*like*/, int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide) return 0;
  GetStockObject(WHITE_BRUSH);
  return GdiObjectTable::Get().Add(BitmapObject{std::make_shared<Raster>(width, height)});
}

HBITMAP CreateBitmapFromRaster(const Raster& pixels) {
  if (pixels.empty() || pixels.width() > kMaxBitmapSide || pixels.height() > kMaxBitmapSide) {
    return 0;
  }
  GetStockObject(WHITE_BRUSH);
  return GdiObjectTable::Get().Add(BitmapObject{std::make_shared<Raster>(pixels)});
}

std::shared_ptr<Raster> BitmapPixels(HBITMAP bmp) {
  auto* b = GdiObjectTable::Get().As<BitmapObject>(bmp);
  return b == nullptr ? nullptr : b->pixels;
}

bool BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  DcObject* d = Dc(dest);
  const std::uint8_t code = static_cast<std::uint8_t>(rop >> 16);
  if (d == nullptr || w < 0 || h < 0) return false;
  // This comes before the source lookup, so a rop that ignores the source works without a valid
  // src.
  if (!UsesSource(code)) return PatBlt(dest, x, y, w, h, rop);
  DcObject* s = Dc(src);
  if (s == nullptr) return false;
  if (w == 0 || h == 0) return true;
  // Only the part that can land on the destination surface is copied.
  RECT target{x, y, x + w, y + h};
  RECT surface = d->surface->bounds();
  OffsetRect(&surface, -d->origin.x, -d->origin.y);
  RECT cut;
  if (!IntersectRect(&cut, &target, &surface)) return true;
  // The source start moves by as much as the cut took off: with x = -5 and the cut starting at 0,
  // copying begins at sx + 5.
  const SourceBlock block =
      CopySource(*s, sx + cut.left - x, sy + cut.top - y, cut.width(), cut.height());
  Transfer(*d, cut, block, rop, [](int i) { return i; }, [](int i) { return i; });
  return true;
}

bool StretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                DWORD rop) {
  if (w == sw && h == sh) return BitBlt(dest, x, y, w, h, src, sx, sy, rop);
  DcObject* d = Dc(dest);
  DcObject* s = Dc(src);
  if (d == nullptr || s == nullptr || w < 0 || h < 0 || sw <= 0 || sh <= 0) return false;
  if (w == 0 || h == 0) return true;
  // The whole source rectangle is copied, not just a visible part, so its size has to be bounded.
  if (sw > kMaxBitmapSide || sh > kMaxBitmapSide) return false;
  const SourceBlock block = CopySource(*s, sx, sy, sw, sh);
  const long long fw = w, fh = h;
  // Each offset is scaled down to a source index: from sw = 2 to w = 4, offsets 0 to 3 read
  // columns 0, 0, 1, 1. Since i < w, the index stays below sw, and the 64-bit product cannot
  // overflow.
  Transfer(
      *d, RECT{x, y, x + w, y + h}, block, rop,
      [&](int i) { return static_cast<int>(i * static_cast<long long>(sw) / fw); },
      [&](int i) { return static_cast<int>(i * static_cast<long long>(sh) / fh); });
  return true;
}

}  // namespace vez
