// Rectangles, frames, the position-changing notification and show commands.
#include <gtest/gtest.h>

#include "platform/user/user.h"
#include "tests/user/window_test_support.h"

namespace vez {
namespace {

using test::Log;
using test::MakeChild;
using test::MakeTopLevel;
using test::ResetLog;

// A window that refuses every place but one, as a hidden main window does.
LRESULT PinTo(HWND, WPARAM, LPARAM lParam) {
  // The structure belongs to the caller, which reads it back after the handler returns, so writing
  // to it in place changes where the window ends up.
  auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
  wp->x = -10;
  wp->y = -100;
  wp->cx = 10;
  wp->cy = 10;
  return 0;
}

TEST(WindowPosition, AChangingHandlerCanRewriteEveryMoveAndResize) {
  HWND hwnd = MakeTopLevel("pinned");
  ResetLog();
  Log().handlers[WM_WINDOWPOSCHANGING] = PinTo;
  struct Case {
    const char* what;
    std::function<void()> act;
  };
  // The show commands move and size the window too, so they have to pass through the same
  // notification as the direct calls.
  const Case cases[] = {
      {"move", [&] { MoveWindow(hwnd, 100, 100, 300, 200, true); }},
      {"set pos", [&] { SetWindowPos(hwnd, 0, 5, 5, 50, 50, SWP_NOZORDER); }},
      {"maximize", [&] { ShowWindow(hwnd, SW_SHOWMAXIMIZED); }},
      {"minimize", [&] { ShowWindow(hwnd, SW_MINIMIZE); }},
      {"restore", [&] { ShowWindow(hwnd, SW_RESTORE); }},
  };
  for (const Case& c : cases) {
    c.act();
    RECT r;
    GetWindowRect(hwnd, &r);
    // The pinned place as edges: right is -10 + 10 = 0 and bottom is -100 + 10 = -90.
    EXPECT_EQ(r, (RECT{-10, -100, 0, -90})) << c.what;
  }
  // Drops the PinTo handler from the shared log, or the windows of later tests would be pinned as
  // well.
  ResetLog();
  DestroyWindow(hwnd);
}

TEST(WindowPosition, ChangedFollowsChangingAndSendsSizeAndMove) {
  HWND hwnd = MakeTopLevel("mover");
  ResetLog();
  Log().quiet = {WM_GETMINMAXINFO};
  MoveWindow(hwnd, 30, 40, 120, 90, true);
  EXPECT_EQ(Log().lines,
            (std::vector<std::string>{"mover:WM_WINDOWPOSCHANGING", "mover:WM_WINDOWPOSCHANGED",
                                      "mover:WM_SIZE", "mover:WM_MOVE"}));
  // Clears the quiet list along with the lines, so a WM_GETMINMAXINFO sent by the second move
  // would show up and fail the comparison.
  ResetLog();
  MoveWindow(hwnd, 30, 40, 120, 90, true);
  EXPECT_EQ(Log().lines,
            (std::vector<std::string>{"mover:WM_WINDOWPOSCHANGING", "mover:WM_WINDOWPOSCHANGED"}))
      << "nothing changed: no WM_SIZE, no WM_MOVE";
  DestroyWindow(hwnd);
}

TEST(WindowPosition, FramesAndClientCoordinates) {
  // Caption (19) and a one-pixel border; a child at (5, 5) in the client.
  HWND top = MakeTopLevel("frame", WS_OVERLAPPED | WS_CAPTION);
  HWND kid = MakeChild(top, "kid");
  RECT client;
  GetClientRect(top, &client);
  // The window is 200 by 100: the two borders leave 200 - 2 = 198 across, and with the caption 100
  // - 2 - 19 = 79 down.
  EXPECT_EQ(client, (RECT{0, 0, 198, 79}));
  POINT p{0, 0};
  ClientToScreen(kid, &p);
  // The window's position, then its frame (1 at the left, 1 + 19 at the top), then the child's own
  // offset, which gives (16, 45).
  EXPECT_EQ(p, (POINT{10 + 1 + 5, 20 + 20 + 5}));
  ScreenToClient(top, &p);
  EXPECT_EQ(p, (POINT{5, 5}));
  // The way back: the client size goes in and the outer rectangle comes out around it, from -1 to
  // 199 and from -20 to 80, which is 200 by 100 again.
  RECT want{0, 0, 198, 79};
  AdjustWindowRectEx(&want, WS_OVERLAPPED | WS_CAPTION, false, 0);
  EXPECT_EQ(want, (RECT{-1, -20, 199, 80}));
  RECT kid_rect;
  GetWindowRect(kid, &kid_rect);
  EXPECT_EQ(kid_rect, (RECT{16, 45, 66, 65}));
  DestroyWindow(top);
}

TEST(WindowPosition, HitTestingFindsTheDeepestEnabledVisibleChild) {
  HWND top = MakeTopLevel("hit", WS_POPUP | WS_VISIBLE);
  HWND kid = MakeChild(top, "kid");
  HWND hidden = CreateWindow(test::RecordingClass(), "hidden", WS_CHILD, 100, 5, 50, 20, top, 0,
                             0, nullptr);
  // The added 10 and 20 are the window's place on the screen. Within the window the point is (6,
  // 6), just inside kid, which starts at (5, 5).
  EXPECT_EQ(WindowFromPoint(POINT{10 + 6, 20 + 6}), kid);
  EXPECT_EQ(WindowFromPoint(POINT{10 + 101, 20 + 6}), top) << "hidden children do not count";
  EnableWindow(kid, false);
  EXPECT_EQ(WindowFromPoint(POINT{10 + 6, 20 + 6}), top) << "nor do disabled ones";
  EXPECT_EQ(WindowFromPoint(POINT{500, 400}), 0);
  // Takes the point in the parent's client coordinates and, unlike WindowFromPoint, also counts a
  // hidden child.
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{101, 6}), hidden);
  DestroyWindow(top);
}

