// The queue: order of retrieval, filters, quit, paint, timers and the
// event sources that feed it.
#include <gtest/gtest.h>

#include "platform/user/user.h"
#include "platform/user/window_hooks.h"
#include "tests/user/window_test_support.h"

namespace vez {
namespace {

using test::Log;
using test::MakeChild;
using test::MakeTopLevel;
using test::ResetLog;

// Time moves only when a test adds to now, so a timer falls due on an exact tick and not by how
// fast the test runs.
class ManualClock : public Clock {
 public:
  DWORD NowMs() override { return now; }
  DWORD now = 1000;
};

// Dispatches until PeekMessage finds nothing, so it does not wait for new input. WM_QUIT is taken
// out but not dispatched: a quit left pending would otherwise end a GetMessage in a later test.
void Drain() {
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) continue;
    DispatchMessage(&msg);
  }
}

class MessageQueueTest : public ::testing::Test {
 protected:
  // What earlier tests left queued is handled before the clock is replaced and the log cleared, so
  // none of it shows up in this test's lines.
  void SetUp() override {
    Drain();
    SetClock(&clock_);
    ResetLog();
  }
  void TearDown() override {
    Drain();
    // The clock is a member of this fixture and dies with it, so the queue has to let go of the
    // pointer here.
    SetClock(nullptr);
    ResetLog();
  }
  ManualClock clock_;
};

TEST_F(MessageQueueTest, PostedMessagesComeInOrderAndTheFilterTakesChildren) {
  HWND top = MakeTopLevel("top");
  HWND kid = MakeChild(top, "kid");
  HWND other = MakeTopLevel("other");
  PostMessage(other, WM_USER, 1, 0);
  PostMessage(kid, WM_USER, 2, 0);
  PostMessage(top, WM_USER, 3, 0);
  MSG msg;
  // The messages were posted as 1 (other), 2 (kid), 3 (top). Asking for top passes over 1 and
  // yields 2 and then 3: a child's messages match its parent's filter, and posting order holds
  // among the matches.
  ASSERT_TRUE(PeekMessage(&msg, top, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 2);
  ASSERT_TRUE(PeekMessage(&msg, top, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3);
  EXPECT_FALSE(PeekMessage(&msg, top, 0, 0, PM_REMOVE));
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.wParam, 1);
  ASSERT_TRUE(PeekMessage(&msg, 0, WM_USER, WM_USER, PM_REMOVE)) << "still there after NOREMOVE";
  EXPECT_EQ(msg.hwnd, other);
  DestroyWindow(top);
  DestroyWindow(other);
}

TEST_F(MessageQueueTest, QuitComesAfterPostedMessagesWhateverTheFilter) {
  HWND hwnd = MakeTopLevel("q");
  // Requested before WM_USER is posted, yet delivered after it: a quit waits until the posted
  // messages are gone.
  PostQuitMessage(7);
  PostMessage(hwnd, WM_USER, 0, 0);
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, WM_USER);
  EXPECT_FALSE(GetMessage(&msg, hwnd, WM_USER, WM_USER)) << "WM_QUIT ignores the filter";
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 7);
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) << "taken once";
  DestroyWindow(hwnd);
}

TEST_F(MessageQueueTest, PaintComesWhenNothingIsPostedAndStopsOnceValidated) {
  HWND hwnd = MakeTopLevel("paint", WS_POPUP | WS_VISIBLE);
  Drain();  // the first paint after showing
  InvalidateRect(hwnd, nullptr, true);
  PostMessage(hwnd, WM_USER, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER);
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_PAINT);
  RECT update;
  // Taking WM_PAINT out of the queue does not validate anything, so the update area is still there
  // until the message is dispatched. It is the whole 200 by 100 window, as a plain WS_POPUP has no
  // frame to subtract.
  EXPECT_TRUE(GetUpdateRect(hwnd, &update, false));
  EXPECT_EQ(update, (RECT{0, 0, 200, 100}));
  DispatchMessage(&msg);  // DefWindowProc validates
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  ShowWindow(hwnd, SW_HIDE);
  InvalidateRect(hwnd, nullptr, true);
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) << "a hidden window is not painted";
  DestroyWindow(hwnd);
}

TEST_F(MessageQueueTest, APaintHandlerThatValidatesNothingIsNotAskedForever) {
  HWND hwnd = MakeTopLevel("lazy", WS_POPUP | WS_VISIBLE);
  // This handler runs in place of DefWindowProc, which is what would have validated the window, so
  // the update area is never cleared by painting.
  Log().handlers[WM_PAINT] = [](HWND, WPARAM, LPARAM) -> LRESULT { return 0; };
  int paints = 0;
  MSG msg;
  // The limit of 10 turns a WM_PAINT that keeps coming back into a wrong count instead of a test
  // that hangs.
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE) && paints < 10) {
    if (msg.message == WM_PAINT) ++paints;
    DispatchMessage(&msg);
  }
  EXPECT_EQ(paints, 1);
  DestroyWindow(hwnd);
}

