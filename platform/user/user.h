// The window manager: window classes, windows and their procedures,
// the message queue, timers, focus, capture and window properties.
//
// One thread. Every window of this process lives in one table keyed by its
// handle. A handle that is not in the table may belong to another process
// of the same user; send, post and IsWindow then go through the installed
// WindowLink (window_hooks.h).
//
// Order of retrieval in GetMessage and PeekMessage, as the program expects
// it: every event source is pumped first (sends from other processes are
// answered there, whatever the filter), then posted messages in order, then
// the quit message, then WM_PAINT for a visible window with an update
// region, then WM_TIMER for a due timer. A window filter matches the window
// and all its descendants; a message range of 0, 0 matches all messages.
// WM_QUIT is returned whatever the filter.
//
// Destruction: DestroyWindow destroys the windows the window owns first,
// then sends WM_DESTROY to the window and then to its descendants (parents
// before children), then WM_NCDESTROY to the descendants and last to the
// window (children before parents), and frees the handles in that order.
// Posted messages and timers of a destroyed window are discarded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/gdi/geometry.h"
#include "platform/kernel/win_types.h"
#include "platform/user/user_types.h"
#include "platform/user/window_messages.h"
#include "platform/user/window_styles.h"

namespace vez {

// --- Classes ---------------------------------------------------------------

// Class names compare without regard to case. 0 when the name is taken or
// the class is incomplete.
ATOM RegisterClass(const WNDCLASS* wc);
// Fails while a window of the class exists.
BOOL UnregisterClass(const char* class_name, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, const char* class_name, WNDCLASS* out);
// Copies at most max_count - 1 characters and a terminator.
int GetClassName(HWND hwnd, char* out, int max_count);
// Whether the window is of the named class (names compare without regard
// to case); false for no window.
bool IsClass(HWND hwnd, const char* class_name);
// The handle of a module's icon resource (rtIcon: a 16-colour picture in
// text form, as bitmaps are), 0 when it has none or its picture is
// malformed. Icons only name their resource here: nothing draws them.
HICON LoadIcon(HINSTANCE instance, const char* name);

// --- Creation and destruction ---------------------------------------------

// parent: for WS_CHILD the parent window; for other windows the owner.
// menu: for WS_CHILD the control id.
HWND CreateWindowEx(DWORD ex_style, const char* class_name, const char* window_name, DWORD style,
                    int x, int y, int width, int height, HWND parent, HMENU menu,
                    HINSTANCE instance, void* param);
HWND CreateWindow(const char* class_name, const char* window_name, DWORD style, int x, int y,
                  int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                  void* param);
BOOL DestroyWindow(HWND hwnd);

// A window of this process, or of another process of the user that is
// still running.
BOOL IsWindow(HWND hwnd);
// A window of this process only.
bool IsLocalWindow(HWND hwnd);

// --- Procedures and window data -------------------------------------------

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Indices GWL_*; index >= 0 addresses the extra window bytes (4 bytes each).
// GWL_WNDPROC and GWL_USERDATA hold pointer-sized values.
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);
WORD GetWindowWord(HWND hwnd, int index);
WORD SetWindowWord(HWND hwnd, int index, WORD value);

BOOL SetWindowText(HWND hwnd, const char* text);
int GetWindowText(HWND hwnd, char* out, int max_count);
int GetWindowTextLength(HWND hwnd);
// The text as stored (no message is sent); empty for foreign windows.
std::string WindowText(HWND hwnd);
// The font a window draws its text with: its WM_GETFONT answer, else the
// system font (also for no window).
HFONT WindowFont(HWND hwnd);

// Properties: a value by name (names compare without regard to case).
BOOL SetProp(HWND hwnd, const char* name, HANDLE value);
HANDLE GetProp(HWND hwnd, const char* name);
HANDLE RemoveProp(HWND hwnd, const char* name);

// --- Relations ------------------------------------------------------------

HWND GetParent(HWND hwnd);  // a child's parent, else the owner
HWND GetWindow(HWND hwnd, UINT relation);
BOOL IsChild(HWND parent, HWND hwnd);  // any descendant
// Control ids are 16-bit values: -4 and 0xFFFC name the same control.
HWND GetDlgItem(HWND parent, int id);
int GetDlgCtrlID(HWND hwnd);
// Top-level windows of this process, top of the Z order first.
HWND GetTopWindow(HWND parent);
// Calls fn for every descendant, in Z order, depth first; stops on false.
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC fn, LPARAM data);
BOOL EnumWindows(WNDENUMPROC fn, LPARAM data);

