// The toolkit's push button.
#include "platform/gdi/bitmap_resource.h"
#include "platform/gdi/edge_drawing.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/module.h"
#include "platform/user/control_styles.h"
#include "platform/user/paint_dc.h"
#include "ui/bitmap_buttons.h"
#include "ui/bitmap_drawing.h"
#include "ui/toolkit_setup.h"

namespace vez {


// Style, focus and text may already be set when the object is attached, so they are read from the
// window here. Later changes arrive as messages in Handle. A zero handle leaves the fields at
// their defaults.
TBitmapButton::TBitmapButton(HWND hwnd) : TToolkitControl(hwnd) {
  if (HWindow == 0) return;
  is_default = (GetWindowLong(hwnd, GWL_STYLE) & BS_KINDMASK) == BS_DEFPUSHBUTTON;
  focused = GetFocus() == hwnd;
  TakeText();
  Repaint();
}

TBitmapButton::~TBitmapButton() {
  // Only a bitmap that TakeText loaded itself is deleted; one from ToolkitBitmap is left alone.
  if (own_bitmap_) DeleteObject(bitmap);
}

// Runs again at each text change, so it first drops the old bitmap and its ownership flag; an
// early return then leaves nothing to delete twice. "@name" asks for a strip of two images and
// "#name" for three, while a lone "@" stays ordinary text.
void TBitmapButton::TakeText() {
  if (own_bitmap_) DeleteObject(bitmap);
  own_bitmap_ = false;
  bitmap = 0;
  images = 0;
  const std::string text = WindowText(HWindow);
  if (text.size() < 2 || (text[0] != '@' && text[0] != '#')) return;
  const std::string name = text.substr(1);
  bitmap = ToolkitBitmap(name);
  if (bitmap == 0) {
    bitmap = LoadBitmap(kProgramModule, name.c_str());
    own_bitmap_ = bitmap != 0;
  }
  // When neither lookup finds the bitmap, images is 0 and Paint shows the text, prefix character
  // included.
  images = bitmap == 0 ? 0 : (text[0] == '@' ? 2 : 3);
}

// A strip of two has no disabled image, so image 1 serves for pressed and disabled alike. In a
// strip of three, disabled (2) wins over pressed (1).
int TBitmapButton::ImageIndex() const {
  if (images == 0) return -1;
  const bool enabled = IsWindowEnabled(HWindow);
  if (images == 2) return (pressed || !enabled) ? 1 : 0;
  if (!enabled) return 2;
  return pressed ? 1 : 0;
}

void TBitmapButton::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(HWindow, &ps);
  if (dc == 0) return;
  RECT r;
  GetClientRect(HWindow, &r);
  HBRUSH face = GetStockObject(LTGRAY_BRUSH);
  FillRect(dc, &r, face);
  HBRUSH border = CreateSolidBrush(kColorGray);
  FrameRect(dc, &r, border);
  DeleteObject(border);
  RECT inner = r;
  InflateRect(&inner, -1, -1);
  DrawEdge3D(dc, inner, !pressed);
  // The second edge moves inner in once more, so the focus rectangle below lies 4 pixels from the
  // border of a default button and 3 from that of others.
  if (is_default) {
    InflateRect(&inner, -1, -1);
    DrawEdge3D(dc, inner, !pressed);
  }
  const int shift = pressed ? 1 : 0;
  if (images > 0) {
    const SIZE s = StripImageSize(bitmap, images);
    DrawStripImage(dc, bitmap, ImageIndex(), images, r.left + (r.width() - s.cx) / 2 + shift,
                   r.top + (r.height() - s.cy) / 2 + shift);
  } else {
    HGDIOBJ old = SelectObject(dc, WindowFont(HWindow));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, IsWindowEnabled(HWindow) ? kColorBlack : kColorGray);
    RECT text_box = r;
    OffsetRect(&text_box, shift, shift);
    DrawText(dc, WindowText(HWindow), &text_box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
  }
  if (focused) {
    RECT focus = inner;
    InflateRect(&focus, -2, -2);
    DrawFocusRect(dc, &focus);
  }
  // Inverting comes last so that it covers the face, the picture or text, and the focus rectangle.
  if (inverted) InvertRect(dc, &r);
  EndPaint(HWindow, &ps);
}

LRESULT TBitmapButton::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: Paint(); return 0;
    // Paint fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case BM_SETSTATE:
      pressed = wParam != 0;
      CallOwnAndRepaint(message, wParam, lParam);
      return 0;
    case BM_SETSTYLE:
      is_default = (wParam & BS_KINDMASK) == BS_DEFPUSHBUTTON;
      CallOwnAndRepaint(message, wParam, lParam);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      focused = message == WM_SETFOCUS;
      return CallOwnAndRepaint(message, wParam, lParam);
    // The text is passed on before TakeText, which reads it back from the window.
    case WM_SETTEXT: {
      const LRESULT r = CallOwn(message, wParam, lParam);
      TakeText();
      Repaint();
      return r;
    }
    case WM_ENABLE:
    case WM_SIZE: return CallOwnAndRepaint(message, wParam, lParam);
    case WM_INVERTBUTTON:
      inverted = wParam != 0;
      Repaint();
      // A nonzero lParam has the change painted at once instead of with the next WM_PAINT.
      if (lParam != 0) UpdateWindow(HWindow);
      return 0;
    default: return CallOwn(message, wParam, lParam);
  }
}

}  // namespace vez
