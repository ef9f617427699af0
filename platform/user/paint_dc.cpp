/*
 * Hands out device contexts for windows and carries out the drawing half of WM_PAINT. A window's
 * context joins a raster, an origin and a visible region: the raster is shared by a top-level
 * window and its descendants and kept in a map under the top-level handle, while origin and region
 * come from climbing the parent chain. BeginPaint links this to the update regions: it takes and
 * clears the window's region, clips the context to it, asks for erasing and then invalidates the
 * children underneath. EndPaint and ReleaseDC delete the context they are given.
 */
#include "platform/user/paint_dc.h"

#include <map>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "platform/user/window_store.h"

namespace vez {
namespace {

std::map<HWND, std::shared_ptr<Raster>>& Surfaces() {
  static auto* surfaces = new std::map<HWND, std::shared_ptr<Raster>>();  // outlives every window
  return *surfaces;
}

std::shared_ptr<Raster>& ScreenSurface() {
  static std::shared_ptr<Raster> screen;
  return screen;
}

// Where a window's own rectangle lies on its top-level window's surface.
RECT RectOnSurface(const Window& w) {
  // Starts at the window's own corner and adds, level by level, its place in the parent and the
  // parent's client offset. A child at (10, 20) in a top-level window whose client area starts at
  // (4, 23) lands at (14, 43).
  RECT r{0, 0, w.rect.width(), w.rect.height()};
  const Window* cur = &w;
  while (cur->IsChild()) {
    OffsetRect(&r, cur->rect.left, cur->rect.top);
    const Window* parent = FindWindowRecord(cur->parent);
    if (parent == nullptr) break;
    const RECT area = ClientAreaOf(*parent);
    OffsetRect(&r, area.left, area.top);
    cur = parent;
  }
  return r;
}

// The part of the surface a window may paint: its own area (client or
// whole) cut by the client areas of all its ancestors.
Region VisibleOnSurface(const Window& w, bool whole_window) {
  RECT own = RectOnSurface(w);
  if (!whole_window) {
    const RECT area = ClientAreaOf(w);
    own = RECT{own.left + area.left, own.top + area.top, own.left + area.right,
               own.top + area.bottom};
  }
  Region visible(own);
  const Window* cur = &w;
  // Every ancestor cuts the region, not just the nearest. A window that sticks out of its parent
  // stays cut there even where the grandparent has room.
  while (cur->IsChild()) {
    const Window* parent = FindWindowRecord(cur->parent);
    if (parent == nullptr) break;
    const RECT prect = RectOnSurface(*parent);
    const RECT area = ClientAreaOf(*parent);
    visible.Intersect(RECT{prect.left + area.left, prect.top + area.top, prect.left + area.right,
                           prect.top + area.bottom});
    cur = parent;
  }
  return visible;
}

// The origin is the corner of the frame for a whole window and of the client area otherwise, so
// (0, 0) means a different pixel in each kind. Handle 0 draws on a separate screen raster.
HDC MakeDC(HWND hwnd, bool whole_window) {
  if (hwnd == 0) {
    auto& screen = ScreenSurface();
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    if (!screen) screen = std::make_shared<Raster>(w, h, kColorGray);
    if (screen->width() != w || screen->height() != h) screen->Resize(w, h, kColorGray);
    return CreateSurfaceDC(screen, POINT{}, Region(screen->bounds()));
  }
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr) return 0;
  std::shared_ptr<Raster> surface = WindowSurface(hwnd);
  if (!surface) return 0;
  RECT own = RectOnSurface(*w);
  POINT origin{own.left, own.top};
  if (!whole_window) {
    const RECT area = ClientAreaOf(*w);
    origin = POINT{own.left + area.left, own.top + area.top};
  }
  return CreateSurfaceDC(std::move(surface), origin, VisibleOnSurface(*w, whole_window));
}

bool HasFrame(const Window& w) {
  const RECT insets = NonClientInsets(w.style, w.ex_style);
  return insets.left != 0 || insets.top != 0 || insets.right != 0 || insets.bottom != 0;
}

// The parent painted over these children: they paint again after it.
void InvalidateChildrenUnder(const Window& w, const Region& painted) {
  // With WS_CLIPCHILDREN the children are not invalidated after the parent has painted.
  if (w.style & WS_CLIPCHILDREN) return;
  std::vector<HWND> kids = w.children;
  for (HWND kid : kids) {
    Window* k = FindWindowRecord(kid);
    if (k == nullptr || !(k->style & WS_VISIBLE)) continue;
    // Both the region and the child's rectangle are in the parent's client coordinates. Only
    // direct children are marked; theirs follow when each child runs its own BeginPaint.
    if (painted.Touches(k->rect)) InvalidateRect(kid, nullptr, true);
  }
}

}  // namespace

