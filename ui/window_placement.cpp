/*
 * Computes a dialog's top left corner from its current size and the screen size, then moves it
 * without resizing, restacking or activating it. If the window or cursor position cannot be read,
 * the window stays put.
 */
#include "ui/window_placement.h"

#include <algorithm>

#include "platform/user/user.h"

namespace vez {
namespace {

void MoveTo(HWND hwnd, int left, int top) {
  SetWindowPos(hwnd, 0, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void CentreOnScreen(HWND hwnd) {
  RECT r;
  if (!GetWindowRect(hwnd, &r)) return;
  const int left = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - r.width()) / 2);
  const int top = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - r.height()) / 2);
  MoveTo(hwnd, left, top);
}

void CentreOnCursor(HWND hwnd) {
  RECT r;
  POINT cursor;
  if (!GetWindowRect(hwnd, &r) || !GetCursorPos(&cursor)) return;
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // On a screen 1024 wide, a window 300 wide with the cursor at 1000 would start at 850 and is
  // pulled back to 724. One wider than the screen starts at 0.
  const int left = std::clamp(cursor.x - r.width() / 2, 0, std::max(0, sw - r.width()));
  const int top = std::clamp(cursor.y - r.height() / 2, 0, std::max(0, sh - r.height()));
  MoveTo(hwnd, left, top);
}

}  // namespace vez
