/*
 * Gives the controls their common plumbing: a paint asks the parent for a brush and colours, an
 * event goes up as WM_COMMAND, and small readers return a window's style, text and client area by
 * value. Nothing here keeps state between calls.
 */
#include "platform/user/control_common.h"

namespace vez {

HBRUSH RequestControlColors(HWND control, HDC dc, int kind) {
  const HWND parent = GetParent(control);
  HBRUSH brush = 0;
  if (parent != 0) {
    brush = static_cast<HBRUSH>(SendMessage(parent, WM_CTLCOLOR, dc, MAKELONG(control, kind)));
  }
  if (brush == 0) {
    SetTextColor(dc, kColorBlack);
    SetBkColor(dc, kColorWhite);
    brush = GetStockObject(WHITE_BRUSH);
  }
  return brush;
}

void NotifyParentCommand(HWND control, WORD code) {
  const HWND parent = GetParent(control);
  if (parent == 0) return;
  SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)),
              MAKELONG(control, code));
}

HFONT ControlFont(HFONT set) { return IsGdiObject(set) ? set : GetStockObject(SYSTEM_FONT); }

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

// The buffer has one extra byte because GetWindowText counts the terminator; the string is then
// cut to the length copied.
std::string TextOf(HWND hwnd) {
  const int n = GetWindowTextLength(hwnd);
  std::string s(static_cast<std::size_t>(n) + 1, '\0');
  const int got = GetWindowText(hwnd, s.data(), n + 1);
  s.resize(static_cast<std::size_t>(std::max(got, 0)));
  return s;
}

RECT ClientRectOf(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  return r;
}

void FillSolid(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH b = CreateSolidBrush(color);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

}  // namespace vez
