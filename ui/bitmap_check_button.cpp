// The toolkit's check boxes and radio buttons.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/control_styles.h"
#include "platform/user/paint_dc.h"
#include "ui/bitmap_buttons.h"
#include "ui/bitmap_drawing.h"
#include "ui/toolkit_setup.h"

namespace vez {
namespace {

// ImageIndex gives 0 to 5, two images each for normal, pressed and disabled; DrawStripImage draws
// nothing for an index outside this count.
constexpr int kStripImages = 6;
constexpr int kTextGap = 4;

}  // namespace

TBitmapCheck::TBitmapCheck(HWND hwnd, bool is_radio) : TToolkitControl(hwnd), radio(is_radio) {
  if (HWindow == 0) return;
  checked = CallOwn(BM_GETCHECK, 0, 0) != 0;
  focused = GetFocus() == hwnd;
  Repaint();
}

int TBitmapCheck::ImageIndex() const {
  const bool enabled = IsWindowEnabled(HWindow);
  // Checked and pressed gives 3; a disabled checked button gives 5 whether or not it is pressed.
  return (checked ? 1 : 0) + (enabled ? (pressed ? 2 : 0) : 4);
}

void TBitmapCheck::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(HWindow, &ps);
  if (dc == 0) return;
  RECT r;
  GetClientRect(HWindow, &r);
  FillRect(dc, &r, GetStockObject(LTGRAY_BRUSH));
  const HBITMAP strip = ToolkitBitmap(radio ? "BMP_RADIOBUTTON" : "BMP_CHECKBOX");
  const SIZE image = StripImageSize(strip, kStripImages);
  // A 13-pixel image in a 20-pixel control keeps its height and starts 3 pixels down; in a
  // 10-pixel control it is squeezed to 10.
  const int box = std::min(r.height(), static_cast<int>(image.cy));
  const bool left_text = (GetWindowLong(HWindow, GWL_STYLE) & BS_LEFTTEXT) != 0;
  const int image_x = left_text ? r.right - image.cx : r.left;
  DrawStripImage(dc, strip, ImageIndex(), kStripImages, image_x, r.top + (r.height() - box) / 2, box);

  HGDIOBJ old = SelectObject(dc, WindowFont(GetParent(HWindow)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, IsWindowEnabled(HWindow) ? kColorBlack : kColorGray);
  const std::string text = WindowText(HWindow);
  // In a control 100 wide with a 13-wide image the text runs from 17 to 100, or from 0 to 83 with
  // BS_LEFTTEXT.
  RECT text_box = left_text ? RECT{r.left, r.top, image_x - kTextGap, r.bottom}
                            : RECT{r.left + image.cx + kTextGap, r.top, r.right, r.bottom};
  DrawText(dc, text, &text_box, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (focused) {
    RECT measured = text_box;
    DrawText(dc, text, &measured, DT_SINGLELINE | DT_CALCRECT);
    const int top = r.top + (r.height() - measured.height()) / 2;
    RECT focus{text_box.left - 1, top - 1, text_box.left + measured.width() + 1,
               top + measured.height() + 1};
    DrawFocusRect(dc, &focus);
  }
  SelectObject(dc, old);
  EndPaint(HWindow, &ps);
}

LRESULT TBitmapCheck::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: Paint(); return 0;
    // Paint fills the whole background itself, so a separate erase would only cause flicker.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // Only mouse presses are dropped; keyboard messages still reach the control.
      if (!radio && GetProp(HWindow, kClickProperty) != 0) return 0;
      return CallOwn(message, wParam, lParam);
    case BM_SETCHECK:
      // Stored before the call, as a repaint draws from this field.
      checked = wParam != 0;
      CallOwnAndRepaint(message, wParam, lParam);
      return 0;
    case BM_SETSTATE:
      pressed = wParam != 0;
      CallOwnAndRepaint(message, wParam, lParam);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      focused = message == WM_SETFOCUS;
      return CallOwnAndRepaint(message, wParam, lParam);
    // No field to update: Paint asks the window for its enabled state, text and size each time.
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_SIZE: return CallOwnAndRepaint(message, wParam, lParam);
    case WM_DESTROY:
      // Window properties have to be removed before the window is gone.
      RemoveProp(HWindow, kClickProperty);
      return CallOwn(message, wParam, lParam);
    default: return CallOwn(message, wParam, lParam);
  }
}

}  // namespace vez
