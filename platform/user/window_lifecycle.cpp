// Creating and destroying windows, with their notifications in order.
#include <algorithm>

#include "platform/user/user.h"
#include "platform/user/window_store.h"

namespace vez {
namespace {

// Eight slots 24 apart, starting at 16, put the last one at 16 + 7 * 24 = 184; the next window
// starts over at 16.
constexpr int kCascadeStep = 24;
constexpr int kCascadeSlots = 8;
constexpr int kCascadeOrigin = 16;

// Where CW_USEDEFAULT puts a new top-level window: cascaded from the top
// left, three quarters of the screen in size.
void ApplyDefaultPlacement(bool child, int* x, int* y, int* width, int* height) {
  static int cascade = 0;
  // A default x decides y as well, whatever the caller passed for it; width below governs height
  // in the same way.
  if (*x == CW_USEDEFAULT) {
    if (child) {
      *x = *y = 0;
    } else {
      // The counter is shared by all top-level windows and advances only when a default position
      // is used. The third such window gets slot 2 and lands at (64, 64).
      int slot = cascade++ % kCascadeSlots;
      *x = *y = kCascadeOrigin + slot * kCascadeStep;
    }
  }
  if (*width == CW_USEDEFAULT) {
    if (child) {
      *width = *height = 0;
    } else {
      *width = GetSystemMetrics(SM_CXSCREEN) * 3 / 4;
      *height = GetSystemMetrics(SM_CYSCREEN) * 3 / 4;
    }
  }
  *width = std::max(*width, 0);
  *height = std::max(*height, 0);
}

// Both lists run front to back. A new child goes behind its siblings, a new top-level window in
// front of the others.
void LinkIntoTree(Window& w) {
  if (w.IsChild()) {
    // CreateWindowEx has checked that the parent exists, and no message is sent between that check
    // and this line.
    FindWindowRecord(w.parent)->children.push_back(w.handle);
  } else {
    std::vector<HWND>& top = TopLevelWindows();
    top.insert(top.begin(), w.handle);
  }
}

void UnlinkFromTree(const Window& w) {
  if (!w.IsChild()) return;  // EraseWindowRecord drops it from the top-level list
  if (Window* parent = FindWindowRecord(w.parent)) {
    auto& kids = parent->children;
    kids.erase(std::remove(kids.begin(), kids.end(), w.handle), kids.end());
  }
}

// Tells the immediate parent only. The child's handle travels in the low word of lParam and its id
// in the high word.
void NotifyParent(HWND hwnd, UINT event) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || !w->IsChild() || (w->ex_style & WS_EX_NOPARENTNOTIFY)) return;
  SendMessage(w->parent, WM_PARENTNOTIFY, event, MAKELONG(hwnd, w->id));
}

// WM_DESTROY to the window, then to its descendants.
void SendDestroy(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return;
  // Set before the message, so that a handler calling DestroyWindow on this window returns at once
  // instead of starting a second teardown.
  w->destroying = true;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  // The handler may have freed the record, so the old pointer must not be used again.
  w = FindWindowRecord(hwnd);
  if (!w) return;
  // Walks a copy, because handlers may create or destroy children and so change the list. A child
  // already being destroyed is skipped, so that it doesn't hear WM_DESTROY twice.
  std::vector<HWND> kids = w->children;
  for (HWND kid : kids) {
    Window* k = FindWindowRecord(kid);
    if (k && !k->destroying) SendDestroy(kid);
  }
}

// WM_NCDESTROY to the descendants, then to the window; frees the records.
void FreeTree(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return;
  // A copy again: FreeTree on a child removes it from w->children through UnlinkFromTree.
  std::vector<HWND> kids = w->children;
  for (HWND kid : kids) FreeTree(kid);
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  w = FindWindowRecord(hwnd);
  if (!w) return;
  // Everything filed under the handle goes while the record still exists, and the hooks hear of it
  // before the record is erased. The handle is released last, so it cannot be given to a new
  // window while traces of this one remain.
  DiscardQueuedMessages(hwnd);
  DiscardTimers(hwnd);
  ForgetUpdateRegion(hwnd);
  ForgetFocusAndCapture(hwnd);
  NotifyDisplay(*w, [hwnd](DisplayHook& h) { h.WindowDestroyed(hwnd); });
  UnlinkFromTree(*w);
  w->cls->window_count--;
  EraseWindowRecord(hwnd);
  ReleaseWindowHandle(hwnd);
}

// Windows owned by hwnd, newest first.
std::vector<HWND> OwnedWindows(HWND hwnd) {
  std::vector<HWND> owned;
  for (HWND top : TopLevelWindows()) {
    Window* w = FindWindowRecord(top);
    if (w && w->owner == hwnd) owned.push_back(top);
  }
  return owned;
}

// A window that failed WM_NCCREATE or WM_CREATE goes without WM_DESTROY
// when it never completed WM_NCCREATE.
HWND AbandonCreation(HWND hwnd, bool nc_created) {
  // If a handler has already destroyed the window, either path finds no record and does nothing.
  if (nc_created) {
    DestroyWindow(hwnd);
  } else {
    FreeTree(hwnd);
  }
  return 0;
}