TEST_F(MessageQueueTest, TimersFireWhenDueOnceEachAndFollowTheClock) {
  HWND hwnd = MakeTopLevel("timer");
  // Set at 1000 with a period of 112, the timer is due at 1112. The peek at 1111 finds nothing,
  // and the one at 2111 finds a single message although several periods have gone by.
  ASSERT_EQ(SetTimer(hwnd, 112, 112, nullptr), 112);
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  clock_.now += 111;
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  clock_.now += 1000;  // long overdue: still one message
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_TIMER);
  EXPECT_EQ(msg.wParam, 112);
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  // The next period counts from the moment the late message was retrieved, 2111 + 112 = 2223, and
  // not from the missed 1112, so no burst of ticks catches up.
  EXPECT_EQ(NextTimerDue(), clock_.now + 112);
  EXPECT_TRUE(KillTimer(hwnd, 112));
  clock_.now += 500;
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  DestroyWindow(hwnd);
}

TEST_F(MessageQueueTest, ProcessTimersGetFreshIdsAndCallTheirProcedure) {
  // Static because a lambda that captures could not become a plain TIMERPROC. It outlives the
  // test, hence the reset on the next line for repeated runs.
  static int ticks = 0;
  ticks = 0;
  TIMERPROC proc = [](HWND, UINT, UINT, DWORD) { ++ticks; };
  // Without a window the id passed in is not used: the returned one is what tells the two timers
  // apart and what KillTimer needs.
  UINT a = SetTimer(0, 0, 10, proc);
  UINT b = SetTimer(0, 0, 10, proc);
  EXPECT_NE(a, 0);
  EXPECT_NE(a, b);
  clock_.now += 10;
  // Dispatching WM_TIMER is what calls the procedure, so the ticks are counted while the queue is
  // drained.
  Drain();
  EXPECT_EQ(ticks, 2);
  KillTimer(0, a);
  KillTimer(0, b);
}

TEST_F(MessageQueueTest, TranslateTurnsAKeyWithACharacterIntoWmChar) {
  HWND hwnd = MakeTopLevel("keys", WS_POPUP | WS_VISIBLE);
  // Keys go to the window with the focus. The drain that follows removes what showing and focusing
  // left behind, so the key is the next message.
  SetFocus(hwnd);
  Drain();
  PostKeyInput(WM_KEYDOWN, VK_A, 'a');
  // Queued behind the key so that the test can tell whether WM_CHAR is put ahead of waiting
  // messages or appended after them.
  PostMessage(hwnd, WM_USER, 0, 0);
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, WM_KEYDOWN);
  EXPECT_NE(GetKeyState(VK_A) & 0x8000, 0);
  EXPECT_TRUE(TranslateMessage(&msg));
  ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, WM_CHAR) << "the character comes before what was already waiting";
  EXPECT_EQ(msg.wParam, 'a');
  PostKeyInput(WM_KEYUP, VK_A, 'a');
  Drain();
  // The whole value must be 0 after the release, not just the 0x8000 bit that says the key is
  // down.
  EXPECT_EQ(GetKeyState(VK_A), 0);
  DestroyWindow(hwnd);
}

TEST_F(MessageQueueTest, AClickOnAChildNotifiesItsParentFirst) {
  HWND top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE);
  HWND kid = MakeChild(top, "kid");
  Drain();
  ResetLog();
  Log().quiet = {WM_PAINT, WM_ACTIVATE, WM_NCACTIVATE, WM_SETFOCUS, WM_KILLFOCUS};
  // Screen coordinates: top is at (10, 20) and kid at (5, 5) inside it, so the point lies at (2,
  // 3) within kid. The call returns the window that was hit.
  EXPECT_EQ(PostMouseInput(WM_RBUTTONDOWN, POINT{10 + 7, 20 + 8}, MK_RBUTTON), kid);
  Drain();
  EXPECT_EQ(Log().lines, (std::vector<std::string>{"top:WM_PARENTNOTIFY", "kid:WM_RBUTTONDOWN"}));
  DestroyWindow(top);
}

// Has nothing to offer when pumped and produces a message only when the queue goes idle. Returning
// true from OnIdle reports that there was something to do, so the waiting GetMessage looks at the
// queue again.
class ScriptedSource : public EventSource {
 public:
  explicit ScriptedSource(HWND target) : target_(target) {}
  bool Pump() override { return false; }
  bool OnIdle() override {
    ++idle_calls;
    PostMessage(target_, WM_USER, 42, 0);
    return true;
  }
  int idle_calls = 0;

 private:
  HWND target_;
};

TEST_F(MessageQueueTest, AnIdleSourceFeedsAWaitingGetMessage) {
  HWND hwnd = MakeTopLevel("idle");
  ScriptedSource source(hwnd);
  AddEventSource(&source);
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.wParam, 42);
  EXPECT_EQ(source.idle_calls, 1);
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) << "peeking never idles";
  // The source is a local that was registered by address, so it is taken off the list before it
  // goes out of scope.
  RemoveEventSource(&source);
  DestroyWindow(hwnd);
}

}  // namespace
}  // namespace vez
