// The "Static" control: a text (left, centred, right, one line or wrapped),
// or a filled or framed rectangle. It never takes the focus.
#include "platform/user/control_common.h"
#include "platform/user/paint_dc.h"
#include "platform/user/control_classes.h"

namespace vez {
namespace {

// Draws the text or rectangle of a static control and answers its messages. The window procedure
// keeps one font handle per window in a shared store: WM_SETFONT writes it, painting and
// WM_GETFONT read it, and WM_NCDESTROY drops it. Changes of text or enabling only invalidate the
// window, and the drawing happens at the next WM_PAINT, where the low four style bits choose
// between text, frame and fill.
struct StaticState {
  HFONT font = 0;
};

ControlStates<StaticState>& States() {
  static auto* states = new ControlStates<StaticState>();  // outlives every window
  return *states;
}

UINT TextFormat(DWORD style) {
  UINT format = DT_EXPANDTABS;
  // The kind sets alignment and wrapping, and SS_NOPREFIX is added apart from it. Style 0x81 gives
  // centred, wrapped text with DT_NOPREFIX.
  switch (style & SS_KINDMASK) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: format |= DT_SINGLELINE; break;
    default: format |= DT_WORDBREAK; break;
  }
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  return format;
}

bool IsTextKind(DWORD kind) {
  return kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT || kind == SS_SIMPLE ||
         kind == SS_LEFTNOWORDWRAP;
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc == 0) return;
  const DWORD style = StyleOf(hwnd);
  const DWORD kind = style & SS_KINDMASK;
  RECT r = ClientRectOf(hwnd);
  HBRUSH brush = RequestControlColors(hwnd, dc, CTLCOLOR_STATIC);
  if (IsTextKind(kind)) {
    FillRect(dc, &r, brush);
    HGDIOBJ old = SelectObject(dc, ControlFont(States().Of(hwnd).font));
    // Set after the colour request, so gray replaces a text colour chosen there.
    if (!IsWindowEnabled(hwnd)) SetTextColor(dc, kColorGray);
    SetBkMode(dc, TRANSPARENT);
    const std::string text = TextOf(hwnd);
    DrawText(dc, text, &r, TextFormat(style));
    SelectObject(dc, old);
  } else {
    const COLORREF color = kind == SS_BLACKRECT || kind == SS_BLACKFRAME ? kColorBlack
                           : kind == SS_GRAYRECT || kind == SS_GRAYFRAME ? kColorGray
                                                                         : kColorWhite;
    HBRUSH b = CreateSolidBrush(color);
    // Relies on consecutive kinds: 7 to 9 are frames and 4 to 6 are fills, so 0x08 draws a gray
    // frame.
    if (kind >= SS_BLACKFRAME && kind <= SS_WHITEFRAME) {
      FrameRect(dc, &r, b);
    } else if (kind >= SS_BLACKRECT && kind <= SS_WHITERECT) {
      FillRect(dc, &r, b);
    }
    DeleteObject(b);
  }
  EndPaint(hwnd, &ps);
}

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;  // painting covers the whole area
    case WM_SETTEXT: {
      const LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, true);
      return r;
    }
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, true); return 0;
    case WM_SETFONT:
      States().Of(hwnd).font = static_cast<HFONT>(wParam);
      // The sender decides about the redraw; the dialog manager passes 0 while its dialog is still
      // hidden.
      if (lParam) InvalidateRect(hwnd, nullptr, true);
      return 0;
    case WM_GETFONT: return States().Of(hwnd).font;
    case WM_GETDLGCODE: return DLGC_STATIC;
    // Drops only the stored handle. The font is not deleted here, since it stays with whoever sent
    // it.
    case WM_NCDESTROY: States().Drop(hwnd); return DefWindowProc(hwnd, message, wParam, lParam);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

WNDPROC StaticWindowProc() { return StaticProc; }

}  // namespace vez
