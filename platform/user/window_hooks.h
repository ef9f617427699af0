// The places where the layers around the window manager plug in. The
// window manager itself knows no display, no socket and no drawing code.
//
// - DisplayHook: a backend learns about top-level windows (created, moved,
//   shown, hidden, retitled, destroyed) and about windows that want
//   painting. Several hooks may be installed (a backend, a diagnostic log).
//   A window whose rectangle lies wholly outside the screen is "shown" for
//   the window manager but must not become visible to a person: the
//   program's hidden main window relies on that. MessageBeep reaches the
//   hooks too, so that a backend can sound it.
// - EventSource: anything that produces messages from outside the queue (a
//   display connection, the cross-process link, a scripted input queue).
//   GetMessage, PeekMessage and WaitMessage pump every source before they
//   look at the queue, and wait on the sources' descriptors when there is
//   nothing to do. OnIdle gives a source the time when the queue is empty
//   and GetMessage or WaitMessage is about to block: a headless backend can
//   answer a modal dialog there, or advance its clock to the next timer.
// - Clock: the time base of GetTickCount, of message times and of timers.
//   Tests and the headless backend install a controllable one.
// - WindowLink: the cross-process part. It hands out handles that are
//   unique across every process of the user, and carries sends, posts and
//   IsWindow for handles that are not windows of this process. Installed
//   before the first window is created (handles of windows made before it
//   come from the process-local allocator and are unknown to others).
// - DefaultPainting: DefWindowProc hands the painting messages (WM_PAINT,
//   WM_ERASEBKGND, WM_NCPAINT, WM_CTLCOLOR) to it when one is installed;
//   without one, WM_PAINT only validates the window and the others do
//   nothing.
//
// The hook objects belong to their installers, who remove them before they
// go away.
#pragma once

#include <optional>

#include "platform/gdi/geometry.h"
#include "platform/kernel/win_types.h"

namespace vez {

class DisplayHook {
 public:
  virtual ~DisplayHook() = default;
  virtual void WindowCreated(HWND) {}
  virtual void WindowDestroyed(HWND) {}
  // rect is the new window rectangle in screen coordinates.
  virtual void WindowMoved(HWND, const RECT& /*rect*/) {}
  virtual void WindowShown(HWND, bool /*visible*/) {}
  virtual void WindowTextChanged(HWND) {}
  // Some window in the tree of this top-level window got an update region.
  virtual void WindowInvalidated(HWND /*top_level*/) {}
  // MessageBeep(type) was called.
  virtual void BeepRequested(UINT /*type*/) {}
  // True when nobody sees the windows as they are painted: painting then
  // waits until someone reads the pixels (UpdateWindow, a snapshot), and
  // GetMessage and PeekMessage hand out no WM_PAINT.
  virtual bool DefersPainting() const { return false; }
};

void AddDisplayHook(DisplayHook* hook);
void RemoveDisplayHook(DisplayHook* hook);
// True when some installed hook defers painting.
bool PaintingDeferred();

class EventSource {
 public:
  virtual ~EventSource() = default;
  // A descriptor that becomes readable when Pump has work, or -1.
  virtual int WaitDescriptor() { return -1; }
  // Handles what is ready without blocking; true when something happened
  // (a message was queued or a send was answered).
  virtual bool Pump() = 0;
  // The queue is empty and the caller would block; true when the source
  // did something that may have produced messages.
  virtual bool OnIdle() { return false; }
};

void AddEventSource(EventSource* source);
void RemoveEventSource(EventSource* source);
// True when some source is installed: a modal loop could then be ended by
// input; without one it would wait forever.
bool HasEventSources();

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since some start; wraps around like GetTickCount.
  virtual DWORD NowMs() = 0;
};

// nullptr restores the monotonic system clock.
void SetClock(Clock* clock);

// When the next timer of this process is due (clock time), if any.
std::optional<DWORD> NextTimerDue();

class WindowLink {
 public:
  virtual ~WindowLink() = default;
  // A fresh handle no process of the user is using, or 0 when none is left.
  virtual HWND AllocateHandle() = 0;
  virtual void ReleaseHandle(HWND hwnd) = 0;
  // For handles that are not windows of this process.
  virtual bool IsRemoteWindow(HWND hwnd) = 0;
  // Waits for the receiver's result, answering sends made to this
  // process's windows meanwhile. False when hwnd is not a window.
  virtual bool SendRemote(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                          LRESULT* result) = 0;
  virtual bool PostRemote(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// nullptr removes the link.
void SetWindowLink(WindowLink* link);
WindowLink* CurrentWindowLink();

class DefaultPainting {
 public:
  virtual ~DefaultPainting() = default;
  virtual LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

void SetDefaultPainting(DefaultPainting* painting);

}  // namespace vez
