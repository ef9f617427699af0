// X windows for the program's top-level windows: made when a window is
// first shown on the screen, kept at its rectangle, unmapped when it is
// hidden or leaves the screen, destroyed with it.
#include <algorithm>
#include <string>

#include "platform/kernel/code_page.h"
#include "platform/user/user.h"
#include "platform/backend/x11/x11_state.h"

namespace vez {
namespace {

constexpr long kWindowEvents = ExposureMask | ButtonPressMask | ButtonReleaseMask |
                               PointerMotionMask | KeyPressMask | KeyReleaseMask |
                               FocusChangeMask | StructureNotifyMask;

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr unsigned long kMotifHintsDecorations = 1ul << 1;
constexpr int kMotifHintsLength = 5;

constexpr const char* kResourceName = "vez";
constexpr const char* kResourceClass = "Vez";

bool OnScreen(const RECT& r) {
  const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  RECT cut;
  return r.width() > 0 && r.height() > 0 && IntersectRect(&cut, &r, &screen);
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The program places its windows itself and they keep their size.
void SetPlacementHints(X11Backend::State& s, ::Window xwin, const RECT& r) {
  XSizeHints hints{};
  hints.flags = USPosition | PPosition | USSize | PSize | PMinSize | PMaxSize;
  hints.x = r.left;
  hints.y = r.top;
  hints.width = hints.min_width = hints.max_width = r.width();
  hints.height = hints.min_height = hints.max_height = r.height();
  XSetWMNormalHints(s.display, xwin, &hints);
}

void SetDecorationHints(X11Backend::State& s, ::Window xwin) {
  unsigned long motif[kMotifHintsLength] = {kMotifHintsDecorations, 0, 0, 0, 0};
  XChangeProperty(s.display, xwin, s.atoms.motif_wm_hints, s.atoms.motif_wm_hints, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(motif), kMotifHintsLength);
}

void SetRoleHints(X11Backend::State& s, HWND hwnd, ::Window xwin) {
  XWMHints wm{};
  wm.flags = InputHint | StateHint;
  wm.input = true;
  wm.initial_state = NormalState;
  XSetWMHints(s.display, xwin, &wm);

  XClassHint class_hint{const_cast<char*>(kResourceName), const_cast<char*>(kResourceClass)};
  XSetClassHint(s.display, xwin, &class_hint);

  const bool popup = (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & WS_POPUP) != 0;
  Atom type = popup ? s.atoms.net_wm_window_type_dialog : s.atoms.net_wm_window_type_normal;
  XChangeProperty(s.display, xwin, s.atoms.net_wm_window_type, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&type), 1);

  Atom protocols[] = {s.atoms.wm_delete_window};
  XSetWMProtocols(s.display, xwin, protocols, 1);

  // Above the owner, when the owner is on the display (the hidden main
  // window never is).
  const HWND owner = GetWindow(hwnd, GW_OWNER);
  if (X11Window* o = FindShown(s, owner)) XSetTransientForHint(s.display, xwin, o->xwin);
}

X11Window& MakeXWindow(X11Backend::State& s, HWND hwnd, const RECT& r) {
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;  // the surface paints every pixel
  attributes.border_pixel = 0;
  attributes.colormap = s.colormap;
  attributes.event_mask = kWindowEvents;
  attributes.bit_gravity = NorthWestGravity;
  // A popup owned by a control (a combo box's dropped list) lies over its
  // dialog exactly where the control puts it, outside the desktop's rule.
  const HWND owner = GetWindow(hwnd, GW_OWNER);
  attributes.override_redirect = owner != 0 && (GetWindowLong(owner, GWL_STYLE) & WS_CHILD) ? True : False;
  const unsigned long mask =
      CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask | CWBitGravity | CWOverrideRedirect;
  const ::Window xwin = XCreateWindow(
      s.display, s.root, r.left, r.top, static_cast<unsigned>(r.width()),
      static_cast<unsigned>(r.height()), 0, s.depth, InputOutput, s.visual, mask, &attributes);
  X11Window& w = s.windows[hwnd];
  w.xwin = xwin;
  w.rect = r;
  s.by_xwin[xwin] = hwnd;
  SetPlacementHints(s, xwin, r);
  SetDecorationHints(s, xwin);
  SetRoleHints(s, hwnd, xwin);
  UpdateTitle(s, hwnd);
  return w;
}

void Reconfigure(X11Backend::State& s, X11Window& w, const RECT& r) {
  const bool resized = r.width() != w.rect.width() || r.height() != w.rect.height();
  SetPlacementHints(s, w.xwin, r);
  XMoveResizeWindow(s.display, w.xwin, r.left, r.top, static_cast<unsigned>(r.width()),
                    static_cast<unsigned>(r.height()));
  w.rect = r;
  if (resized) w.shown = Raster();
}

// The title the desktop lists: the window's text, else that of the first
// owner with one (a dialog without a caption text is listed under the
// program's name).
std::string TitleOf(HWND hwnd) {
  for (HWND h = hwnd; h != 0; h = GetWindow(h, GW_OWNER)) {
    std::string text = WindowText(h);
    if (!text.empty()) return text;
  }
  return {};
}

std::string AsciiOnly(const std::string& utf8) {
  std::string out;
  for (char c : utf8) out += (static_cast<unsigned char>(c) < 0x80) ? c : '?';
  return out;
}

}  // namespace

X11Window* FindShown(X11Backend::State& s, HWND hwnd) {
  auto it = s.windows.find(hwnd);
  return it == s.windows.end() ? nullptr : &it->second;
}

HWND WindowOfX(const X11Backend::State& s, ::Window xwin) {
  auto it = s.by_xwin.find(xwin);
  return it == s.by_xwin.end() ? 0 : it->second;
}

void ShowOrHide(X11Backend::State& s, HWND hwnd) {
  if (!ConnectionAlive(s)) return;
  RECT r{};
  const bool wanted = IsLocalWindow(hwnd) && IsWindowVisible(hwnd) && GetWindowRect(hwnd, &r) &&
                      OnScreen(r);
  X11Window* w = FindShown(s, hwnd);
  if (wanted) {
    if (w == nullptr) {
      w = &MakeXWindow(s, hwnd, r);
    } else if (!SameRect(w->rect, r)) {
      Reconfigure(s, *w, r);
    }
    if (!w->mapped) {
      XMapRaised(s.display, w->xwin);
      w->mapped = true;
    }
  } else if (w != nullptr && w->mapped) {
    XUnmapWindow(s.display, w->xwin);
    w->mapped = false;
    w->viewable = false;
    w->shown = Raster();
  }
  // A window that comes or goes is seen at once, even when the program
  // does not look at its queue for a while after it.
  XFlush(s.display);
}

void DropXWindow(X11Backend::State& s, HWND hwnd) {
  X11Window* w = FindShown(s, hwnd);
  if (w == nullptr) return;
  if (ConnectionAlive(s)) {
    XDestroyWindow(s.display, w->xwin);
    XFlush(s.display);
  }
  s.by_xwin.erase(w->xwin);
  s.windows.erase(hwnd);
  if (s.focus_asked_for == hwnd) s.focus_asked_for = 0;
  if (s.last_press.target != 0 && !IsLocalWindow(s.last_press.target)) s.last_press = LastPress{};
}

void UpdateTitle(X11Backend::State& s, HWND hwnd) {
  X11Window* w = FindShown(s, hwnd);
  if (w == nullptr || !ConnectionAlive(s)) return;
  const std::string utf8 = Win1251ToUtf8(TitleOf(hwnd));
  XChangeProperty(s.display, w->xwin, s.atoms.net_wm_name, s.atoms.utf8_string, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(utf8.data()),
                  static_cast<int>(utf8.size()));
  const std::string plain = AsciiOnly(utf8);
  XStoreName(s.display, w->xwin, plain.c_str());
}

void FollowActiveWindow(X11Backend::State& s) {
  if (!ConnectionAlive(s)) return;
  const HWND active = GetActiveWindow();
  if (active == s.focus_asked_for) return;
  X11Window* w = FindShown(s, active);
  if (w == nullptr || !w->viewable) return;  // again once it is mapped
  s.focus_request_serial = NextRequest(s.display);
  XSetInputFocus(s.display, w->xwin, RevertToParent, CurrentTime);
  s.focus_asked_for = active;
}

}  // namespace vez