// A new window hears its client size and position once; false when it was
// destroyed on hearing the size.
bool SendFirstSizeAndMove(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELONG(client.right, client.bottom));
  Window* made = FindWindowRecord(hwnd);
  if (!made) return false;
  // WM_MOVE carries the client area's corner, not the window's: parent client coordinates for a
  // child, screen coordinates for a top-level window.
  RECT area = ClientAreaOf(*made);
  SendMessage(hwnd, WM_MOVE, 0, MAKELONG(made->rect.left + area.left, made->rect.top + area.top));
  return true;
}

}  // namespace

HWND CreateWindowEx(DWORD ex_style, const char* class_name, const char* window_name, DWORD style,
                    int x, int y, int width, int height, HWND parent, HMENU menu,
                    HINSTANCE instance, void* param) {
  std::shared_ptr<WindowClass> cls = FindClass(class_name);
  if (!cls) return 0;
  bool child = (style & WS_CHILD) != 0;
  // A child needs a parent with a record in this process. For other windows an unknown parent
  // merely leaves them without an owner.
  if (child && !FindWindowRecord(parent)) return 0;
  HWND hwnd = AllocateWindowHandle();
  if (hwnd == 0) return 0;

  ApplyDefaultPlacement(child, &x, &y, &width, &height);
  Window& w = InsertWindowRecord(hwnd);
  w.cls = cls;
  cls->window_count++;
  w.proc = cls->wc.lpfnWndProc;
  w.style = style & ~WS_VISIBLE;  // shown below, once it is created
  w.ex_style = ex_style;
  w.instance = instance;
  w.extra.assign(static_cast<std::size_t>(cls->wc.cbWndExtra), 0);
  w.rect = RECT{x, y, x + width, y + height};
  // Gives a later restore a rectangle to return to.
  w.normal_rect = w.rect;
  if (child) {
    w.parent = parent;
    // For a child the menu argument carries its id, which NotifyParent sends along.
    w.id = menu;
  } else if (FindWindowRecord(parent)) {
    // An owner must be top-level, so a parent given as a child window is replaced by the top-level
    // window above it.
    w.owner = TopLevelOf(parent);
  }
  LinkIntoTree(w);
  // The hooks learn of the window before it has received its first message, so they may also see
  // one whose creation then fails.
  NotifyDisplay(w, [hwnd](DisplayHook& h) { h.WindowCreated(hwnd); });

  // Carries the placement after defaults are resolved, but the style as requested, WS_VISIBLE
  // included.
  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parent;
  cs.cx = width;
  cs.cy = height;
  cs.x = x;
  cs.y = y;
  cs.style = style;
  cs.lpszName = window_name;
  cs.lpszClass = class_name;
  cs.dwExStyle = ex_style;
  LPARAM cs_param = reinterpret_cast<LPARAM>(&cs);

  // WM_NCCREATE refuses with 0, WM_CREATE with -1. Handlers may also destroy the window, so its
  // existence is checked again after each step, and the reference w is not used from here on.
  if (!SendMessage(hwnd, WM_NCCREATE, 0, cs_param) || !IsLocalWindow(hwnd)) {
    return AbandonCreation(hwnd, false);
  }
  if (SendMessage(hwnd, WM_CREATE, 0, cs_param) == -1 || !IsLocalWindow(hwnd)) {
    return AbandonCreation(hwnd, true);
  }
  if (!SendFirstSizeAndMove(hwnd)) return 0;
  NotifyParent(hwnd, WM_CREATE);
  if (!IsLocalWindow(hwnd)) return 0;
  if (style & WS_VISIBLE) ShowWindow(hwnd, child ? SW_SHOWNA : SW_SHOW);
  return IsLocalWindow(hwnd) ? hwnd : 0;
}

HWND CreateWindow(const char* class_name, const char* window_name, DWORD style, int x, int y,
                  int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                  void* param) {
  return CreateWindowEx(0, class_name, window_name, style, x, y, width, height, parent, menu,
                        instance, param);
}

BOOL DestroyWindow(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return false;
  if (w->destroying) return true;  // already on its way (a handler destroying again)
  w->destroying = true;
  // Owned windows go first, while their owner still has its record. Their handlers may destroy
  // hwnd's record too, hence the new lookup.
  for (HWND owned : OwnedWindows(hwnd)) DestroyWindow(owned);
  w = FindWindowRecord(hwnd);
  if (!w) return true;
  if (w->style & WS_VISIBLE) {
    w->style &= ~WS_VISIBLE;
    NotifyDisplay(*w, [hwnd](DisplayHook& h) { h.WindowShown(hwnd, false); });
  }
  LeaveFocusAndCapture(hwnd);
  NotifyParent(hwnd, WM_DESTROY);
  if (!FindWindowRecord(hwnd)) return true;
  // The whole tree hears WM_DESTROY before any record in it is freed here, so a parent's handler
  // can still reach its children.
  SendDestroy(hwnd);
  FreeTree(hwnd);
  return true;
}

}  // namespace vez