// --- Position, size, visibility -------------------------------------------

BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL GetWindowRect(HWND hwnd, RECT* out);  // screen coordinates
BOOL GetClientRect(HWND hwnd, RECT* out);  // origin 0, 0
// A child's window rectangle in its parent's client coordinates; a
// top-level window's on the screen; empty for no window.
RECT RectInParent(HWND hwnd);
BOOL ClientToScreen(HWND hwnd, POINT* p);
BOOL ScreenToClient(HWND hwnd, POINT* p);
// Converts count points from from's client coordinates to to's (0: screen).
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
// The rectangle a window needs for the given client rectangle.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD ex_style);
// Returns whether the window was visible before.
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);  // the window and all its ancestors
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL BringWindowToTop(HWND hwnd);
// The deepest visible, enabled window under a screen point.
HWND WindowFromPoint(POINT screen);
// The child of parent under a point of parent's client area, parent itself
// when no child is there, 0 when the point is outside.
HWND ChildWindowFromPoint(HWND parent, POINT client);

int GetSystemMetrics(int index);
// The screen the backend shows (640 x 480 until a backend says otherwise).
void SetScreenSize(int width, int height);

// --- Enabling, focus, activation, capture ---------------------------------

// Returns whether the window was disabled before.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
HWND SetFocus(HWND hwnd);  // returns the window that had the focus
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

// --- Painting state (drawing itself is the drawing layer's) ---------------

// rect in client coordinates; nullptr is the whole client area.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
// The bounding box of the update region; false when there is none.
BOOL GetUpdateRect(HWND hwnd, RECT* out, BOOL erase);
// Sends WM_PAINT now to the window (and its children) when it has an
// update region.
BOOL UpdateWindow(HWND hwnd);

// --- Messages -------------------------------------------------------------

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// hwnd 0 posts a message for this process's queue without a window.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Posts a message whose parameters stay valid only while something is
// kept (a mapped block of another process): release runs once the message
// has been dispatched, or when it is discarded with its window. A message
// taken from the queue and never dispatched is released after 32 later
// ones. The release runs at once when the post fails.
BOOL PostMessageHeld(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                     std::function<void()> release);
// Returns 0 for WM_QUIT, else 1. Blocks until a message is there.
BOOL GetMessage(MSG* msg, HWND filter, UINT first, UINT last);
BOOL PeekMessage(MSG* msg, HWND filter, UINT first, UINT last, UINT flags);
// Blocks until something may be in the queue.
BOOL WaitMessage();
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
void PostQuitMessage(int exit_code);
// How many messages this process has posted to its own queue so far: a
// loop that polls can tell that nothing new was posted since it looked.
std::uint64_t PostedMessageCount();
DWORD GetTickCount();
DWORD GetMessageTime();
POINT GetMessagePos();

// --- Timers ---------------------------------------------------------------

// hwnd 0: a timer of the process with a new id (the result). A timer of
// the same window and id replaces the old one.
UINT SetTimer(HWND hwnd, UINT id, UINT elapse_ms, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT id);

// --- Input from a backend -------------------------------------------------

// Key messages: the character the key produces (an 8-bit Windows text
// character, 0 for none) travels in bits 16 to 23 of lParam, so that
// TranslateMessage can make WM_CHAR from it.
LPARAM MakeKeyParam(BYTE character, bool released);
// Posts a key message to the focus window (else the active window).
void PostKeyInput(UINT message, WPARAM virtual_key, BYTE character);
// Posts a mouse message (WM_MOUSEMOVE, WM_xBUTTONxxx) to the window under
// the screen point, or to the capture window, in its client coordinates.
// Returns the target (0 when none).
HWND PostMouseInput(UINT message, POINT screen, WPARAM keys);
// Posts WM_MOUSEWHEEL (delta: WHEEL_DELTA a notch, positive away from the
// person) to the window under the screen point, or to the capture window.
// Returns the target (0 when none).
HWND PostWheelInput(POINT screen, int delta);
// Key state as GetMessage has seen it: bit 0x8000 when the key is down.
int GetKeyState(int virtual_key);
void SetKeyDown(int virtual_key, bool down);
BOOL GetCursorPos(POINT* out);
BOOL SetCursorPos(int x, int y);

}  // namespace vez
