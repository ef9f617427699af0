// Classes, creation and destruction: what a window hears, in which order.
#include <gtest/gtest.h>

#include "platform/kernel/module.h"
#include "platform/kernel/resources.h"
#include "platform/user/user.h"
#include "tests/user/window_test_support.h"

namespace vez {
namespace {

using test::Log;
using test::MakeChild;
using test::MakeTopLevel;
using test::Only;
using test::ResetLog;

// Used for classes whose windows should not write to the shared message log.
LRESULT PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

TEST(WindowClasses, NamesCompareWithoutCaseAndCannotBeTakenTwice) {
  WNDCLASS wc;
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = "KRVLifecycleClass";
  ASSERT_NE(RegisterClass(&wc), 0);
  WNDCLASS again = wc;
  again.lpszClassName = "krvlifecycleclass";
  // Differs from the registered name only in case, which still counts as the same class.
  EXPECT_EQ(RegisterClass(&again), 0);

  WNDCLASS info;
  ASSERT_TRUE(GetClassInfo(0, "KRVLIFECYCLECLASS", &info));
  EXPECT_STREQ(info.lpszClassName, "KRVLifecycleClass");

  HWND hwnd = CreateWindow("krvLifecycleClass", "x", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_NE(hwnd, 0);
  char name[64];
  // Reports the name as registered, not as spelled in CreateWindow. The length leaves out the
  // terminator: 3 + 9 + 5 = 17.
  EXPECT_EQ(GetClassName(hwnd, name, sizeof name), 17);
  EXPECT_STREQ(name, "KRVLifecycleClass");
  EXPECT_FALSE(UnregisterClass("KRVLifecycleClass", 0)) << "a window of the class exists";
  DestroyWindow(hwnd);
  EXPECT_TRUE(UnregisterClass("KRVLifecycleClass", 0));
}

// Each class lacks one of the two things registration insists on, a procedure or a name; failure
// is reported as 0.
TEST(WindowClasses, IncompleteClassesAndUnknownNamesFail) {
  WNDCLASS no_proc;
  no_proc.lpszClassName = "NoProc";
  EXPECT_EQ(RegisterClass(&no_proc), 0);
  WNDCLASS no_name;
  no_name.lpfnWndProc = PlainProc;
  EXPECT_EQ(RegisterClass(&no_name), 0);
  EXPECT_EQ(CreateWindow("NoSuchClass", "", 0, 0, 0, 1, 1, 0, 0, 0, nullptr), 0);
}

TEST(WindowClasses, IconsAreFoundByNameWhenTheirPictureIsWhole) {
  const HINSTANCE module = RegisterModule("ICONTEST");
  RegisterResource(module, rtIcon, ResourceName("GOOD"), "0F\nF0\n");
  // The second row is one character shorter than the first, so the picture is not a full rectangle
  // and no icon comes of it. PICTURE has whole rows but is registered as a bitmap, and the lookup
  // for icons goes by type as well as name.
  RegisterResource(module, rtIcon, ResourceName("TORN"), "0F\nF\n");
  RegisterResource(module, rtBitmap, ResourceName("PICTURE"), "0F\nF0\n");
  const HICON good = LoadIcon(module, "GOOD");
  EXPECT_NE(good, 0);
  EXPECT_EQ(LoadIcon(module, "good"), good) << "names compare without case";
  for (const char* missing : {"TORN", "PICTURE", "NONE"}) EXPECT_EQ(LoadIcon(module, missing), 0) << missing;
  EXPECT_EQ(LoadIcon(module, nullptr), 0);
}

TEST(WindowCreation, MessagesArriveInOrderAndTheTextIsStored) {
  ResetLog();
  HWND hwnd = MakeTopLevel("main");
  ASSERT_NE(hwnd, 0);
  // The name is already there in the WM_NCCREATE line although the text is not stored yet, because
  // the recording procedure takes it from the creation data for that message.
  EXPECT_EQ(Log().lines, (std::vector<std::string>{"main:WM_NCCREATE", "main:WM_CREATE",
                                                   "main:WM_SIZE", "main:WM_MOVE"}));
  EXPECT_EQ(WindowText(hwnd), "main");
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_FALSE(IsWindowVisible(hwnd));
  DestroyWindow(hwnd);
}

TEST(WindowCreation, CreateReturningMinusOneDestroysTheWindow) {
  ResetLog();
  // By WM_CREATE the window already exists, so refusing takes it through the ordinary WM_DESTROY
  // and WM_NCDESTROY before CreateWindow returns 0.
  Log().handlers[WM_CREATE] = [](HWND, WPARAM, LPARAM) -> LRESULT { return -1; };
  EXPECT_EQ(MakeTopLevel("refused"), 0);
  EXPECT_EQ(Only({WM_DESTROY, WM_NCDESTROY}),
            (std::vector<std::string>{"refused:WM_DESTROY", "refused:WM_NCDESTROY"}));
  // These tests have no fixture to clean up, and the handler left in the shared log would refuse
  // the windows of the tests that follow.
  ResetLog();
}

TEST(WindowCreation, AChildNeedsAnExistingParent) {
  EXPECT_EQ(MakeChild(0, "orphan"), 0);
  // A handle that names no window is turned down just like no parent at all.
  EXPECT_EQ(MakeChild(0x7777, "orphan"), 0);
}

TEST(WindowCreation, VisibleStyleShowsTheWindowAfterCreation) {
  ResetLog();
  HWND hwnd = MakeTopLevel("shown", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
  std::vector<std::string> lines = Log().lines;
  auto create = std::find(lines.begin(), lines.end(), "shown:WM_CREATE");
  auto show = std::find(lines.begin(), lines.end(), "shown:WM_SHOWWINDOW");
  // Only show needs this check: a missing WM_CREATE would leave create at end(), and the
  // comparison below would then fail by itself.
  ASSERT_NE(show, lines.end());
  EXPECT_LT(create, show);
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_EQ(GetActiveWindow(), hwnd);
  DestroyWindow(hwnd);
}

TEST(WindowDestruction, DestroyGoesToParentsFirstAndNcDestroyToChildrenFirst) {
  HWND top = MakeTopLevel("top");
  HWND a = MakeChild(top, "a", 1);
  HWND a1 = MakeChild(a, "a1", 11);
  HWND b = MakeChild(top, "b", 2);
  ResetLog();
  Log().quiet = {WM_PARENTNOTIFY, WM_KILLFOCUS, WM_SHOWWINDOW};
  ASSERT_TRUE(DestroyWindow(top));
  // WM_DESTROY walks the tree from the top down, finishing a's branch before b. WM_NCDESTROY comes
  // back from the leaves up, so a1 goes before a, and top goes last. A parent can therefore still
  // reach its children during WM_DESTROY.
  EXPECT_EQ(Log().lines, (std::vector<std::string>{
                             "top:WM_DESTROY", "a:WM_DESTROY", "a1:WM_DESTROY", "b:WM_DESTROY",
                             "a1:WM_NCDESTROY", "a:WM_NCDESTROY", "b:WM_NCDESTROY",
                             "top:WM_NCDESTROY"}));
  for (HWND h : {top, a, a1, b}) EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(DestroyWindow(top));
}

TEST(WindowDestruction, OwnedWindowsGoBeforeTheirOwner) {
  HWND owner = MakeTopLevel("owner");
  // With WS_POPUP and no WS_CHILD, the window passed in the parent's place becomes the owner.
  HWND owned = CreateWindow(test::RecordingClass(), "owned", WS_POPUP, 0, 0, 5, 5, owner, 0, 0,
                            nullptr);
  ASSERT_NE(owned, 0);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
  ResetLog();
  DestroyWindow(owner);
  EXPECT_EQ(Only({WM_DESTROY}),
            (std::vector<std::string>{"owned:WM_DESTROY", "owner:WM_DESTROY"}));
  EXPECT_FALSE(IsWindow(owned));
}

TEST(WindowDestruction, AHandlerThatDestroysAgainDoesNoHarm) {
  HWND hwnd = MakeTopLevel("twice");
  HWND kid = MakeChild(hwnd, "kid");
  ResetLog();
  // Handlers are stored by message, not by window, so this runs for both twice and kid. Kid's call
  // also tries to destroy its parent, which is already on its way out. Each window must still end
  // with exactly one WM_NCDESTROY.
  Log().handlers[WM_DESTROY] = [](HWND h, WPARAM, LPARAM) -> LRESULT {
    DestroyWindow(h);
    DestroyWindow(GetParent(h));
    return 0;
  };
  DestroyWindow(hwnd);
  EXPECT_EQ(Only({WM_NCDESTROY}),
            (std::vector<std::string>{"kid:WM_NCDESTROY", "twice:WM_NCDESTROY"}));
  EXPECT_FALSE(IsWindow(kid));
  // Removes the WM_DESTROY handler, which would otherwise act on the windows of later tests.
  ResetLog();
}

TEST(WindowDestruction, QueuedMessagesAndTimersOfTheWindowAreDiscarded) {
  HWND hwnd = MakeTopLevel("queued");
  PostMessage(hwnd, WM_USER, 1, 2);
  SetTimer(hwnd, 5, 1, nullptr);
  DestroyWindow(hwnd);
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  // The 1 ms timer may not have been due at the peek above, so it is this failure that shows it
  // went with its window.
  EXPECT_FALSE(KillTimer(hwnd, 5));
}

TEST(WindowRelations, ChildrenParentsIdsAndSiblings) {
  HWND top = MakeTopLevel("rel");
  HWND a = MakeChild(top, "a", 100);
  HWND b = MakeChild(top, "b", 200);
  HWND deep = MakeChild(b, "deep", 300);
  EXPECT_EQ(GetParent(a), top);
  EXPECT_EQ(GetDlgItem(top, 200), b);
  // GetDlgItem stops at direct children, while IsChild below accepts a descendant at any depth.
  EXPECT_EQ(GetDlgItem(top, 300), 0) << "only direct children";
  EXPECT_EQ(GetDlgCtrlID(deep), 300);
  EXPECT_TRUE(IsChild(top, deep));
  EXPECT_FALSE(IsChild(a, deep));
  // Siblings are linked in the order they were created: a is the first child, b follows it, and 0
  // marks the end of the chain.
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), 0);
  EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);
  DestroyWindow(top);
}

}  // namespace
}  // namespace vez
