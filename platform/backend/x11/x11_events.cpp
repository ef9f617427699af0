// X events into the window system's input: mouse, keys, focus, closing,
// and the events that tell which windows the server shows.
#include <cstdlib>

#include "platform/backend/x11/x11_keys.h"
#include "platform/user/dialog_box.h"
#include "platform/user/user.h"
#include "platform/backend/x11/x11_state.h"

#include <X11/XKBlib.h>

namespace vez {
namespace {

constexpr Time kDoubleClickMs = 500;
constexpr unsigned int kLeftButton = Button1;
constexpr unsigned int kMiddleButton = Button2;
constexpr unsigned int kRightButton = Button3;
// The wheel turns as presses of buttons 4 (away from the person) and 5.
constexpr unsigned int kWheelAway = Button4;
constexpr unsigned int kWheelToward = Button5;
constexpr int kClassNameLength = 64;

HWND TopLevelAncestor(HWND hwnd) {
  while (hwnd != 0 && (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & WS_CHILD)) {
    hwnd = GetParent(hwnd);
  }
  return hwnd;
}

bool ClassWantsDoubleClicks(HWND hwnd) {
  char name[kClassNameLength] = {};
  WNDCLASS wc{};
  return GetClassName(hwnd, name, kClassNameLength) > 0 && GetClassInfo(0, name, &wc) &&
         (wc.style & CS_DBLCLKS);
}

WPARAM MouseKeys(unsigned int state) {
  WPARAM keys = 0;
  if (state & Button1Mask) keys |= MK_LBUTTON;
  if (state & Button2Mask) keys |= MK_MBUTTON;
  if (state & Button3Mask) keys |= MK_RBUTTON;
  if (state & ShiftMask) keys |= MK_SHIFT;
  if (state & ControlMask) keys |= MK_CONTROL;
  return keys;
}

WPARAM ButtonKey(unsigned int button) {
  switch (button) {
    case kLeftButton: return MK_LBUTTON;
    case kMiddleButton: return MK_MBUTTON;
    case kRightButton: return MK_RBUTTON;
    default: return 0;
  }
}

// Down, up and double-click messages of a button; 0 for the wheel and others.
UINT ButtonMessage(unsigned int button, bool press, bool double_click) {
  switch (button) {
    case kLeftButton:
      return press ? (double_click ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
    case kMiddleButton:
      return press ? (double_click ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN) : WM_MBUTTONUP;
    case kRightButton:
      return press ? (double_click ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP;
    default: return 0;
  }
}

// The top-level window the event happened in, when it may take mouse
// input: with the mouse captured any may (the capture decides), otherwise
// not one disabled under a modal dialog. Where the X stacking differs from
// the window system's order, the window the person sees under the pointer
// comes to the top, so that hit testing finds what was clicked.
HWND MouseWindow(X11Backend::State& s, ::Window xwin, int x, int y, POINT* screen) {
  const HWND top = WindowOfX(s, xwin);
  RECT r;
  if (top == 0 || !IsLocalWindow(top) || !GetWindowRect(top, &r)) return 0;
  *screen = POINT{r.left + x, r.top + y};
  if (GetCapture() != 0) return top;
  if (!IsWindowEnabled(top)) return 0;  // the owner of a modal dialog
  const HWND hit = WindowFromPoint(*screen);
  if (hit != 0 && TopLevelAncestor(hit) != top) {
    SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  return top;
}

bool IsDoubleClick(X11Backend::State& s, unsigned int button, Time time, HWND target, POINT screen) {
  const LastPress& last = s.last_press;
  return last.target != 0 && last.button == button && last.target == target &&
         time - last.time <= kDoubleClickMs &&
         std::abs(screen.x - last.screen.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
         std::abs(screen.y - last.screen.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2 &&
         ClassWantsDoubleClicks(target);
}

// A press on a window that takes no input brings the active window (the
// modal dialog above it) back to the front and to the keyboard.
void RecallActiveWindow(X11Backend::State& s) {
  if (X11Window* active = FindShown(s, GetActiveWindow())) {
    XRaiseWindow(s.display, active->xwin);
    s.focus_asked_for = 0;
  }
}

bool OnButton(X11Backend::State& s, const XButtonEvent& e, bool press) {
  POINT screen;
  if (MouseWindow(s, e.window, e.x, e.y, &screen) == 0) {
    if (press) RecallActiveWindow(s);
    return false;
  }
  if (e.button == kWheelAway || e.button == kWheelToward) {
    if (!press) return false;
    const int delta = e.button == kWheelAway ? WHEEL_DELTA : -WHEEL_DELTA;
    return PostWheelInput(screen, delta) != 0;
  }
  WPARAM keys = MouseKeys(e.state);
  keys = press ? (keys | ButtonKey(e.button)) : (keys & ~ButtonKey(e.button));
  bool double_click = false;
  if (press) {
    const HWND capture = GetCapture();
    const HWND target = capture != 0 ? capture : WindowFromPoint(screen);
    double_click = IsDoubleClick(s, e.button, e.time, target, screen);
    // A third press starts over rather than making another double click.
    s.last_press = double_click ? LastPress{} : LastPress{e.button, e.time, target, screen};
  }
  const UINT message = ButtonMessage(e.button, press, double_click);
  if (message == 0) return false;
  return PostMouseInput(message, screen, keys) != 0;
}

bool OnMotion(X11Backend::State& s, XMotionEvent e) {
  // Only the latest of a run of moves matters.
  XEvent next;
  while (XEventsQueued(s.display, QueuedAlready) > 0) {
    XPeekEvent(s.display, &next);
    if (next.type != MotionNotify || next.xmotion.window != e.window) break;
    XNextEvent(s.display, &next);
    e = next.xmotion;
  }
  POINT screen;
  if (MouseWindow(s, e.window, e.x, e.y, &screen) == 0) return false;
  return PostMouseInput(WM_MOUSEMOVE, screen, MouseKeys(e.state)) != 0;
}

bool OnKey(X11Backend::State& s, XKeyEvent e, bool press) {
  if (WindowOfX(s, e.window) == 0) return false;
  char typed[16];
  KeySym keysym = NoSymbol;
  XLookupString(&e, typed, sizeof(typed), &keysym, nullptr);
  const KeySym base = XkbKeycodeToKeysym(s.display, static_cast<KeyCode>(e.keycode), 0, 0);
  const bool control = (e.state & ControlMask) != 0;
  const bool alt = (e.state & Mod1Mask) != 0;
  const TranslatedKey key = TranslateKey(keysym, base, control);
  if (key.virtual_key == 0) return false;
  if (key.virtual_key != VK_SHIFT && key.virtual_key != VK_CONTROL && key.virtual_key != VK_MENU) {
    // Modifiers pressed while another program had the keyboard.
    SetKeyDown(static_cast<int>(VK_SHIFT), (e.state & ShiftMask) != 0);
    SetKeyDown(static_cast<int>(VK_CONTROL), control);
    SetKeyDown(static_cast<int>(VK_MENU), alt);
  }
  const bool system = (alt && !control) || key.virtual_key == VK_MENU;
  const UINT message = press ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  PostKeyInput(message, key.virtual_key, press ? key.character : 0);
  return true;
}

bool IsStaleFocusEvent(const X11Backend::State& s, const XFocusChangeEvent& e) {
  if (e.serial < s.focus_request_serial) return true;  // from before our latest request
  if (e.mode == NotifyGrab || e.mode == NotifyUngrab) return true;
  return e.detail == NotifyInferior || e.detail == NotifyPointer ||
         e.detail == NotifyPointerRoot || e.detail == NotifyDetailNone;
}

// The desktop moved the keyboard to or from one of our windows. Leaving
// is decided once the events at hand are handled: the keyboard may only
// be moving to another window of ours.
bool OnFocus(X11Backend::State& s, const XFocusChangeEvent& e, bool in) {
  const HWND top = WindowOfX(s, e.window);
  if (top == 0 || !IsLocalWindow(top) || IsStaleFocusEvent(s, e)) return false;
  if (!in) {
    if (GetActiveWindow() == top) s.focus_leaving = top;
    return false;
  }
  s.focus_leaving = 0;
  if (!IsWindowEnabled(top)) {
    // The owner of a modal dialog: the dialog takes the keyboard back.
    if (GetActiveWindow() == 0 && CurrentModalDialog() != 0) SetActiveWindow(CurrentModalDialog());
    s.focus_asked_for = 0;
    return true;
  }
  s.focus_asked_for = top;
  if (GetActiveWindow() == top) return false;
  SetActiveWindow(top);
  return true;
}

// The keyboard went to another program.
bool SettleFocus(X11Backend::State& s) {
  const HWND left = s.focus_leaving;
  s.focus_leaving = 0;
  if (left == 0 || GetActiveWindow() != left) return false;
  SetActiveWindow(0);
  return true;
}

bool OnClientMessage(X11Backend::State& s, const XClientMessageEvent& e) {
  const HWND top = WindowOfX(s, e.window);
  if (top == 0 || e.message_type != s.atoms.wm_protocols || e.format != 32 ||
      static_cast<Atom>(e.data.l[0]) != s.atoms.wm_delete_window) {
    return false;
  }
  // As the close command of the window's own menu would: the program decides.
  if (!IsWindowEnabled(top)) return false;
  return PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void OnMapped(X11Backend::State& s, ::Window xwin, bool mapped) {
  const HWND hwnd = WindowOfX(s, xwin);
  X11Window* w = FindShown(s, hwnd);
  if (w == nullptr) return;
  w->viewable = mapped && w->mapped;
  w->shown = Raster();
  if (w->viewable) FollowActiveWindow(s);
}

void OnExpose(X11Backend::State& s, const XExposeEvent& e) {
  const HWND hwnd = WindowOfX(s, e.window);
  X11Window* w = FindShown(s, hwnd);
  if (w == nullptr || !w->viewable) return;
  RepaintFromSurface(s, hwnd, RECT{e.x, e.y, e.x + e.width, e.y + e.height});
}

bool Dispatch(X11Backend::State& s, XEvent& e) {
  switch (e.type) {
    case ButtonPress: return OnButton(s, e.xbutton, true);
    case ButtonRelease: return OnButton(s, e.xbutton, false);
    case MotionNotify: return OnMotion(s, e.xmotion);
    case KeyPress: return OnKey(s, e.xkey, true);
    case KeyRelease: return OnKey(s, e.xkey, false);
    case FocusIn: return OnFocus(s, e.xfocus, true);
    case FocusOut: return OnFocus(s, e.xfocus, false);
    case ClientMessage: return OnClientMessage(s, e.xclient);
    case MapNotify: OnMapped(s, e.xmap.window, true); return false;
    case UnmapNotify: OnMapped(s, e.xunmap.window, false); return false;
    case Expose: OnExpose(s, e.xexpose); return false;
    case MappingNotify: XRefreshKeyboardMapping(&e.xmapping); return false;
    default: return false;
  }
}

}  // namespace

bool HandleEvents(X11Backend::State& s) {
  bool any = false;
  while (ConnectionAlive(s) && XPending(s.display) > 0) {
    XEvent e;
    XNextEvent(s.display, &e);
    if (Dispatch(s, e)) any = true;
  }
  if (SettleFocus(s)) any = true;
  return any;
}

}  // namespace vez
