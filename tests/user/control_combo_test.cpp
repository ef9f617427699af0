// The combo box as the file dialog uses it: a drop-down list whose list
// drops below it and takes the mouse, keys that move, drop and close it,
// notifications in the order the dialog relies on, owner-drawn items passed
// to the parent as the combo box's own, and the drop-down combo's edit field.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/user/control_styles.h"
#include "platform/user/user.h"

namespace vez {
namespace {

constexpr int kComboId = 105;

// What the parent window was told, in order of arrival. It is global because the window procedure
// is a plain function and cannot reach the fixture.
struct Seen {
  std::vector<std::string> events;  // "SELCHANGE 1 dropped" etc.
  std::vector<DRAWITEMSTRUCT> drawn;
  std::vector<MEASUREITEMSTRUCT> measured;
};
Seen seen;

// Null marks a notification the tests do not follow; ParentProc then leaves it out of the record.
const char* CodeName(WORD code) {
  switch (code) {
    case CBN_SELCHANGE: return "SELCHANGE";
    case CBN_DROPDOWN: return "DROPDOWN";
    case CBN_CLOSEUP: return "CLOSEUP";
    case CBN_SETFOCUS: return "SETFOCUS";
    case CBN_KILLFOCUS: return "KILLFOCUS";
    case CBN_EDITCHANGE: return "EDITCHANGE";
    default: return nullptr;
  }
}

// Plays the dialog around the combo box: it records notifications and answers the questions about
// owner-drawn items. In WM_COMMAND the low word of lParam is the control's window and the high
// word the notification code.
LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const char* name = CodeName(static_cast<WORD>(HIWORD(lParam)));
      if (name == nullptr || wParam != kComboId) return 0;
      const HWND combo = static_cast<HWND>(LOWORD(lParam));
      std::string e = name;
      if (HIWORD(lParam) == CBN_SELCHANGE) {
        // The combo box is asked while the notification is still being handled, so the entry shows
        // the selection and the dropped state the parent sees at that moment, for example
        // "SELCHANGE 2 dropped".
        e += " " + std::to_string(SendMessage(combo, CB_GETCURSEL, 0, 0));
        if (SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) e += " dropped";
      }
      seen.events.push_back(e);
      return 0;
    }
    case WM_MEASUREITEM:
      // The structure is copied before the height is filled in, so the record holds it as it
      // arrived. The copy is needed because the pointer serves only for the duration of the
      // message.
      seen.measured.push_back(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 14;
      return 1;
    case WM_DRAWITEM: seen.drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam)); return 1;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

class ComboBox : public ::testing::Test {
 protected:
  ComboBox() {
    // The record outlives each test, so every test has to start with an empty one.
    seen = Seen{};
    WNDCLASS wc;
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = "ComboTestParent";
    RegisterClass(&wc);
    parent_ = CreateWindow("ComboTestParent", "", WS_POPUP | WS_VISIBLE, 20, 20, 300, 200, 0, 0, 0,
                           nullptr);
  }
  // Destroys the combo boxes along with their parent, while backend_ still exists.
  ~ComboBox() override { DestroyWindow(parent_); }

  // Creates a combo box, fills it and gives it the focus. The record of events is cleared last, so
  // that the notifications from setting up, such as SETFOCUS, do not appear in the expected lists.
  // The measured and drawn items are kept.
  HWND Make(DWORD style, std::initializer_list<const char*> items) {
    const HWND combo = CreateWindow("ComboBox", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10, 10,
                                    120, 100, parent_, kComboId, 0, nullptr);
    for (const char* s : items) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SetFocus(combo);
    backend_.RunPending();
    seen.events.clear();
    return combo;
  }
  static bool Dropped(HWND combo) { return SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }
  static int Current(HWND combo) { return static_cast<int>(SendMessage(combo, CB_GETCURSEL, 0, 0)); }
  // The dropped list's rectangle in the combo box's client coordinates.
  static RECT ListRect(HWND combo) {
    RECT r{};
    SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r));
    // The combo box reports the rectangle in screen coordinates. Moving its corner and keeping its
    // size gives points that ClickAt can use.
    POINT tl{r.left, r.top};
    ScreenToClient(combo, &tl);
    return RECT{tl.x, tl.y, tl.x + r.width(), tl.y + r.height()};
  }
  // Clicks at a point given in the combo box's client coordinates (which
  // may lie on its dropped list).
  void ClickAt(HWND combo, POINT p) {
    backend_.Click(combo, p);
    backend_.RunPending();
  }
  void Key(WPARAM key) {
    backend_.PressKey(key);
    backend_.RunPending();
  }

  HeadlessBackend backend_{HeadlessBackend::Options{.unattended = false}};
  HWND parent_ = 0;
};

