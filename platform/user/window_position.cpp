// Position changes (with the notification a handler may rewrite), the Z
// order and the show commands.
#include <algorithm>

#include "platform/user/user.h"
#include "platform/user/window_store.h"

namespace vez {
namespace {

constexpr int kIconSlot = 36;  // a minimized top-level window's size

// Gives the list that holds w's place in the Z order, front first, or null for a child whose
// parent has no record.
std::vector<HWND>* SiblingList(const Window& w) {
  if (!w.IsChild()) return &TopLevelWindows();
  Window* parent = FindWindowRecord(w.parent);
  return parent ? &parent->children : nullptr;
}

void Reorder(const Window& w, HWND insert_after) {
  std::vector<HWND>* list = SiblingList(w);
  if (!list) return;
  auto it = std::find(list->begin(), list->end(), w.handle);
  if (it == list->end()) return;
  // Removed before the search for insert_after. A window placed after itself is therefore not
  // found and goes to the front, as it does for any handle that is not a sibling. In the order A,
  // B, C, putting C after A gives A, C, B.
  list->erase(it);
  if (insert_after == HWND_TOP) {
    list->insert(list->begin(), w.handle);
  } else if (insert_after == HWND_BOTTOM) {
    list->push_back(w.handle);
  } else {
    auto after = std::find(list->begin(), list->end(), insert_after);
    list->insert(after == list->end() ? list->begin() : after + 1, w.handle);
  }
}

// Replaces the caller's placeholder values with the current ones, so a WM_WINDOWPOSCHANGING
// handler sees the real position and size.
void FillUnchanged(const Window& w, WINDOWPOS* wp) {
  if (wp->flags & SWP_NOMOVE) {
    wp->x = w.rect.left;
    wp->y = w.rect.top;
  }
  if (wp->flags & SWP_NOSIZE) {
    wp->cx = w.rect.width();
    wp->cy = w.rect.height();
  }
}

// Applies a WINDOWPOS that WM_WINDOWPOSCHANGING has seen; afterwards its
// flags say what did not change.
void Apply(Window& w, WINDOWPOS* wp) {
  RECT old = w.rect;
  RECT next = old;
  // Shifts the whole rectangle, so a move alone keeps the size.
  if (!(wp->flags & SWP_NOMOVE)) OffsetRect(&next, wp->x - old.left, wp->y - old.top);
  if (!(wp->flags & SWP_NOSIZE)) {
    next.right = next.left + std::max(wp->cx, 0);
    next.bottom = next.top + std::max(wp->cy, 0);
  }
  w.rect = next;
  // Asking for the values a window already has counts as no change. With rect {10, 10, 110, 60}, a
  // request for (10, 10) and 200 by 50 gives {10, 10, 210, 60}: SWP_NOMOVE is added, SWP_NOSIZE
  // stays clear. SetWindowPos relies on this to tell hooks about real changes.
  if (next.left == old.left && next.top == old.top) wp->flags |= SWP_NOMOVE;
  if (next.width() == old.width() && next.height() == old.height()) wp->flags |= SWP_NOSIZE;
  wp->x = next.left;
  wp->y = next.top;
  wp->cx = next.width();
  wp->cy = next.height();
  if (!(wp->flags & SWP_NOZORDER)) Reorder(w, wp->hwndInsertAfter);
}

// Reports transitions only: showing a visible window or hiding a hidden one sets neither flag.
void ChangeVisibility(Window& w, const WINDOWPOS& wp, bool* shown, bool* hidden) {
  bool was_visible = (w.style & WS_VISIBLE) != 0;
  if ((wp.flags & SWP_SHOWWINDOW) && !was_visible) {
    w.style |= WS_VISIBLE;
    *shown = true;
  } else if ((wp.flags & SWP_HIDEWINDOW) && was_visible) {
    w.style &= ~WS_VISIBLE;
    *hidden = true;
  }
}

// Moving the focus out of a window that is hidden: to its parent, or away.
void MoveFocusOutOf(const Window& w) {
  HWND focus = GetFocus();
  // Focus that lies outside the hidden window and its descendants stays where it is.
  if (focus != w.handle && !IsChild(w.handle, focus)) return;
  SetFocus(w.IsChild() ? w.parent : 0);
}

RECT MaximizedRect(const Window& w) {
  // A maximized child fills its parent's client area and gets no WM_GETMINMAXINFO.
  if (w.IsChild()) {
    RECT r;
    GetClientRect(w.parent, &r);
    return r;
  }
  // The frame goes just beyond the screen's edges; the caption stays on it.
  int frame = NonClientInsets(w.style, w.ex_style).left;
  // With a frame of 4 on a 640 by 480 screen the proposal is 648 by 488 at (-4, -4). The handler
  // may rewrite both size and position, and w is not read after the message because the handler
  // may also destroy the window.
  MINMAXINFO info;
  info.ptMaxSize = POINT{GetSystemMetrics(SM_CXSCREEN) + 2 * frame,
                         GetSystemMetrics(SM_CYSCREEN) + 2 * frame};
  info.ptMaxPosition = POINT{-frame, -frame};
  SendMessage(w.handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  return RECT{info.ptMaxPosition.x, info.ptMaxPosition.y,
              info.ptMaxPosition.x + info.ptMaxSize.x, info.ptMaxPosition.y + info.ptMaxSize.y};
}

// A child goes to the top left of its parent's client area, a top-level window to the bottom left
// of the screen: {0, 444, 36, 480} at a height of 480.
RECT MinimizedRect(const Window& w) {
  if (w.IsChild()) return RECT{0, 0, kIconSlot, kIconSlot};
  int bottom = GetSystemMetrics(SM_CYSCREEN);
  return RECT{0, bottom - kIconSlot, kIconSlot, bottom};
}

// Minimizes, maximizes or restores; SWP_SHOWWINDOW shows it as well.
void Place(HWND hwnd, DWORD state, UINT extra_flags) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return;
  DWORD old_state = w->style & (WS_MINIMIZE | WS_MAXIMIZE);
  // Saved only when leaving the normal state. Going from minimized to maximized must not overwrite
  // it with the icon's rectangle, or a restore would return to that.
  if (old_state == 0 && state != 0) w->normal_rect = w->rect;
  RECT target = w->normal_rect;
  if (state == WS_MAXIMIZE) target = MaximizedRect(*w);
  if (state == WS_MINIMIZE) target = MinimizedRect(*w);
  // MaximizedRect sends a message, so the window may be gone by now.
  w = FindWindowRecord(hwnd);
  if (!w) return;
  // The state bits change before SetWindowPos, so handlers of the position messages already see
  // the new state. SWP_NOZORDER makes the HWND_TOP passed below irrelevant.
  w->style = (w->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | state;
  SetWindowPos(hwnd, HWND_TOP, target.left, target.top, target.width(), target.height(),
               SWP_NOZORDER | extra_flags);
}

bool Activates(int command) {
  return command == SW_SHOWNORMAL || command == SW_SHOW || command == SW_SHOWMAXIMIZED ||
         command == SW_RESTORE || command == SW_SHOWMINIMIZED;
}

}  // namespace

// Moves, sizes, reorders, shows or hides in one step. The window may first rewrite the request in
// WM_WINDOWPOSCHANGING; then the record changes, the hooks hear of it, repainting is requested,
// and WM_WINDOWPOSCHANGED reports the outcome.
BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return false;
  WINDOWPOS wp{hwnd, insert_after, x, y, cx, cy, flags};
  FillUnchanged(*w, &wp);
  SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  w = FindWindowRecord(hwnd);
  if (!w) return false;
  // The handler had write access to the whole structure; this keeps the handle it reports later
  // equal to the window being changed.
  wp.hwnd = hwnd;
  Apply(*w, &wp);
  bool shown = false;
  bool hidden = false;
  ChangeVisibility(*w, wp, &shown, &hidden);

