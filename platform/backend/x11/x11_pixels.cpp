// Window surfaces to the server: the rows that changed since the last
// sync, and whatever part an Expose event asks for.
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/user/paint_dc.h"
#include "platform/backend/x11/x11_state.h"

namespace vez {
namespace {

constexpr int kImageBitmapPad = 32;
constexpr int kBytesPerRasterPixel = 4;

// Made at the first drawing and then shared. One context can serve every window because all are
// created on the same root with the same depth; CloseConnection frees it.
GC GraphicsContextFor(X11Backend::State& s, ::Window xwin) {
  if (s.gc == nullptr) s.gc = XCreateGC(s.display, xwin, 0, nullptr);
  return s.gc;
}

// A colour channel of 0 to 255 into the place of mask.
unsigned long Channel(std::uint32_t value, unsigned long mask) {
  // Without this, the shift would be the full width of the type, which is undefined.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  // Narrow channels lose their low bits and wide ones are filled with zeros. With mask 0xF800, 255
  // becomes 255 >> 3 = 31, and 31 << 11 is 0xF800.
  const unsigned long scaled = bits >= 8 ? value << (bits - 8) : value >> (8 - bits);
  return (scaled << shift) & mask;
}

// The raster word is 0x00RRGGBB. In a 5-6-5 visual 0x00FF8000 becomes 0xF800 | 0x0400 | 0 =
// 0xFC00.
unsigned long ToVisualPixel(const PixelLayout& layout, std::uint32_t p) {
  return Channel((p >> 16) & 0xFF, layout.red_mask) | Channel((p >> 8) & 0xFF, layout.green_mask) |
         Channel(p & 0xFF, layout.blue_mask);
}

// Sends area (window coordinates, inside the raster) of pixels to xwin.
void PutArea(X11Backend::State& s, ::Window xwin, Raster& pixels, const RECT& area) {
  const int width = area.width(), height = area.height();
  if (width <= 0 || height <= 0) return;
  GC gc = GraphicsContextFor(s, xwin);
  if (s.layout.same_as_raster) {
    // The image borrows the raster's memory without copying. It spans the whole raster, so area
    // gives both source and target position, and it counts on rows lying back to back, width * 4
    // bytes apart.
    XImage* image = XCreateImage(s.display, s.visual, static_cast<unsigned>(s.depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(pixels.row(0)),
                                 static_cast<unsigned>(pixels.width()),
                                 static_cast<unsigned>(pixels.height()), kImageBitmapPad,
                                 pixels.width() * kBytesPerRasterPixel);
    if (image == nullptr) return;
    // Our words are in the machine's order; Xlib swaps them when the server's differs.
    image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    XPutImage(s.display, xwin, gc, image, area.left, area.top, area.left, area.top,
              static_cast<unsigned>(width), static_cast<unsigned>(height));
    image->data = nullptr;  // the raster's, not Xlib's to free
    XDestroyImage(image);
    return;
  }
  // Here only the area is converted, so the source position is 0, 0. The last argument of 0 lets
  // Xlib work out the row length, which is why the memory is allocated after the image exists.
  XImage* image = XCreateImage(s.display, s.visual, static_cast<unsigned>(s.depth), ZPixmap, 0,
                               nullptr, static_cast<unsigned>(width),
                               static_cast<unsigned>(height), kImageBitmapPad, 0);
  if (image == nullptr) return;
  image->data = static_cast<char*>(
      std::malloc(static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height)));
  if (image->data == nullptr) {
    XDestroyImage(image);
    return;
  }
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = pixels.row(area.top + y) + area.left;
    // XPutPixel follows the image's own pixel size and byte order, so no order is set here as
    // above.
    for (int x = 0; x < width; ++x) XPutPixel(image, x, y, ToVisualPixel(s.layout, row[x]));
  }
  XPutImage(s.display, xwin, gc, image, 0, 0, area.left, area.top, static_cast<unsigned>(width),
            static_cast<unsigned>(height));
  XDestroyImage(image);  // frees the malloc'd data too
}

// Both rasters must have the same size and area must lie inside them; nothing is checked here.
void CopyArea(const Raster& from, Raster& to, const RECT& area) {
  for (int y = area.top; y < area.bottom; ++y) {
    std::copy(from.row(y) + area.left, from.row(y) + area.right, to.row(y) + area.left);
  }
}

// The columns where two rows differ, as [first, last); empty when equal.
std::pair<int, int> ChangedColumns(const std::uint32_t* a, const std::uint32_t* b, int width) {
  // Past this test at least one column differs, so both loops below stop at a difference. With
  // changes in columns 2 and 5 the result is {2, 6}.
  if (std::memcmp(a, b, static_cast<std::size_t>(width) * sizeof(std::uint32_t)) == 0) return {0, 0};
  int first = 0;
  while (first < width && a[first] == b[first]) ++first;
  int last = width;
  while (last > first && a[last - 1] == b[last - 1]) --last;
  return {first, last};
}

// Sends the changed rows in bands of consecutive changed rows, each band
// as wide as its changes.
void SyncWindow(X11Backend::State& s, X11Window& w, const Raster& surface) {
  // An emptied shown raster also lands here: resizing, hiding and mapping reset it to have the
  // whole window sent again.
  if (w.shown.width() != surface.width() || w.shown.height() != surface.height()) {
    w.shown = surface;
    PutArea(s, w.xwin, w.shown, w.shown.bounds());
    return;
  }
  const int width = surface.width();
  RECT band{0, 0, 0, 0};
  // The copy in shown is brought up to date first and sent from there, so it keeps matching what
  // the server was given. An empty band means none is open.
  auto flush_band = [&] {
    if (band.bottom <= band.top) return;
    CopyArea(surface, w.shown, band);
    PutArea(s, w.xwin, w.shown, band);
    band = RECT{0, 0, 0, 0};
  };
  for (int y = 0; y < surface.height(); ++y) {
    const auto [first, last] = ChangedColumns(surface.row(y), w.shown.row(y), width);
    if (first == last) {
      flush_band();
      continue;
    }
    if (band.bottom <= band.top) {
      band = RECT{first, y, last, y + 1};
    } else {
      // The band grows to cover both rows. Row 3 changed in [2, 6) and row 4 in [10, 12) make {2,
      // 3, 12, 5}, with the unchanged columns between them sent as well.
      band.left = std::min<int>(band.left, first);
      band.right = std::max<int>(band.right, last);
      band.bottom = y + 1;
    }
  }
  // A band that reaches the last row has no unchanged row after it to close it.
  flush_band();
}

}  // namespace

