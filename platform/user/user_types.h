// Records of the window manager's interface: window procedures, messages,
// window classes, creation parameters and position changes.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/geometry.h"
#include "platform/kernel/win_types.h"

namespace vez {

using ATOM = WORD;
using LONG = std::int32_t;
using LONG_PTR = std::intptr_t;
using HICON = HANDLE;
using HCURSOR = HANDLE;
using HMENU = HANDLE;  // for a child window: its control id

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT message, UINT id, DWORD time);

struct MSG {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;  // GetTickCount() when the message was posted or made
  POINT pt;        // cursor position (screen) at that time
};

struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;  // extra window bytes, zeroed at creation
  HINSTANCE hInstance = 0;
  HICON hIcon = 0;
  HCURSOR hCursor = 0;
  HBRUSH hbrBackground = 0;
  const char* lpszMenuName = nullptr;
  const char* lpszClassName = nullptr;
};

// lParam of WM_NCCREATE and WM_CREATE.
struct CREATESTRUCT {
  void* lpCreateParams = nullptr;
  HINSTANCE hInstance = 0;
  HMENU hMenu = 0;
  HWND hwndParent = 0;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  DWORD style = 0;
  const char* lpszName = nullptr;
  const char* lpszClass = nullptr;
  DWORD dwExStyle = 0;
};

// lParam of WM_WINDOWPOSCHANGING (a handler may rewrite x, y, cx, cy and
// flags) and of WM_WINDOWPOSCHANGED (what was applied). x and y are in the
// parent's client coordinates (the screen's for a top-level window).
struct WINDOWPOS {
  HWND hwnd = 0;
  HWND hwndInsertAfter = 0;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
};

// lParam of WM_GETMINMAXINFO.
struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

}  // namespace vez
