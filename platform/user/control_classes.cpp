// Registration of the standard classes and the default painting: window
// backgrounds from the class brush, frames and captions, and the answer to
// colour requests nobody else answers.
#include "platform/user/control_classes.h"

#include "platform/gdi/gdi.h"
#include "platform/user/control_common.h"
#include "platform/user/dialog_box.h"
#include "platform/user/paint_dc.h"
#include "platform/user/user.h"
#include "platform/user/window_store.h"

namespace vez {
namespace {

// Supplies what windows fall back on when their own procedure leaves painting to the default, and
// sets up the control classes. InitStandardWindows hands one StandardPainting and one
// SurfaceKeeper to the window system by address, then registers the classes. From there the work
// is driven by messages: StandardPainting::Handle sends each painting message to a helper that
// looks the window up afresh and gives up quietly if it is gone. The beep counter is separate from
// all this and shared by MessageBeep and BeepCount.
int beeps = 0;

void PaintFrame(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr) return;
  const RECT insets = NonClientInsets(w->style, w->ex_style);
  HDC dc = GetWindowDC(hwnd);
  if (dc == 0) return;
  RECT r{0, 0, w->rect.width(), w->rect.height()};
  const int frame = insets.left;
  if (frame > 0) FrameRect(dc, &r, GetStockObject(BLACK_BRUSH));
  // For a frame of 4 the black line lies at offset 0, gray rings at 1, 2 and 3, and the raised
  // edge is drawn last, over the rings from offset 1 inwards.
  if (frame > 1) {
    RECT ring = r;
    InflateRect(&ring, -1, -1);
    for (int i = 1; i < frame; ++i) {
      FrameRect(dc, &ring, GetStockObject(LTGRAY_BRUSH));
      InflateRect(&ring, -1, -1);
    }
    RECT edge = r;
    InflateRect(&edge, -1, -1);
    DrawEdge3D(dc, edge, true);
  }
  const int caption = insets.top - frame;
  if (caption > 0) {
    // With a top inset of 23 and a frame of 4 the caption is 19 high: the bar fills rows 4 to 21
    // and the black line below it takes row 22.
    const RECT bar{frame, frame, r.right - frame, frame + caption - 1};
    FillSolid(dc, bar, kCaptionColor);
    FillSolid(dc, RECT{frame, bar.bottom, r.right - frame, bar.bottom + 1}, kColorBlack);
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SetTextColor(dc, kCaptionTextColor);
    SetBkMode(dc, TRANSPARENT);
    RECT text_box = bar;
    DrawText(dc, w->text, &text_box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
  }
  ReleaseDC(hwnd, dc);
}

LRESULT EraseWithClassBrush(HWND hwnd, HDC dc) {
  Window* w = FindWindowRecord(hwnd);
  // Returning 0 reports that the background was not erased, as when the class has no usable brush.
  if (w == nullptr || w->cls == nullptr || !IsGdiObject(w->cls->wc.hbrBackground)) return 0;
  RECT r;
  GetClientRect(hwnd, &r);
  FillRect(dc, &r, w->cls->wc.hbrBackground);
  return 1;
}

LRESULT DefaultColors(HDC dc, int kind) {
  SetTextColor(dc, kColorBlack);
  SetBkColor(dc, kColorWhite);
  return kind == CTLCOLOR_SCROLLBAR ? GetStockObject(LTGRAY_BRUSH) : GetStockObject(WHITE_BRUSH);
}

class StandardPainting : public DefaultPainting {
 public:
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_PAINT: {
        PAINTSTRUCT ps;
        if (BeginPaint(hwnd, &ps) != 0) EndPaint(hwnd, &ps);
        return 0;
      }
      case WM_ERASEBKGND: return EraseWithClassBrush(hwnd, static_cast<HDC>(wParam));
      case WM_NCPAINT: PaintFrame(hwnd); return 0;
      case WM_CTLCOLOR: return DefaultColors(static_cast<HDC>(wParam), HIWORD(lParam));
      default: return 0;
    }
  }
};

class SurfaceKeeper : public DisplayHook {
 public:
  void WindowDestroyed(HWND hwnd) override { ForgetWindowSurface(hwnd); }
};

void Register(const char* name, WNDPROC proc, UINT style, int extra) {
  WNDCLASS wc;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = extra;
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

}  // namespace

void InitStandardWindows() {
  // Set before the work starts, so a call made from within the registration returns at once.
  static bool done = false;
  if (done) return;
  done = true;
  static StandardPainting painting;
  static SurfaceKeeper keeper;
  SetDefaultPainting(&painting);
  AddDisplayHook(&keeper);
  Register(kButtonClass, ButtonWindowProc(), CS_DBLCLKS | CS_PARENTDC, 0);
  Register(kEditClass, EditWindowProc(), CS_DBLCLKS, 0);
  Register(kStaticClass, StaticWindowProc(), CS_PARENTDC, 0);
  Register(kListBoxClass, ListBoxWindowProc(), CS_DBLCLKS | CS_PARENTDC, 0);
  Register(kComboBoxClass, ComboBoxWindowProc(), CS_DBLCLKS | CS_PARENTDC, 0);
  Register(kDialogClass, DefDlgProc, CS_DBLCLKS | CS_SAVEBITS, DLGWINDOWEXTRA);
}

void MessageBeep(UINT type) {
  // Counted before the hooks run, so the beep shows in BeepCount even when no hook is installed.
  ++beeps;
  std::vector<DisplayHook*> hooks = DisplayHooks();  // a copy: a hook may remove itself
  for (DisplayHook* hook : hooks) hook->BeepRequested(type);
}
int BeepCount() { return beeps; }

}  // namespace vez
