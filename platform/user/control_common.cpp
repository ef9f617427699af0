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

void DrawEdge3D(HDC dc, const RECT& r, bool raised, COLORREF light, COLORREF dark) {
  if (r.width() <= 0 || r.height() <= 0) return;
  const COLORREF top_left = raised ? light : dark;
  const COLORREF bottom_right = raised ? dark : light;
  FillSolid(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, top_left);
  FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, top_left);
  FillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottom_right);
  FillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottom_right);
}

}  // namespace vez