TEST(ShowWindow, ReportsThePreviousStateAndNotifiesOnce) {
  HWND hwnd = MakeTopLevel("show");
  ResetLog();
  // The result tells whether the window was visible before the call, not whether the call worked.
  // The second show finds it visible already and sends no further WM_SHOWWINDOW.
  EXPECT_FALSE(ShowWindow(hwnd, SW_SHOWNORMAL));
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_TRUE(ShowWindow(hwnd, SW_SHOW));
  EXPECT_EQ(test::Only({WM_SHOWWINDOW}), (std::vector<std::string>{"show:WM_SHOWWINDOW"}));
  EXPECT_TRUE(ShowWindow(hwnd, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(hwnd));
  EXPECT_FALSE(ShowWindow(hwnd, SW_HIDE));
  DestroyWindow(hwnd);
}

TEST(ShowWindow, AChildIsVisibleOnlyWithItsParent) {
  HWND top = MakeTopLevel("parent");
  HWND kid = MakeChild(top, "kid");
  // The child has its own visible style from the start; showing the parent alone is enough to make
  // it count as visible.
  EXPECT_FALSE(IsWindowVisible(kid));
  ShowWindow(top, SW_SHOWNA);
  EXPECT_TRUE(IsWindowVisible(kid));
  DestroyWindow(top);
}

TEST(WindowData, ExtraBytesAreBoundsChecked) {
  HWND hwnd = MakeTopLevel("extra");  // 8 extra bytes
  // The setters return the previous value, so a first write gives 0 just as a refused one does.
  // Only reading the value back tells them apart.
  EXPECT_EQ(SetWindowWord(hwnd, 0, 0x1234), 0);
  EXPECT_EQ(GetWindowWord(hwnd, 0), 0x1234);
  // A long takes four bytes, so offset 4 fills bytes 4 to 7, the last of the eight. Offset 5 would
  // need byte 8.
  EXPECT_EQ(SetWindowLong(hwnd, 4, 77), 0);
  EXPECT_EQ(GetWindowLong(hwnd, 4), 77);
  EXPECT_EQ(SetWindowLong(hwnd, 5, 1), 0) << "would run past the end";
  EXPECT_EQ(GetWindowLong(hwnd, 5), 0);
  EXPECT_EQ(GetWindowWord(hwnd, -100), 0);
  EXPECT_EQ(SetWindowLongPtr(hwnd, GWL_USERDATA, 99), 0);
  EXPECT_EQ(GetWindowLongPtr(hwnd, GWL_USERDATA), 99);
  DestroyWindow(hwnd);
}

TEST(WindowData, TextAndPropertiesByName) {
  HWND hwnd = MakeTopLevel("before");
  SetWindowText(hwnd, "after");
  char buf[4];
  // The buffer holds three characters and the terminator; the result counts only the characters.
  // GetWindowTextLength still reports the full five.
  EXPECT_EQ(GetWindowText(hwnd, buf, sizeof buf), 3);
  EXPECT_STREQ(buf, "aft");
  EXPECT_EQ(GetWindowTextLength(hwnd), 5);

  EXPECT_TRUE(SetProp(hwnd, "CLICK", 7));
  EXPECT_EQ(GetProp(hwnd, "click"), 7);
  // The same name in another case replaces the value instead of adding a second property, so the
  // removal returns 8 and leaves nothing behind.
  EXPECT_TRUE(SetProp(hwnd, "Click", 8));
  EXPECT_EQ(RemoveProp(hwnd, "CLICK"), 8);
  EXPECT_EQ(GetProp(hwnd, "CLICK"), 0);
  DestroyWindow(hwnd);
  EXPECT_EQ(GetProp(hwnd, "CLICK"), 0);
}

TEST(Focus, MovesWithKillAndSetNotifications) {
  HWND top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE);
  HWND a = MakeChild(top, "a");
  HWND b = MakeChild(top, "b");
  SetFocus(a);
  ResetLog();
  EXPECT_EQ(SetFocus(b), a);
  EXPECT_EQ(Log().lines, (std::vector<std::string>{"a:WM_KILLFOCUS", "b:WM_SETFOCUS"}));
  EnableWindow(b, false);
  EXPECT_EQ(GetFocus(), 0) << "a disabled window gives up the focus";
  SetFocus(a);
  DestroyWindow(a);
  EXPECT_EQ(GetFocus(), 0);
  // Capture is given to b but top is destroyed: a child that goes down with its parent must lose
  // the capture too.
  SetCapture(b);
  DestroyWindow(top);
  EXPECT_EQ(GetCapture(), 0);
  EXPECT_EQ(GetActiveWindow(), 0);
}

}  // namespace
}  // namespace vez