std::shared_ptr<Raster> WindowSurface(HWND hwnd) {
  const HWND top = TopLevelOf(hwnd);
  Window* t = FindWindowRecord(top);
  if (t == nullptr) return nullptr;
  // A rectangle turned inside out gives a size of 0 instead of a negative one.
  const int w = std::max(t->rect.width(), 0);
  const int h = std::max(t->rect.height(), 0);
  auto& slot = Surfaces()[top];
  if (!slot) slot = std::make_shared<Raster>(w, h, kColorWhite);
  // The raster object is kept and resized in place, so contexts that already share it go on
  // drawing into the current surface.
  if (slot->width() != w || slot->height() != h) slot->Resize(w, h, kColorWhite);
  return slot;
}

std::shared_ptr<Raster> ExistingWindowSurface(HWND top_level) {
  auto found = Surfaces().find(top_level);
  return found == Surfaces().end() ? nullptr : found->second;
}

void ForgetWindowSurface(HWND top_level) { Surfaces().erase(top_level); }

HDC GetDC(HWND hwnd) { return MakeDC(hwnd, false); }
HDC GetWindowDC(HWND hwnd) { return MakeDC(hwnd, true); }

int ReleaseDC(HWND, HDC dc) { return DeleteDC(dc) ? 1 : 0; }

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || ps == nullptr) return 0;
  if (HasFrame(*w)) SendMessage(hwnd, WM_NCPAINT, 1, 0);
  // The WM_NCPAINT handler may destroy the window or change its update region, so the record is
  // fetched again before the region is read.
  w = FindWindowRecord(hwnd);
  if (w == nullptr) return 0;
  // Region and erase flag are copied first, since ValidateRect clears both. Clearing them before
  // the drawing starts means that an invalidation made while painting survives and leads to
  // another WM_PAINT.
  const Region update = w->update;
  const bool erase = w->erase_pending;
  ValidateRect(hwnd, nullptr);
  HDC dc = GetDC(hwnd);
  if (dc == 0) return 0;
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  // Joins the update rectangles into one clip region. An empty update leaves the clip empty, so
  // painting without need draws nothing.
  for (const RECT& r : update.rects()) {
    HRGN piece = CreateRectRgnIndirect(&r);
    CombineRgn(clip, clip, piece, RGN_OR);
    DeleteObject(piece);
  }
  SelectClipRgn(dc, clip);
  DeleteObject(clip);
  ps->hdc = dc;
  ps->rcPaint = update.Box();
  // Sent after the clip is set, so only the update region is erased. A nonzero answer means the
  // handler erased it, which makes fErase false.
  ps->fErase = erase ? !SendMessage(hwnd, WM_ERASEBKGND, dc, 0) : false;
  if ((w = FindWindowRecord(hwnd)) != nullptr) InvalidateChildrenUnder(*w, update);
  return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
  if (ps == nullptr) return false;
  return DeleteDC(ps->hdc);
}

void PaintWindowTree(HWND hwnd) { UpdateWindow(hwnd); }

}  // namespace vez
