// What the X11 backend keeps about its connection and its windows.
// Internal to platform/backend/x11; the Xlib headers come last, as their
// macros (None, Bool, KeyPress, ...) would otherwise rename our own words.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <unordered_map>

#include "platform/backend/x11/x11_backend.h"
#include "platform/gdi/geometry.h"
#include "platform/gdi/raster.h"
#include "platform/kernel/win_types.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vez {

// How a pixel of the window's visual is laid out.
struct PixelLayout {
  unsigned long red_mask = 0, green_mask = 0, blue_mask = 0;
  // Our rasters' 0x00RRGGBB words go to the server as they are.
  bool same_as_raster = false;
};

struct X11Atoms {
  Atom wm_protocols = 0;
  Atom wm_delete_window = 0;
  Atom motif_wm_hints = 0;
  Atom net_wm_name = 0;
  Atom net_wm_window_type = 0;
  Atom net_wm_window_type_dialog = 0;
  Atom net_wm_window_type_normal = 0;
  Atom utf8_string = 0;
};

// One top-level window of the program shown as an X window.
struct X11Window {
  ::Window xwin = 0;
  bool mapped = false;    // mapping asked for
  bool viewable = false;  // the server has mapped it (MapNotify) and it holds pixels
  RECT rect;              // the rectangle the X window was given (screen coordinates)
  Raster shown;           // what the server shows; empty when that is not known
};

// A press, to tell a second one from a double click.
struct LastPress {
  unsigned int button = 0;
  Time time = 0;
  HWND target = 0;
  POINT screen;
};

struct X11Backend::State {
  Display* display = nullptr;
  int screen = 0;
  ::Window root = 0;
  Visual* visual = nullptr;
  int depth = 0;
  Colormap colormap = 0;
  GC gc = nullptr;  // made with the first window, for every window of the visual
  PixelLayout layout;
  X11Atoms atoms;
  bool lost = false;  // the connection broke

  std::map<HWND, X11Window> windows;
  std::unordered_map<::Window, HWND> by_xwin;

  std::chrono::milliseconds sync_interval{15};
  std::chrono::steady_clock::time_point last_sync;

  HWND focus_asked_for = 0;            // the window the X input focus was last set to
  HWND focus_leaving = 0;              // the active window the X focus left, if it went elsewhere
  unsigned long focus_request_serial = 0;  // focus events older than this are stale
  LastPress last_press;
  HWND cancelling = 0;  // the modal dialog told to cancel once the display was lost

  ~State();
};

// Connection (x11_connection.cpp).
bool OpenConnection(X11Backend::State& s, const std::string& display_name);
void CloseConnection(X11Backend::State& s);
// False once the connection broke; then the state stops using it.
bool ConnectionAlive(X11Backend::State& s);

// Windows (x11_windows.cpp).
X11Window* FindShown(X11Backend::State& s, HWND hwnd);
HWND WindowOfX(const X11Backend::State& s, ::Window xwin);
void ShowOrHide(X11Backend::State& s, HWND hwnd);
void DropXWindow(X11Backend::State& s, HWND hwnd);
void UpdateTitle(X11Backend::State& s, HWND hwnd);
// Moves the X input focus to the program's active window once it is viewable.
void FollowActiveWindow(X11Backend::State& s);

// Pixels (x11_pixels.cpp).
// Sends the rows of every viewable window that differ from its surface.
void SyncPixels(X11Backend::State& s);
// The server lost this part of the window (window coordinates).
void RepaintFromSurface(X11Backend::State& s, HWND hwnd, const RECT& area);

// Events (x11_events.cpp): handles what is queued; true when any input
// reached the window system.
bool HandleEvents(X11Backend::State& s);

}  // namespace vez
