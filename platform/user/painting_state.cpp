// Update regions: which windows want WM_PAINT. BeginPaint and the drawing
// belong to the drawing side (paint_*.cpp); this keeps the bookkeeping.
#include <set>

#include "platform/user/user.h"
#include "platform/user/window_store.h"

namespace vez {
namespace {

// Holds the handles whose update region is not empty, so that the search for a window to paint can
// stop at once when there are none.
std::set<HWND>& dirty() {
  static std::set<HWND> s;
  return s;
}

RECT ClientBounds(const Window& w) {
  RECT area = ClientAreaOf(w);
  return RECT{0, 0, area.width(), area.height()};
}

// Everything is cut to the client area, and a null rect means all of it. The erase flag is only
// ever raised here, so an earlier request survives a later call without erase.
void AddToUpdate(Window& w, const RECT* rect, bool erase) {
  RECT bounds = ClientBounds(w);
  RECT r = bounds;
  if (rect && !IntersectRect(&r, rect, &bounds)) return;
  if (IsRectEmpty(&r)) return;
  w.update.Unite(r);
  if (erase) w.erase_pending = true;
  NoteUpdateRegionChanged(w);
}

void InvalidateTree(Window& w) {
  AddToUpdate(w, nullptr, true);
  // Children are walked through a copy and looked up by handle, because the display notification
  // may run code that changes the list.
  std::vector<HWND> kids = w.children;
  for (HWND kid : kids) {
    if (Window* k = FindWindowRecord(kid)) InvalidateTree(*k);
  }
}

bool MatchesFilter(HWND filter, HWND hwnd) {
  return filter == 0 || filter == hwnd || IsChild(filter, hwnd);
}

}  // namespace

// Has to follow each change of w.update, or the set and the region disagree. The display is told
// only when a window enters the set; more invalidation of a window that is already waiting causes
// no second notice.
void NoteUpdateRegionChanged(const Window& w) {
  if (w.update.IsEmpty()) {
    dirty().erase(w.handle);
    return;
  }
  if (!dirty().insert(w.handle).second) return;
  HWND top = TopLevelOf(w.handle);
  if (Window* t = FindWindowRecord(top)) {
    NotifyDisplay(*t, [top](DisplayHook& h) { h.WindowInvalidated(top); });
  }
}

void InvalidateWindowTree(HWND hwnd) {
  if (Window* w = FindWindowRecord(hwnd)) InvalidateTree(*w);
}

void ForgetUpdateRegion(HWND hwnd) { dirty().erase(hwnd); }

HWND FindWindowToPaint(HWND filter) {
  if (dirty().empty()) return 0;
  // The order of AllWindowHandles decides who paints first. A hidden window stays in the set and
  // is passed over until it becomes visible.
  for (HWND h : AllWindowHandles()) {
    if (dirty().count(h) && IsWindowVisible(h) && MatchesFilter(filter, h)) return h;
  }
  return 0;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  // Handle 0 invalidates every top-level window with its descendants, whole and with erasing; rect
  // and erase play no part.
  if (hwnd == 0) {
    std::vector<HWND> tops = TopLevelWindows();
    for (HWND top : tops) InvalidateWindowTree(top);
    return true;
  }
  Window* w = FindWindowRecord(hwnd);
  if (!w) return false;
  AddToUpdate(*w, rect, erase);
  return true;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return false;
  if (rect) {
    w->update.Subtract(*rect);
  } else {
    w->update.Clear();
  }
  // After a partial validation the erase request stays, since the remaining area still needs its
  // background.
  if (w->update.IsEmpty()) w->erase_pending = false;
  NoteUpdateRegionChanged(*w);
  return true;
}

// The erase request stays for BeginPaint, which has a device context to
// erase with.
BOOL GetUpdateRect(HWND hwnd, RECT* out, BOOL) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return false;
  RECT box = w->update.Box();
  if (out) *out = box;
  return !IsRectEmpty(&box);
}

BOOL UpdateWindow(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return false;
  if (PaintingDeferred()) return true;  // the update region waits for a reader
  // Sent straight to the procedure, ahead of anything queued. The parent goes before its children
  // because it may paint over them, and its record is fetched again as the handler may have
  // destroyed it.
  if (!w->update.IsEmpty() && IsWindowVisible(hwnd)) SendMessage(hwnd, WM_PAINT, 0, 0);
  w = FindWindowRecord(hwnd);
  if (!w) return true;
  std::vector<HWND> kids = w->children;
  for (HWND kid : kids) UpdateWindow(kid);
  return true;
}

}  // namespace vez