  if (!(wp.flags & SWP_NOMOVE) || !(wp.flags & SWP_NOSIZE)) {
    // Hooks expect screen coordinates, while a child's own rect is relative to its parent.
    RECT screen_rect;
    GetWindowRect(hwnd, &screen_rect);
    NotifyDisplay(*w, [&](DisplayHook& h) { h.WindowMoved(hwnd, screen_rect); });
  }
  if (shown || hidden) NotifyDisplay(*w, [&](DisplayHook& h) { h.WindowShown(hwnd, shown); });
  if (hidden) MoveFocusOutOf(*w);
  bool resized = !(wp.flags & SWP_NOSIZE);
  // A move alone does not invalidate the window; becoming visible, a new size or a frame change
  // does, unless SWP_NOREDRAW is set.
  if ((shown || resized || (wp.flags & SWP_FRAMECHANGED)) && !(wp.flags & SWP_NOREDRAW)) {
    InvalidateWindowTree(hwnd);
  }
  // Moving the focus can run handlers that destroy the window.
  if (!IsLocalWindow(hwnd)) return false;
  // The flags in wp now say what really changed, as Apply left them.
  SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  return true;
}

// Returns whether the window was visible before, not whether the call worked.
BOOL ShowWindow(HWND hwnd, int command) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return false;
  bool was_visible = (w->style & WS_VISIBLE) != 0;
  bool child = w->IsChild();
  if (command == SW_HIDE) {
    if (!was_visible) return false;
    SendMessage(hwnd, WM_SHOWWINDOW, false, 0);
    SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // When the active window is hidden, activation passes to its owner if that is visible,
    // otherwise to no window.
    if (GetActiveWindow() == hwnd) {
      Window* still = FindWindowRecord(hwnd);
      SetActiveWindow(still && IsWindowVisible(still->owner) ? still->owner : 0);
    }
    return true;
  }
  // WM_SHOWWINDOW announces a change, so a window that is already visible does not get it again.
  if (!was_visible) {
    SendMessage(hwnd, WM_SHOWWINDOW, true, 0);
    w = FindWindowRecord(hwnd);
    if (!w) return false;
  }
  UINT show = SWP_SHOWWINDOW | SWP_NOACTIVATE;
  switch (command) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      Place(hwnd, WS_MINIMIZE, show);
      break;
    case SW_SHOWMAXIMIZED:
      Place(hwnd, WS_MAXIMIZE, show);
      break;
    case SW_SHOWNORMAL:
    case SW_SHOWNOACTIVATE:
    case SW_RESTORE:
      // Restoring goes to normal_rect, even for a window that was maximized before it was
      // minimized. With neither state bit set, there is nothing to restore and the window is
      // merely shown where it is.
      if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        Place(hwnd, 0, show);
        break;
      }
      [[fallthrough]];
    default:
      SetWindowPos(hwnd, 0, 0, 0, 0, 0, show | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
      break;
  }
  // Activation comes last, once the window has its final place and visibility. Children are left
  // out, and the handle is checked because handlers may have destroyed the window on the way.
  if (!child && Activates(command) && IsLocalWindow(hwnd)) SetActiveWindow(hwnd);
  return was_visible;
}

}  // namespace vez