TEST_F(ComboBox, DropDownListShrinksToItsFieldAndDropsBelowIt) {
  const HWND combo = Make(CBS_DROPDOWNLIST, {"a:", "c:", "d:"});
  RECT field;
  GetWindowRect(combo, &field);
  // 100 is the height asked for at creation, and the closed control must not keep it.
  EXPECT_LT(field.height(), 100) << "the field keeps one item's height";
  ClickAt(combo, POINT{20, 5});
  ASSERT_TRUE(Dropped(combo));
  const RECT list = ListRect(combo);
  // The list begins exactly where the field ends and is as wide as the field.
  EXPECT_EQ(list.top, field.height());
  EXPECT_EQ(list.left, 0);
  EXPECT_EQ(list.width(), field.width());
  const int item = static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
  // The two extra pixels are the list's frame, one above and one below the items.
  EXPECT_EQ(list.height(), 3 * item + 2) << "no taller than its three items";
  EXPECT_EQ(seen.events, std::vector<std::string>{"DROPDOWN"});
}

TEST_F(ComboBox, ClickOnAnItemSelectsItWhileDroppedThenClosesUp) {
  const HWND combo = Make(CBS_DROPDOWNLIST, {"a:", "c:", "d:"});
  SendMessage(combo, CB_SETCURSEL, 1, 0);
  ClickAt(combo, POINT{20, 5});
  const RECT list = ListRect(combo);
  const int item = static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
  // The middle of the third item: one pixel of frame, two whole items and half of another below
  // the list's top.
  ClickAt(combo, POINT{20, list.top + 1 + 2 * item + item / 2});
  EXPECT_FALSE(Dropped(combo));
  EXPECT_EQ(Current(combo), 2);
  // The order matters: the selection is reported while the list is still dropped, and the closing
  // comes after it. A parent can thus tell a choice in the list from one made with the list
  // closed.
  EXPECT_EQ(seen.events, (std::vector<std::string>{"DROPDOWN", "SELCHANGE 2 dropped", "CLOSEUP"}));
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(ComboBox, AClickOutsideOrEscapeCancelsTheDroppedChoice) {
  const HWND combo = Make(CBS_DROPDOWNLIST, {"a:", "c:", "d:"});
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  ClickAt(combo, POINT{20, 5});
  // The selection moves at once and not only on closing, so Escape has something to undo. It puts
  // item 0 back and reports that as a second change before the list closes.
  Key(VK_DOWN);  // moves in the dropped list: the parent hears of it
  EXPECT_EQ(Current(combo), 1);
  Key(VK_ESCAPE);
  EXPECT_FALSE(Dropped(combo));
  EXPECT_EQ(Current(combo), 0);
  EXPECT_EQ(seen.events, (std::vector<std::string>{"DROPDOWN", "SELCHANGE 1 dropped", "SELCHANGE 0 dropped",
                                                   "CLOSEUP"}));
  seen.events.clear();
  ClickAt(combo, POINT{20, 5});
  // The point lies at (260, 160) in the parent's 300 by 200 area and right of the 120 wide combo
  // box. No item was moved to this time, so only the closing is reported.
  ClickAt(combo, POINT{250, 150});  // on the parent, outside the list
  EXPECT_FALSE(Dropped(combo));
  EXPECT_EQ(seen.events, (std::vector<std::string>{"DROPDOWN", "CLOSEUP"}));
}

// Each row gets a new combo box with item 0 selected. A key on the closed list changes the
// selection without dropping it, and dropping and closing with F4 reports no change.
TEST_F(ComboBox, KeysMoveDropAndCloseTheList) {
  struct Case {
    const char* what;
    std::vector<WPARAM> keys;
    int current;
    bool dropped;
    std::vector<std::string> events;
  } cases[] = {
      {"arrow while closed", {VK_DOWN}, 1, false, {"SELCHANGE 1"}},
      {"end while closed", {VK_END}, 2, false, {"SELCHANGE 2"}},
      {"F4 drops", {VK_F4}, 0, true, {"DROPDOWN"}},
      {"F4, down, Enter", {VK_F4, VK_DOWN, VK_RETURN}, 1, false, {"DROPDOWN", "SELCHANGE 1 dropped", "CLOSEUP"}},
      {"F4 twice", {VK_F4, VK_F4}, 0, false, {"DROPDOWN", "CLOSEUP"}},
  };
  for (const Case& c : cases) {
    const HWND combo = Make(CBS_DROPDOWNLIST, {"a:", "c:", "d:"});
    // Setting the selection by message is not notified, so the events listed come from the keys
    // alone.
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    for (WPARAM k : c.keys) Key(k);
    EXPECT_EQ(Current(combo), c.current) << c.what;
    EXPECT_EQ(Dropped(combo), c.dropped) << c.what;
    EXPECT_EQ(seen.events, c.events) << c.what;
    // Removed before the next row, which puts its own combo box with the same number in the same
    // place.
    DestroyWindow(combo);
  }
}

TEST_F(ComboBox, AltDownDropsAndALetterSelectsTheNextItemWithIt) {
  const HWND combo = Make(CBS_DROPDOWNLIST, {"a:", "c:", "d: [data]", "e:"});
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  // The letter is compared with the start of the items, so "d" finds "d: [data]" at index 2.
  backend_.TypeText("d");
  EXPECT_EQ(Current(combo), 2);
  // Alt is held by hand while the posted system key is handled. It has to be released afterwards,
  // or it would still count as down for later input.
  SetKeyDown(static_cast<int>(VK_MENU), true);
  PostKeyInput(WM_SYSKEYDOWN, VK_DOWN, 0);
  backend_.RunPending();
  SetKeyDown(static_cast<int>(VK_MENU), false);
  EXPECT_TRUE(Dropped(combo));
}

TEST_F(ComboBox, OwnerDrawnItemsAreMeasuredAndDrawnAsTheComboBoxs) {
  const HWND combo = Make(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, {"c:", "d:"});
  SendMessage(combo, CB_SETCURSEL, 1, 0);
  // Taking the picture makes the window paint, which is what sends the drawing requests.
  backend_.Snapshot(parent_);
  ASSERT_FALSE(seen.measured.empty());
  EXPECT_EQ(seen.measured.back().CtlType, ODT_COMBOBOX);
  EXPECT_EQ(seen.measured.back().CtlID, static_cast<UINT>(kComboId));
  // The height is the 14 that ParentProc answered, and the field adds four pixels to it.
  EXPECT_EQ(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0), 14);
  RECT field;
  GetWindowRect(combo, &field);
  EXPECT_EQ(field.height(), 14 + 4) << "item, padding and frame";
  ASSERT_FALSE(seen.drawn.empty());
  // An item may be drawn more than once, so the last request tells the final state: the selected
  // item, with the focus.
  const DRAWITEMSTRUCT field_item = seen.drawn.back();
  EXPECT_EQ(field_item.CtlType, ODT_COMBOBOX);
  EXPECT_EQ(field_item.itemID, 1u);
  EXPECT_EQ(field_item.hwndItem, combo);
  EXPECT_TRUE(field_item.itemState & ODS_FOCUS);
  char text[8] = {};
  SendMessage(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "d:");
  // From here on only requests made after the list has dropped are of interest.
  seen.drawn.clear();
  ClickAt(combo, POINT{20, 5});
  RECT list{};
  SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
  // The dropped list is a window of its own and is found by a point just inside its rectangle.
  HWND popup = WindowFromPoint(POINT{list.left + 5, list.top + 5});
  ASSERT_NE(popup, 0);
  backend_.Snapshot(popup);
  std::map<UINT, DRAWITEMSTRUCT> last;  // by item
  // A later request for the same item replaces the earlier one, which leaves the final state of
  // each.
  for (const DRAWITEMSTRUCT& d : seen.drawn) last[d.itemID] = d;
  ASSERT_EQ(last.size(), 2u) << "both items of the dropped list";
  EXPECT_EQ(last[1].itemState & ODS_SELECTED, ODS_SELECTED);
  EXPECT_EQ(last[0].itemState & ODS_SELECTED, 0u);
  // The parent is given the combo box and not the list window, so it can treat the items as the
  // combo box's own.
  EXPECT_EQ(last[0].hwndItem, combo);
}

