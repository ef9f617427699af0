// Enabled state, keyboard focus, the active window and mouse capture.
#include "platform/user/user.h"
#include "platform/user/window_store.h"

namespace vez {
namespace {

struct FocusState {
  HWND focus = 0;
  HWND active = 0;
  HWND capture = 0;
};

FocusState& state() {
  static FocusState s;
  return s;
}

// IsChild does not count a window as its own child, hence the equality test. A zero handle gives
// false, so "no focus" or "no capture" is never taken to lie inside a window.
bool Within(HWND root, HWND hwnd) { return hwnd != 0 && (hwnd == root || IsChild(root, hwnd)); }

}  // namespace

// The result is the earlier state, not success: true means the window was disabled before the
// call. A call that changes nothing sends no WM_ENABLE.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return false;
  bool was_disabled = (w->style & WS_DISABLED) != 0;
  if (enable && was_disabled) {
    w->style &= ~WS_DISABLED;
    SendMessage(hwnd, WM_ENABLE, true, 0);
  } else if (!enable && !was_disabled) {
    // The style bit goes in first, so handlers run by the focus change already find the window
    // disabled. Focus is dropped when it sits anywhere below the window, capture only when the
    // window itself holds it.
    w->style |= WS_DISABLED;
    if (Within(hwnd, state().focus)) SetFocus(0);
    if (state().capture == hwnd) ReleaseCapture();
    SendMessage(hwnd, WM_ENABLE, false, 0);
  }
  return was_disabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  return w && !(w->style & WS_DISABLED);
}

HWND SetFocus(HWND hwnd) {
  FocusState& s = state();
  if (hwnd != 0 && !IsLocalWindow(hwnd)) return 0;
  HWND old = s.focus;
  if (old == hwnd) return old;
  if (hwnd != 0) {
    HWND top = TopLevelOf(hwnd);
    if (top != s.active) SetActiveWindow(top);  // may move the focus itself
    if (s.focus == hwnd) return old;
    // Activation sends messages whose handlers may have moved the focus, so the window to notify
    // is read again.
    old = s.focus;
  }
  // The new focus is stored before any message goes out, so GetFocus in a WM_KILLFOCUS handler
  // gives the new window. If that handler moves the focus again, the test below skips the outdated
  // WM_SETFOCUS.
  s.focus = hwnd;
  if (old != 0 && IsLocalWindow(old)) SendMessage(old, WM_KILLFOCUS, hwnd, 0);
  if (hwnd != 0 && s.focus == hwnd && IsLocalWindow(hwnd)) SendMessage(hwnd, WM_SETFOCUS, old, 0);
  return old;
}

HWND GetFocus() { return state().focus; }

HWND SetActiveWindow(HWND hwnd) {
  FocusState& s = state();
  if (hwnd != 0) {
    Window* w = FindWindowRecord(hwnd);
    if (!w || w->IsChild()) return 0;
  }
  HWND old = s.active;
  if (old == hwnd) return old;
  s.active = hwnd;
  if (old != 0 && IsLocalWindow(old)) {
    SendMessage(old, WM_NCACTIVATE, false, 0);
    SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELONG(hwnd, IsIconic(old)));
    // A handler of the two messages above may have activated another window. The focus is then
    // left to that newer activation.
    if (Within(old, s.focus) && s.active == hwnd) SetFocus(0);
  }
  if (hwnd != 0 && s.active == hwnd && IsLocalWindow(hwnd)) {
    SendMessage(hwnd, WM_NCACTIVATE, true, 0);
    SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, MAKELONG(old, IsIconic(hwnd)));
  }
  return old;
}

HWND GetActiveWindow() { return state().active; }

HWND SetCapture(HWND hwnd) {
  if (hwnd != 0 && !IsLocalWindow(hwnd)) return 0;
  HWND old = state().capture;
  state().capture = hwnd;
  return old;
}

BOOL ReleaseCapture() {
  state().capture = 0;
  return true;
}

HWND GetCapture() { return state().capture; }

void LeaveFocusAndCapture(HWND hwnd) {
  FocusState& s = state();
  if (Within(hwnd, s.focus)) SetFocus(0);
  if (Within(hwnd, s.capture)) s.capture = 0;
  if (s.active == hwnd) {
    Window* w = FindWindowRecord(hwnd);
    HWND owner = w ? w->owner : 0;
    SetActiveWindow(owner != 0 && IsWindowVisible(owner) && IsWindowEnabled(owner) ? owner : 0);
  }
}

// Clears the handles without sending messages and compares them exactly, whereas
// LeaveFocusAndCapture notifies windows and covers descendants too.
void ForgetFocusAndCapture(HWND hwnd) {
  FocusState& s = state();
  if (s.focus == hwnd) s.focus = 0;
  if (s.capture == hwnd) s.capture = 0;
  if (s.active == hwnd) s.active = 0;
}

}  // namespace vez
