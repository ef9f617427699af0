// Device contexts of windows and the pixels behind them.
//
// Every top-level window has a surface: a raster the size of its window
// rectangle (frame included) that all its windows paint into. A backend
// shows the surfaces (or, headless, keeps them for snapshots). Child
// windows paint into their top-level window's surface, clipped to their
// own client area and those of their ancestors; a parent is not clipped by
// its children, so a child whose area the parent painted over is
// invalidated and paints again after it.
#pragma once

#include <memory>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/geometry.h"
#include "platform/gdi/raster.h"
#include "platform/kernel/win_types.h"

namespace vez {

struct PAINTSTRUCT {
  HDC hdc = 0;
  BOOL fErase = false;  // true when the background still needs erasing
  RECT rcPaint;
};

// The client area's device context (hwnd 0: the whole screen).
HDC GetDC(HWND hwnd);
// The whole window, frame included.
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);

// Takes the update region: the DC is clipped to it, the region is cleared,
// the background is erased with WM_ERASEBKGND when that was asked for, and
// a window with a frame gets WM_NCPAINT first.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);

// The surface of a top-level window (of hwnd's top-level window), made or
// resized to the window's size as needed; nullptr when hwnd is no window.
std::shared_ptr<Raster> WindowSurface(HWND hwnd);
// The surface as it is, without making or resizing it.
std::shared_ptr<Raster> ExistingWindowSurface(HWND top_level);
// Surfaces are dropped when their window is destroyed.
void ForgetWindowSurface(HWND top_level);

// Painting of whole windows now: every pending WM_PAINT of the window and
// its descendants is sent (parents first).
void PaintWindowTree(HWND hwnd);

}  // namespace vez