TEST_F(ComboBox, DropDownComboTypesIntoItsFieldAndTakesAChosenItem) {
  const HWND combo = Make(CBS_DROPDOWN, {"c:\\fonts\\a.ttf", "c:\\fonts\\b.ttf"});
  SendMessage(combo, CB_LIMITTEXT, 80, 0);
  backend_.TypeText("*.ttf");
  char text[100] = {};
  GetWindowText(combo, text, sizeof text);
  EXPECT_STREQ(text, "*.ttf");
  EXPECT_EQ(seen.events.back(), "EDITCHANGE");
  // With nothing selected yet, Down takes the first item and puts its text into the field over
  // what was typed.
  Key(VK_DOWN);
  GetWindowText(combo, text, sizeof text);
  EXPECT_STREQ(text, "c:\\fonts\\a.ttf");
  EXPECT_EQ(Current(combo), 0);
  SetWindowText(combo, "x.ttf");
  GetWindowText(combo, text, sizeof text);
  EXPECT_STREQ(text, "x.ttf");
  const std::string long_text(100, 'x');
  // The field is emptied first, so the limit of 80 set above applies to the whole of the 100 typed
  // characters.
  SetWindowText(combo, "");
  backend_.TypeText(long_text);
  EXPECT_EQ(GetWindowTextLength(combo), 80);
}

TEST_F(ComboBox, TheDroppedListGoesWithItsComboBox) {
  const HWND combo = Make(CBS_DROPDOWNLIST, {"a:"});
  ClickAt(combo, POINT{20, 5});
  RECT list{};
  SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
  const HWND popup = WindowFromPoint(POINT{list.left + 5, list.top + 5});
  ASSERT_NE(popup, 0);
  // Destroying the parent takes the combo box with it, and the combo box has to take along its
  // list, which would otherwise stay on the screen.
  DestroyWindow(parent_);
  EXPECT_FALSE(IsWindow(popup));
  // Keeps the fixture's destructor from using the handle of a window that is already gone.
  parent_ = 0;
}

}  // namespace
}  // namespace vez
