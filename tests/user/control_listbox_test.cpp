// The list box as the dialogs use it: single selection with its
// notifications, sorting and searching, and owner-drawn items of one
// height that the parent measures once and draws.
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/user/control_styles.h"
#include "platform/user/user.h"

namespace vez {
namespace {

// These tests send messages and simulated input to a ListBox control and check what it answers and
// what it tells its parent. The fixture opens a popup window whose procedure, ParentProc, stores
// notifications, measure requests and draw requests in the global seen, and Make creates the list
// inside it. Input queued on the headless backend takes effect once RunPending has run, so the
// checks come after that call.
struct Seen {
  std::vector<WORD> notifications;
  int measured = 0;
  std::vector<DRAWITEMSTRUCT> drawn;
};
Seen seen;

LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: seen.notifications.push_back(static_cast<WORD>(HIWORD(lParam))); return 0;
    case WM_MEASUREITEM:
      ++seen.measured;
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 10;
      return 1;
    // The struct is copied because lParam points at the sender's data, while the test reads the
    // records after the message has returned.
    case WM_DRAWITEM: seen.drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam)); return 1;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

class ListBox : public ::testing::Test {
 protected:
  ListBox() {
    // seen is global and outlives a fixture, so records of an earlier test would otherwise count
    // in this one.
    seen = Seen{};
    WNDCLASS wc;
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = "ListBoxTestParent";
    RegisterClass(&wc);
    parent_ = CreateWindow("ListBoxTestParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, 0, 0, 0,
                           nullptr);
  }
  ~ListBox() override { DestroyWindow(parent_); }
  HWND Make(DWORD style) {
    return CreateWindow("ListBox", "", WS_CHILD | WS_VISIBLE | style, 10, 10, 100, 60, parent_,
                        202, 0, nullptr);
  }
  void Add(HWND list, const char* text) {
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }

  // As a member, the backend exists before the constructor body creates the parent and is
  // destroyed after the destructor body removes it.
  HeadlessBackend backend_{HeadlessBackend::Options{.unattended = false}};
  HWND parent_ = 0;
};

TEST_F(ListBox, SingleSelectionFollowsClicksAndKeysAndNotifies) {
  HWND list = Make(LBS_NOTIFY);
  for (const char* s : {"one", "two", "three"}) Add(list, s);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
  const int h = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
  // Item 1 covers the rows from h to 2h - 1, so h + 1 lies inside it.
  backend_.Click(list, POINT{5, h + 1});
  backend_.RunPending();
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  backend_.PressKey(VK_DOWN);
  backend_.RunPending();
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
  backend_.DoubleClick(list, POINT{5, 1});
  backend_.RunPending();
  // Earlier clicks and keys may notify too, so just the last two codes are compared.
  const std::vector<WORD> expected_tail{LBN_SELCHANGE, LBN_DBLCLK};
  ASSERT_GE(seen.notifications.size(), 2u);
  EXPECT_EQ(std::vector<WORD>(seen.notifications.end() - 2, seen.notifications.end()), expected_tail);
  EXPECT_EQ(SendMessage(list, LB_SETSEL, 1, 0), LB_ERR) << "no multiple selection here";
}

TEST_F(ListBox, SortedListsInsertInOrderAndFindByPrefix) {
  HWND list = Make(LBS_SORT | LBS_HASSTRINGS);
  for (const char* s : {"Greek", "arabic", "Cyrillic"}) Add(list, s);
  char text[16];
  // The order ignores case: by byte value "arabic" would come last.
  const char* order[] = {"arabic", "Cyrillic", "Greek"};
  for (int i = 0; i < 3; ++i) {
    SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, order[i]);
  }
  // A start of -1 searches from the first item.
  EXPECT_EQ(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("cy")), 1);
  EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("gree")), LB_ERR);
  // The answer is the number of items left, 3 - 1 = 2.
  EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 2);
  EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 7, 0), LB_ERR);
}

TEST_F(ListBox, OwnerDrawnItemsAreMeasuredOnceAndDrawnByTheParent) {
  HWND list = Make(LBS_OWNERDRAWFIXED | LBS_MULTIPLESEL);
  for (DWORD v : {11u, 22u, 33u, 44u, 55u, 66u, 77u, 88u}) {
    // Without LBS_HASSTRINGS the list keeps the value itself as item data, not a text pointer.
    SendMessage(list, LB_ADDSTRING, 0, static_cast<LPARAM>(v));
  }
  SendMessage(list, LB_SETSEL, 1, 1);
  backend_.Snapshot(parent_);
  EXPECT_EQ(seen.measured, 1);
  EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), 10);
  RECT client;
  GetClientRect(list, &client);
  // Rounding up counts a partly visible last row: a height of 58 gives 67 / 10 = 6.
  const std::size_t visible = static_cast<std::size_t>((client.height() + 9) / 10);
  ASSERT_EQ(seen.drawn.size(), std::min<std::size_t>(visible, 8));
  EXPECT_EQ(seen.drawn[0].itemData, 11u);
  EXPECT_EQ(seen.drawn[1].itemState & ODS_SELECTED, ODS_SELECTED);
  EXPECT_EQ(seen.drawn[2].rcItem, (RECT{0, 20, client.right, 30}));
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 3, 0), 44);
}

}  // namespace
}  // namespace vez
