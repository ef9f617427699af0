// What a window does with a message its procedure leaves alone.
#include <algorithm>
#include <cstring>

#include "platform/user/user.h"
#include "platform/user/window_store.h"

namespace vez {
namespace {

// Supplies the standard answer to messages that a window procedure passes on. Painting messages
// are sorted out first and go to the installed default painting when there is one; the rest run
// through one switch that works on the window's stored record. Text is kept in that record, with
// null stored as an empty text, and the display is told of each change. Position changes and
// system commands are turned into further messages or window calls.
LRESULT StoreText(HWND hwnd, const char* text) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return false;
  w->text = text ? text : "";
  NotifyDisplay(*w, [hwnd](DisplayHook& h) { h.WindowTextChanged(hwnd); });
  return true;
}

// max_count includes the closing zero. With the text "Hello" and max_count 4, n is min(5, 3) = 3,
// so "Hel" and a zero are written and 3 is returned. A count of 0 is refused first, since
// max_count - 1 would wrap around.
LRESULT CopyText(HWND hwnd, WPARAM max_count, LPARAM out_param) {
  Window* w = FindWindowRecord(hwnd);
  char* out = reinterpret_cast<char*>(out_param);
  if (!w || !out || max_count == 0) return 0;
  std::size_t n = std::min<std::size_t>(w->text.size(), max_count - 1u);
  std::memcpy(out, w->text.data(), n);
  out[n] = '\0';
  return static_cast<LRESULT>(n);
}

// WM_MOVE and WM_SIZE follow every applied change of position or size.
void AnnounceGeometry(HWND hwnd, const WINDOWPOS* wp) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || !wp) return;
  RECT area = ClientAreaOf(*w);
  if (!(wp->flags & SWP_NOSIZE)) {
    WPARAM kind = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                  : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                             : SIZE_RESTORED;
    SendMessage(hwnd, WM_SIZE, kind, MAKELONG(area.width(), area.height()));
  }
  // The WM_SIZE handler may have destroyed the window, so the old pointer cannot be used here.
  w = FindWindowRecord(hwnd);
  if (w && !(wp->flags & SWP_NOMOVE)) {
    SendMessage(hwnd, WM_MOVE, 0, MAKELONG(w->rect.left + area.left, w->rect.top + area.top));
  }
}

LRESULT RunSysCommand(HWND hwnd, WPARAM command) {
  // The low four bits are not part of the command: 0xF063 and 0xF060 run the same case.
  switch (command & 0xFFF0) {
    case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); break;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
    default: break;
  }
  return 0;
}

bool IsPaintingMessage(UINT message) {
  return message == WM_PAINT || message == WM_ERASEBKGND || message == WM_NCPAINT ||
         message == WM_CTLCOLOR;
}

}  // namespace

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPaintingMessage(message)) {
    if (DefaultPainting* painting = CurrentDefaultPainting()) {
      return painting->Handle(hwnd, message, wParam, lParam);
    }
    // Without this the area would stay invalid and WM_PAINT would keep coming back.
    if (message == WM_PAINT) ValidateRect(hwnd, nullptr);
    return 0;
  }
  switch (message) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      if (cs && cs->lpszName) StoreText(hwnd, cs->lpszName);
      // False would make the window's creation fail.
      return true;
    }
    case WM_SETTEXT: return StoreText(hwnd, reinterpret_cast<const char*>(lParam));
    case WM_GETTEXT: return CopyText(hwnd, wParam, lParam);
    case WM_GETTEXTLENGTH: {
      Window* w = FindWindowRecord(hwnd);
      return w ? static_cast<LRESULT>(w->text.size()) : 0;
    }
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_WINDOWPOSCHANGED:
      // A procedure that keeps this message to itself gets no WM_SIZE or WM_MOVE from here.
      AnnounceGeometry(hwnd, reinterpret_cast<const WINDOWPOS*>(lParam));
      return 0;
    case WM_ACTIVATE:
      // Focus already on the window or inside it is left where it is.
      if (LOWORD(wParam) != WA_INACTIVE && !IsChild(hwnd, GetFocus()) && GetFocus() != hwnd) {
        SetFocus(hwnd);
      }
      return 0;
    case WM_NCACTIVATE: return true;
    case WM_MOUSEACTIVATE: return MA_ACTIVATE;
    case WM_SYSCOMMAND: return RunSysCommand(hwnd, wParam);
    case WM_MOUSEWHEEL: {
      Window* w = FindWindowRecord(hwnd);
      // Climbs parent by parent while nobody handles it, and ends with 0 at a window that is not a
      // child.
      return w && w->IsChild() ? SendMessage(w->parent, message, wParam, lParam) : 0;
    }
    default: return 0;
  }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

}  // namespace vez
