// The window manager's own records: classes, windows, the handle table and
// the hooks. Internal to platform/user; the files that add dialogs,
// controls and painting in this folder may use it (BeginPaint takes the
// update region from here), code above sees only handles.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/region.h"
#include "platform/user/user_types.h"
#include "platform/user/window_hooks.h"
#include "platform/user/window_styles.h"

namespace vez {

struct WindowClass {
  ATOM atom = 0;
  std::string name;
  WNDCLASS wc;  // lpszClassName and lpszMenuName point into the strings below
  std::string menu_name;
  int window_count = 0;
};

struct Window {
  HWND handle = 0;
  std::shared_ptr<WindowClass> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD ex_style = 0;
  HWND parent = 0;  // child windows
  HWND owner = 0;   // top-level windows
  std::vector<HWND> children;  // Z order, top first (creation order)
  int id = 0;
  HINSTANCE instance = 0;
  std::string text;
  RECT rect;         // in the parent's client coordinates (screen for top-level)
  RECT normal_rect;  // the restored rectangle while minimized or maximized
  std::vector<BYTE> extra;
  LONG_PTR user_data = 0;
  std::vector<std::pair<std::string, HANDLE>> props;
  Region update;  // client coordinates
  bool erase_pending = false;
  bool destroying = false;  // WM_DESTROY has been sent or is being sent

  bool IsChild() const { return (style & WS_CHILD) != 0; }
};

// Every window of this process by handle; nullptr for other handles.
Window* FindWindowRecord(HWND hwnd);
// The top-level windows, top of the Z order first.
std::vector<HWND>& TopLevelWindows();
// All windows in creation order (for painting and timers in a stable order).
const std::vector<HWND>& AllWindowHandles();

// Handles: from the WindowLink when one is installed, else local.
HWND AllocateWindowHandle();
void ReleaseWindowHandle(HWND hwnd);

Window& InsertWindowRecord(HWND hwnd);
void EraseWindowRecord(HWND hwnd);

std::shared_ptr<WindowClass> FindClass(const char* name);

// Installed hooks, for the other files of the window manager.
const std::vector<DisplayHook*>& DisplayHooks();
const std::vector<EventSource*>& EventSources();
DefaultPainting* CurrentDefaultPainting();

// Hooks are told about top-level windows only.
template <typename Fn>
void NotifyDisplay(const Window& w, Fn fn) {
  if (w.IsChild()) return;
  // A copy: a hook may add or remove hooks.
  std::vector<DisplayHook*> hooks = DisplayHooks();
  for (DisplayHook* hook : hooks) fn(*hook);
}

// The top-level window that holds hwnd (hwnd itself when it is one).
HWND TopLevelOf(HWND hwnd);

// Frame insets of a window style: left, top (with the caption), right, bottom.
RECT NonClientInsets(DWORD style, DWORD ex_style);
// Client rectangle in the window's own coordinates (window origin at 0, 0).
RECT ClientAreaOf(const Window& w);
// Screen position of a window's client origin.
POINT ClientOriginOnScreen(const Window& w);

// Message queue internals used by the other files.
void DiscardQueuedMessages(HWND hwnd);
void DiscardTimers(HWND hwnd);
// Call after changing w.update: keeps the set of windows to paint and tells
// the display hooks.
void NoteUpdateRegionChanged(const Window& w);
// The whole client area of the window and of its descendants needs painting.
void InvalidateWindowTree(HWND hwnd);
void ForgetUpdateRegion(HWND hwnd);
// The first visible window (in creation order) with an update region that
// the filter matches, or 0.
HWND FindWindowToPaint(HWND filter);
// Before a window goes: the focus, the capture and the activation leave it
// (with their notifications).
void LeaveFocusAndCapture(HWND hwnd);
// A freed handle is dropped from the focus, capture and active slots.
void ForgetFocusAndCapture(HWND hwnd);

}  // namespace vez
