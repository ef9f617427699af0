// The value control "TCONTROL": a one-line text (left, centred or right),
// a framed box, a bitmap named by an "@" text, or the arrow pair. It never
// takes the keyboard focus.
#include <string>

#include "platform/gdi/bitmap_resource.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/module.h"
#include "platform/user/control_styles.h"
#include "platform/user/paint_dc.h"
#include "platform/user/user.h"
#include "ui/bitmap_drawing.h"
#include "ui/toolkit_classes.h"

namespace vez {
namespace {

constexpr std::size_t kMaxValueText = 72;
constexpr int kKindMask = 0x1FF;
// Offset of the window's extra word that holds the bitmap handle, 0 when there is none. The window
// owns that bitmap.
constexpr int kBitmapWord = 0;

HBITMAP BitmapOf(HWND hwnd) { return GetWindowWord(hwnd, kBitmapWord); }

// The word is cleared before the bitmap is deleted, so it never names a dead handle, and a second
// call finds 0 and does nothing.
void ReleaseBitmap(HWND hwnd) {
  const HBITMAP old = SetWindowWord(hwnd, kBitmapWord, 0);
  if (old != 0) DeleteObject(old);
}

// An "@NAME" text shows the bitmap NAME of the window's module (or the
// program's) instead of the text.
void TakeBitmapFromText(HWND hwnd, const char* text) {
  // Released before the text is examined, so changing from "@NAME" to plain text also drops the
  // old bitmap.
  ReleaseBitmap(hwnd);
  if (text == nullptr || text[0] != '@') return;
  const auto module = static_cast<HINSTANCE>(GetWindowLong(hwnd, GWL_HINSTANCE));
  HBITMAP b = LoadBitmap(module, text + 1);
  // If neither module has the bitmap, the word stays 0 and the text kinds show the text itself,
  // "@" included.
  if (b == 0 && module != kProgramModule) b = LoadBitmap(kProgramModule, text + 1);
  SetWindowWord(hwnd, kBitmapWord, b);
}

// Centred unless the kind says otherwise, and vertically centred in each case. A bitmap 16 wide in
// a rectangle 100 wide starts 42 from the left when centred and 84 when right-aligned.
void DrawBitmapAligned(HDC dc, HBITMAP b, const RECT& r, int kind) {
  const SIZE s = StripImageSize(b, 1);
  int x = r.left + (r.width() - s.cx) / 2;
  if (kind == kValueRight) x = r.right - s.cx;
  if (kind == kValueLeft) x = r.left;
  DrawStripImage(dc, b, 0, 1, x, r.top + (r.height() - s.cy) / 2);
}

// WM_ERASEBKGND reports the background as done without drawing, so the text and bitmap branches
// fill the whole client area themselves.
void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc == 0) return;
  RECT r;
  GetClientRect(hwnd, &r);
  HBRUSH brush = static_cast<HBRUSH>(GetProp(hwnd, kBackgroundBrushProperty));
  if (!IsGdiObject(brush)) brush = GetStockObject(WHITE_BRUSH);
  SetBkColor(dc, BrushColor(brush));
  // The text is drawn in the parent's font, not in one set on the control.
  HGDIOBJ old_font = SelectObject(dc, WindowFont(GetParent(hwnd)));
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
  HGDIOBJ old_brush = SelectObject(dc, brush);
  const int kind = static_cast<int>(GetWindowLong(hwnd, GWL_STYLE) & kKindMask);
  const HBITMAP bitmap = BitmapOf(hwnd);
  if (kind == kValueCentred || kind == kValueRight || kind == kValueLeft) {
    FillRect(dc, &r, brush);
    if (bitmap != 0) {
      DrawBitmapAligned(dc, bitmap, r, kind);
    } else {
      std::string text = WindowText(hwnd);
      if (text.size() > kMaxValueText) text.resize(kMaxValueText);
      const UINT align = kind == kValueCentred ? DT_CENTER : kind == kValueRight ? DT_RIGHT : DT_LEFT;
      SetTextColor(dc, kColorBlack);
      DrawText(dc, text, &r, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
  } else if (kind == kValueBox) {
    if (bitmap != 0) {
      FillRect(dc, &r, brush);
      DrawBitmapAligned(dc, bitmap, r, kValueCentred);
    } else {
      // Rectangle draws the frame with the selected black pen and fills the inside with the
      // selected brush, so no separate fill is needed.
      Rectangle(dc, r.left, r.top, r.right, r.bottom);
    }
  } else if (kind == kValueArrows) {
    DrawArrowPair(dc, r, 0);
  }
  // The context gets its former objects back before EndPaint releases it.
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  SelectObject(dc, old_font);
  EndPaint(hwnd, &ps);
}

LRESULT ValueProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      // At creation the text is taken from the creation data; later changes arrive through
      // WM_SETTEXT.
      TakeBitmapFromText(hwnd, cs != nullptr ? cs->lpszName : nullptr);
      InvalidateRect(hwnd, nullptr, true);
      return 0;
    }
    case WM_SETTEXT: {
      // The default procedure stores the text first, because Paint reads it back through
      // WindowText when there is no bitmap.
      const LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      TakeBitmapFromText(hwnd, reinterpret_cast<const char*>(lParam));
      InvalidateRect(hwnd, nullptr, true);
      return r;
    }
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return DLGC_STATIC;
    // The bitmap must go now, while the window's extra word can still be read.
    case WM_DESTROY: ReleaseBitmap(hwnd); break;
    default: break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

WNDPROC ValueControlWindowProc() { return ValueProc; }

}  // namespace vez
