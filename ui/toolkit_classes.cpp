// Registration of the toolkit's classes, and the arrow pair shared by the
// value control and the spin button.
#include "ui/toolkit_classes.h"

#include "platform/gdi/gdi.h"
#include "platform/kernel/module.h"
#include "platform/user/control_classes.h"
#include "platform/user/control_styles.h"
#include "platform/user/user.h"
#include "ui/bitmap_drawing.h"
#include "ui/toolkit_setup.h"

namespace vez {

namespace {

constexpr DWORD kWindows30 = 0x0003;  // major 3, minor 0 in the low word
constexpr int kArrowHeight = 12;
constexpr int kArrowRightLine = 14;

bool windows30 = false;

void Register(const char* name, UINT style, int extra, WNDPROC proc) {
  WNDCLASS existing;
  // A name already registered for the program keeps its existing class, and the style and
  // procedure passed here are not applied.
  if (GetClassInfo(kProgramModule, name, &existing)) return;
  WNDCLASS wc;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = extra;
  wc.hInstance = kProgramModule;
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

}  // namespace

// Returned by reference so that RegisterToolkitClasses can store the procedure through it; it
// stays null if the system class is not found.
WNDPROC& SystemComboProc() {
  static WNDPROC proc = nullptr;
  return proc;
}

bool IsWindows30() { return windows30; }

void RegisterToolkitClasses() {
  static bool done = false;
  if (done) return;
  // Set before the work, so later calls return at once even if a registration failed.
  done = true;
  InitStandardWindows();
  // The low word has the major version in its low byte and the minor in its high byte, so 3.0
  // reads 0x0003 and 3.10 reads 0x0A03. The mask drops the high word, which carries other data.
  windows30 = (GetVersion() & 0xFFFF) == kWindows30;
  WNDCLASS combo;
  // Instance 0 asks for the system's own class. Its procedure is saved for the code that later
  // subclasses combo boxes.
  if (GetClassInfo(0, kComboBoxClass, &combo)) SystemComboProc() = combo.lpfnWndProc;
  Register(kUpPlateClass, 0, 0, PanelWindowProc());
  Register(kDownPlateClass, 0, 0, PanelWindowProc());
  Register(kValueControlClass, CS_PARENTDC, kValueControlExtra, ValueControlWindowProc());
  Register(kToolkitDialogClass, CS_SAVEBITS | CS_BYTEALIGNWINDOW | CS_DBLCLKS, kToolkitDialogExtra,
           ToolkitDialogWindowProc());
}

void DrawArrowPair(HDC dc, const RECT& r, int pressed) {
  FillRect(dc, &r, GetStockObject(LTGRAY_BRUSH));
  const int half = r.height() / 2;
  const HBITMAP up = ToolkitBitmap("SCR_BMPT");
  const HBITMAP down = ToolkitBitmap("SCR_BMPB");
  // Each arrow has its half of the control; a half lower than the arrow
  // squeezes it.
  const int h = std::min(kArrowHeight, half);
  DrawStripImage(dc, up, 0, 1, r.left, r.top, h);
  // In a control 30 high, h is 12 and the lower arrow starts 12 above the bottom; in one 20 high,
  // both arrows get 10.
  DrawStripImage(dc, down, 0, 1, r.left, r.bottom - h, h);
  HPEN grey = CreatePen(PS_SOLID, 1, kColorGray);
  HGDIOBJ old = SelectObject(dc, grey);
  MoveTo(dc, r.left, r.top);
  LineTo(dc, r.left, r.bottom);
  // This also takes the grey pen out of the DC. The return value is not needed, as old already
  // holds the pen to restore.
  SelectObject(dc, GetStockObject(WHITE_PEN));
  MoveTo(dc, r.left + kArrowRightLine, r.top);
  LineTo(dc, r.left + kArrowRightLine, r.bottom);
  SelectObject(dc, old);
  DeleteObject(grey);
  if (pressed != 0) {
    // The inversion comes last so that it covers the arrow and the lines. With an odd height the
    // lower half gets the extra row: 21 splits into 10 and 11.
    const RECT part = pressed > 0 ? RECT{r.left, r.top, r.right, r.top + half}
                                  : RECT{r.left, r.top + half, r.right, r.bottom};
    InvertRect(dc, &part);
  }
}

}  // namespace vez