void SyncPixels(X11Backend::State& s) {
  if (!ConnectionAlive(s)) return;
  // Stamped even when no window turns out to need sending.
  s.last_sync = std::chrono::steady_clock::now();
  for (auto& [hwnd, w] : s.windows) {
    // The server keeps no pixels for an unmapped window, so anything sent now would be lost while
    // shown recorded it as delivered.
    if (!w.viewable) continue;
    std::shared_ptr<Raster> surface = ExistingWindowSurface(hwnd);
    if (!surface || surface->empty()) continue;
    SyncWindow(s, w, *surface);
  }
}

// Sends without comparing, because the server has lost pixels that shown still lists as present;
// SyncPixels would find no difference and leave the hole.
void RepaintFromSurface(X11Backend::State& s, HWND hwnd, const RECT& area) {
  X11Window* w = FindShown(s, hwnd);
  if (w == nullptr || !ConnectionAlive(s)) return;
  std::shared_ptr<Raster> surface = ExistingWindowSurface(hwnd);
  if (!surface || surface->empty()) return;
  if (w->shown.width() != surface->width() || w->shown.height() != surface->height()) {
    w->shown = *surface;
    PutArea(s, w->xwin, w->shown, w->shown.bounds());
    return;
  }
  RECT cut;
  const RECT bounds = surface->bounds();
  // The exposed area may reach past the raster, and CopyArea would then run off the rows. On a
  // raster 100 wide and 50 high, {90, 0, 120, 10} is cut to {90, 0, 100, 10}.
  if (!IntersectRect(&cut, &area, &bounds)) return;
  // Takes the surface's present pixels, so changes since the last sync go out now and the next
  // sync finds them equal.
  CopyArea(*surface, w->shown, cut);
  PutArea(s, w->xwin, w->shown, cut);
}

}  // namespace vez
