// The backend that shows the program's windows on an X display.
//
// Every top-level window that is shown and lies at least partly on the
// screen becomes an X window of the same rectangle; windows wholly off the
// screen (the hidden main window) are never mapped. Our own window system
// draws frames and captions into each window's surface, so the X windows
// ask the X window manager for no decoration of their own (they stay
// managed, not override-redirect, so that the desktop keeps its focus
// rules, stacking of dialogs above their owners and its task list). The
// window manager is told the position is the program's; moves it makes on
// its own are not taken back into the window system.
//
// Pixels: the backend keeps what the server shows of each window and, at
// most every sync interval while messages are being retrieved and always
// before the program waits, sends the rows that differ from the window's
// surface. Expose events are answered from the surface at once.
//
// Input: presses, releases, moves (with double clicks for classes that
// ask for them), keys through the keysym lookup and the input focus
// become the window system's input. A window disabled under a modal
// dialog takes no mouse input.
//
// When the connection breaks, the backend stops using it and answers any
// modal dialog with Cancel, so that the program still comes to an end.
#pragma once

#include <memory>
#include <string>

#include "platform/kernel/win_types.h"
#include "platform/user/window_hooks.h"

namespace vez {

class X11Backend : public DisplayHook, public EventSource {
 public:
  struct Options {
    std::string display_name;  // empty: $DISPLAY
    int sync_interval_ms = 15;
  };

  // nullptr when no display can be opened (then nothing is installed) or
  // its screen has no true-colour visual.
  static std::unique_ptr<X11Backend> Connect(const Options& options);
  static std::unique_ptr<X11Backend> Connect() { return Connect(Options{}); }
  ~X11Backend() override;
  X11Backend(const X11Backend&) = delete;
  X11Backend& operator=(const X11Backend&) = delete;

  // The X window id that shows a top-level window; 0 when it has none.
  unsigned long XWindowOf(HWND top_level) const;
  // Sends every pending change of pixels, and waits until the server has
  // them.
  void Flush();
  bool Connected() const;

  // DisplayHook
  void WindowDestroyed(HWND hwnd) override;
  void WindowMoved(HWND hwnd, const RECT& rect) override;
  void WindowShown(HWND hwnd, bool visible) override;
  void WindowTextChanged(HWND hwnd) override;
  void BeepRequested(UINT type) override;

  // EventSource
  int WaitDescriptor() override;
  bool Pump() override;
  bool OnIdle() override;

  struct State;

 private:
  explicit X11Backend(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace vez
