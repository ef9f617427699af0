// The combo box's parts: the dropped list, which holds the mouse capture
// while it is down (pointing at an item selects it, a click on one commits
// it, a click anywhere else cancels), and the edit field of a drop-down
// combo, which passes the combo box's keys on.
//
// The list's own scroll bar keeps working: presses outside the items but
// inside the list go to the list box itself, and the capture comes back to
// the list when the list box lets it go.
#include <algorithm>

#include "platform/user/combo_box.h"
#include "platform/user/control_classes.h"
#include "platform/user/control_common.h"

namespace vez {
namespace {

HWND ComboOf(HWND part) { return GetParent(part); }

bool InItems(HWND list, POINT p) {
  const RECT client = ClientRectOf(list);
  return PtInRect(&client, p);
}

bool InWindow(HWND list, POINT client) {
  POINT screen = client;
  ClientToScreen(list, &screen);
  RECT r;
  GetWindowRect(list, &r);
  return PtInRect(&r, screen);
}

int ItemUnder(HWND list, POINT p) {
  const int height = std::max<int>(1, static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0)));
  const int i = static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0)) + p.y / height;
  return i < SendMessage(list, LB_GETCOUNT, 0, 0) ? i : -1;
}

void Point(HWND list, POINT p) {
  const int i = ItemUnder(list, p);
  if (i >= 0 && i != SendMessage(list, LB_GETCURSEL, 0, 0)) {
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
  }
}

LRESULT PassOn(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT r = CallWindowProc(ListBoxWindowProc(), list, message, wParam, lParam);
  const ComboState* s = FindComboState(ComboOf(list));
  if (s != nullptr && s->dropped && GetCapture() == 0) SetCapture(list);
  return r;
}

LRESULT Press(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND combo = ComboOf(list);
  ComboState* s = FindComboState(combo);
  if (s == nullptr || !s->dropped) return PassOn(list, message, wParam, lParam);
  const POINT p = MAKEPOINT(lParam);
  if (InItems(list, p)) {
    s->pressed_in_items = true;
    Point(list, p);
    return 0;
  }
  if (InWindow(list, p)) return PassOn(list, message, wParam, lParam);  // the scroll bar
  CloseComboList(combo, false);  // a press elsewhere, the combo box's button too, cancels
  return 0;
}

LRESULT Release(HWND list, WPARAM wParam, LPARAM lParam) {
  const HWND combo = ComboOf(list);
  ComboState* s = FindComboState(combo);
  if (s == nullptr || !s->dropped) return PassOn(list, WM_LBUTTONUP, wParam, lParam);
  const POINT p = MAKEPOINT(lParam);
  if (!s->pressed_in_items) return PassOn(list, WM_LBUTTONUP, wParam, lParam);
  s->pressed_in_items = false;
  if (InItems(list, p) && ItemUnder(list, p) >= 0) {
    Point(list, p);
    CloseComboList(combo, true);
  }
  return 0;
}

LRESULT Move(HWND list, WPARAM wParam, LPARAM lParam) {
  const ComboState* s = FindComboState(ComboOf(list));
  const bool button = (wParam & MK_LBUTTON) != 0;
  if (s != nullptr && s->dropped && InItems(list, MAKEPOINT(lParam)) && (!button || s->pressed_in_items)) {
    Point(list, MAKEPOINT(lParam));
    return 0;
  }
  return PassOn(list, WM_MOUSEMOVE, wParam, lParam);
}

LRESULT ComboListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return Press(list, message, wParam, lParam);
    case WM_LBUTTONUP: return Release(list, wParam, lParam);
    case WM_MOUSEMOVE: return Move(list, wParam, lParam);
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_CANCELMODE: CloseComboList(ComboOf(list), false); return 0;
    default: return CallWindowProc(ListBoxWindowProc(), list, message, wParam, lParam);
  }
}

LRESULT ComboEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND combo = ComboOf(edit);
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (ComboKeyFromEdit(combo, wParam)) return 0;
      break;
    case WM_GETDLGCODE: {
      const ComboState* s = FindComboState(combo);
      const LRESULT code = CallWindowProc(EditWindowProc(), edit, message, wParam, lParam);
      return s != nullptr && s->dropped ? code | DLGC_WANTALLKEYS : code;
    }
    case WM_KILLFOCUS: {
      const ComboState* s = FindComboState(combo);
      if (s != nullptr && s->dropped) CloseComboList(combo, false);
      break;
    }
    default: break;
  }
  return CallWindowProc(EditWindowProc(), edit, message, wParam, lParam);
}

}  // namespace

void AttachComboList(HWND list) { SetWindowLongPtr(list, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(ComboListProc)); }

void AttachComboEdit(HWND edit) { SetWindowLongPtr(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(ComboEditProc)); }

}  // namespace vez
