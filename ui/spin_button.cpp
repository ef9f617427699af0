/*
 * Changes the number in a neighbouring field while the mouse button is held on one half of the
 * control. Press fixes the direction, takes the capture, starts the timer and makes the first
 * step; Tick repeats it, and Stop undoes the capture and timer. The field's text is the sole store
 * of the value, so each step reads it anew and writes it back.
 */
#include "ui/spin_button.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/paint_dc.h"
#include "ui/toolkit_classes.h"

namespace vez {
namespace {

constexpr int kMaxFieldText = 16;

}  // namespace

TSpinButton::TSpinButton(HWND spin, HWND field, double min, double max)
    : TToolkitControl(spin), Field(field), Min(min), Max(max) {}

bool TSpinButton::InUpperHalf(POINT p) const {
  RECT r;
  GetClientRect(HWindow, &r);
  return p.y < r.height() / 2;
}

void TSpinButton::Step(double s) {
  char text[kMaxFieldText + 1] = {};
  GetWindowText(Field, text, sizeof text);
  const bool decimals = std::string(text).find('.') != std::string::npos;
  // An empty field counts as 0, and strtod stops at the first character that is not part of a
  // number, so "12x" counts as 12.
  const double value = text[0] == '\0' ? 0.0 : std::strtod(text, nullptr);
  const double next = up_ ? value + s : value - s;
  // Written as a negation so that a NaN, which compares false with both limits, is refused as
  // well.
  if (!(next >= Min && next <= Max)) return;
  char shown[32];
  if (decimals) {
    std::snprintf(shown, sizeof shown, "%.2f", next);
  } else {
    std::snprintf(shown, sizeof shown, "%ld", std::lround(next));
  }
  SetWindowText(Field, shown);
}

void TSpinButton::Press(POINT p) {
  // The direction must be set before Repaint and Step, which both depend on it.
  up_ = InUpperHalf(p);
  spinning_ = true;
  Repaint();
  SetCapture(HWindow);
  ticks_ = 0;
  SetTimer(HWindow, kTimerId, kTickMs, nullptr);
  Step(1);
}

void TSpinButton::Move(POINT p) {
  if (!spinning_) return;
  RECT r;
  GetClientRect(HWindow, &r);
  // Crossing into the other half ends the spin rather than reversing it; a new press is needed.
  if (!PtInRect(&r, p) || InUpperHalf(p) != up_) Stop();
}

void TSpinButton::Tick() {
  ++ticks_;
  // The first tick is skipped, giving a pause before repeating. Ticks 2 to 6 step by 1, 7 to 13 by
  // 2 and 14 to 20 by 3, through the integer division.
  if (ticks_ >= 2) Step(ticks_ / kTicksPerStepGrowth + 1);
}

void TSpinButton::Stop() {
  if (!spinning_) return;
  // Cleared before Repaint so that the arrows are drawn without the inverted half.
  spinning_ = false;
  Repaint();
  if (GetCapture() == HWindow) ReleaseCapture();
  KillTimer(HWindow, kTimerId);
  // A step of 0 leaves the number but rewrites its text: "2.5" becomes "2.50".
  Step(0);
  SetFocus(Field);
}

void TSpinButton::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(HWindow, &ps);
  if (dc == 0) return;
  RECT r;
  GetClientRect(HWindow, &r);
  DrawArrowPair(dc, r, spinning_ ? (up_ ? 1 : -1) : 0);
  EndPaint(HWindow, &ps);
}

LRESULT TSpinButton::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: Paint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: Press(MAKEPOINT(lParam)); return 0;
    case WM_MOUSEMOVE: Move(MAKEPOINT(lParam)); return 0;
    case WM_LBUTTONUP: Stop(); return 0;
    case WM_TIMER:
      // A timer message already queued when the spin ended is ignored.
      if (wParam == kTimerId && spinning_) Tick();
      return 0;
    case WM_CANCELMODE: Stop(); return 0;
    default: return CallOwn(message, wParam, lParam);
  }
}

}  // namespace vez
