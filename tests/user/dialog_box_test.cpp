// The dialog manager driven as a user would: clicks at control positions
// and keys, through the headless backend.
#include "platform/user/dialog_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/gdi/font_engine.h"
#include "platform/gdi/gdi.h"
#include "platform/user/control_styles.h"
#include "platform/user/dialog_template.h"
#include "platform/user/control_classes.h"

namespace vez {
namespace {

// These tests compile a dialog script to template bytes, open dialogs from them and act on the
// controls with keys and clicks. SetUp does the compiling, Open creates a modeless dialog, and
// RecordingProc stores button clicks in the global commands, where Saw and the tests look them up.
// Simulated input is queued on the backend and handled by RunPending, while a modal run takes keys
// scripted before it starts. The last test needs no dialog: it compares the fixed cell of the
// System font with the metrics of its face.
constexpr std::string_view kScript = R"(
TEST DIALOG 10, 10, 160, 100
STYLE WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME
CAPTION "Test"
FONT 10, "System"
BEGIN
  CONTROL "&Name:", -1, "Static", SS_LEFT, 4, 4, 40, 10
  CONTROL "", 100, "Edit", WS_BORDER | WS_TABSTOP, 50, 4, 60, 12
  CONTROL "&Beep", 300, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 4, 20, 60, 10
  CONTROL "One", 301, "Button", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 4, 32, 60, 10
  CONTROL "Two", 302, "Button", BS_AUTORADIOBUTTON, 4, 44, 60, 10
  CONTROL "", 202, "ListBox", LBS_NOTIFY | LBS_MULTIPLESEL | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 70, 20, 80, 40
  CONTROL "Ok", 1, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 20, 80, 40, 14
  CONTROL "Cancel", 2, "Button", BS_PUSHBUTTON | WS_TABSTOP, 70, 80, 40, 14
END
)";

struct Command {
  int id;
  int code;
};
std::vector<Command> commands;
// While this is false, Ok and Cancel are still recorded but the procedure does not end the dialog.
bool end_on_command = true;

BOOL RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Returning true leaves the initial focus to the dialog manager, which gives it to the first tab
  // stop, the edit field 100.
  if (message == WM_INITDIALOG) return true;
  if (message != WM_COMMAND) return false;
  // Other notifications, such as those of the edit field, count as handled but are not stored, so
  // tests can expect an exact number of clicks.
  if (HIWORD(lParam) != BN_CLICKED) return true;
  // The cast keeps the low sixteen bits with their sign, so an id of 0xFFFF is stored as -1.
  commands.push_back(Command{static_cast<std::int16_t>(wParam), HIWORD(lParam)});
  // The id passed on here is what DialogBoxIndirectParam returns from a modal run.
  if (end_on_command && (wParam == IDOK || wParam == IDCANCEL)) EndDialog(dialog, wParam);
  return true;
}

class DialogBox : public ::testing::Test {
 protected:
  // This is SetUp and not a constructor because a failed ASSERT_TRUE returns from the function,
  // which a constructor does not allow. The two globals are reset since they outlive the fixture.
  void SetUp() override {
    commands.clear();
    end_on_command = true;
    std::vector<CompiledDialog> dialogs;
    std::string error;
    ASSERT_TRUE(CompileDialogScript(kScript, &dialogs, &error)) << error;
    bytes_ = dialogs[0].bytes;
  }
  // The pending messages are handled before returning, so a test starts with the dialog settled
  // and the focus placed. The caller destroys the window.
  HWND Open() {
    HWND d = CreateDialogIndirectParam(0, bytes_, 0, RecordingProc, 0);
    backend_.RunPending();
    return d;
  }
  bool Saw(int id, int code) const {
    for (const Command& c : commands) {
      if (c.id == id && c.code == code) return true;
    }
    return false;
  }

  HeadlessBackend backend_{HeadlessBackend::Options{.unattended = false}};
  std::vector<BYTE> bytes_;
};

TEST_F(DialogBox, ControlsArePlacedInDialogUnitsOfItsFont) {
  HWND d = Open();
  ASSERT_NE(d, 0);
  // Four horizontal units make one average character width and eight vertical ones a character
  // height, so this rectangle maps to one cell of the dialog's font.
  RECT units{0, 0, 4, 8};
  MapDialogRect(d, &units);
  EXPECT_GT(units.right, 0);
  HWND ok = GetDlgItem(d, IDOK);
  RECT r;
  GetWindowRect(ok, &r);
  // GetWindowRect answers in screen coordinates, so the client origin of the dialog is subtracted
  // before comparing with template positions.
  POINT origin{0, 0};
  ClientToScreen(d, &origin);
  // The script places Ok at 20, 80 with size 40 by 14, hence right 20 + 40 = 60 and bottom 80 + 14
  // = 94.
  RECT expected{20, 80, 60, 94};
  MapDialogRect(d, &expected);
  EXPECT_EQ(r.left - origin.x, expected.left);
  EXPECT_EQ(r.top - origin.y, expected.top);
  EXPECT_EQ(r.width(), expected.width());
  RECT client;
  GetClientRect(d, &client);
  // The template size describes the client area; the caption and the frame come on top of it.
  RECT size{0, 0, 160, 100};
  MapDialogRect(d, &size);
  EXPECT_EQ(client.width(), size.right);
  EXPECT_EQ(client.height(), size.bottom);
  EXPECT_EQ(GetFocus(), GetDlgItem(d, 100)) << "the first tab stop takes the focus";
  DestroyWindow(d);
}

// The template stores -1 as 0xFFFF; GWL_ID may set -4 as a long. Either
// spelling of an id names the same control.
TEST_F(DialogBox, ControlIdsAreSixteenBitValues) {
  HWND d = Open();
  const HWND label = GetDlgItem(d, -1);
  ASSERT_NE(label, 0);
  EXPECT_EQ(GetDlgItem(d, 0xFFFF), label);
  SetDlgItemText(d, -1, "Label");
  char text[16] = {};
  GetDlgItemText(d, 0xFFFF, text, sizeof text);
  EXPECT_STREQ(text, "Label");
  // In sixteen bits -4 is 0x10000 - 4 = 0xFFFC, so both lookups below must find the label.
  SetWindowLong(label, GWL_ID, -4);
  EXPECT_EQ(GetDlgItem(d, 0xFFFC), label);
  EXPECT_EQ(GetDlgItem(d, -4), label);
  DestroyWindow(d);
}

TEST_F(DialogBox, TabMovesBetweenTabStopsAndShiftTabBack) {
  HWND d = Open();
  // The focus starts on 100, so the first Tab reaches 300. The second radio button, 302, has no
  // WS_TABSTOP and is passed over between 301 and 202. After Cancel, 2, the order wraps to 100.
  const int order[] = {300, 301, 202, 1, 2, 100};
  for (int id : order) {
    backend_.PressKey(VK_TAB);
    backend_.RunPending();
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
  }
  SetKeyDown(VK_SHIFT, true);
  backend_.PressKey(VK_TAB);
  backend_.RunPending();
  SetKeyDown(VK_SHIFT, false);
  // From 100, the first stop, going backwards wraps to the last one, 2.
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 2);
  DestroyWindow(d);
}

// Labels share the group of the fields beside them; an arrow passes over
// them, since a label never shows the focus it would take (the edit field
// keeps its arrows for its caret).
TEST_F(DialogBox, ArrowsMoveWithinAGroupOverItsLabels) {
  HWND d = Open();
  struct Step {
    int from;
    WPARAM key;
    int to;
  };
  // The first group holds the label, field 100 and check box 300, and ends before 301, which has
  // WS_GROUP. Down from 300 therefore wraps to the label, passes over it and lands on 100, while
  // Up reaches 100 directly. The other steps stay in the radio group and in the group of Ok and
  // Cancel.
  const Step steps[] = {
      {300, VK_DOWN, 100}, {300, VK_UP, 100}, {300, VK_RIGHT, 100},
      {301, VK_DOWN, 302}, {1, VK_RIGHT, 2},  {2, VK_LEFT, 1},
  };
  for (const Step& s : steps) {
    // Setting the focus anew makes a step independent of where the one before it ended.
    SetFocus(GetDlgItem(d, s.from));
    backend_.PressKey(s.key);
    backend_.RunPending();
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), s.to) << "from " << s.from << " by key " << s.key;
  }
  EXPECT_EQ(IsDlgButtonChecked(d, 302), 1u) << "an arrow checks the automatic radio button it reaches";
  DestroyWindow(d);
}

TEST_F(DialogBox, EnterPressesTheFocusedOrDefaultButtonAndEscapeCancels) {
  HWND d = Open();
  // The focus is in the edit field, which is no push button, so Enter goes to the default button,
  // Ok.
  backend_.PressKey(VK_RETURN);
  backend_.RunPending();
  EXPECT_TRUE(Saw(IDOK, BN_CLICKED));
  commands.clear();
  SetFocus(GetDlgItem(d, IDCANCEL));
  EXPECT_EQ(SendMessage(GetDlgItem(d, IDCANCEL), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON,
            DLGC_DEFPUSHBUTTON)
      << "a focused push button shows itself as the default one";
  // Ok was made the default by the template, but gives the role up while another push button has
  // the focus.
  EXPECT_EQ(SendMessage(GetDlgItem(d, IDOK), WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON,
            DLGC_UNDEFPUSHBUTTON);
  backend_.PressKey(VK_RETURN);
  backend_.RunPending();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].id, IDCANCEL);
  commands.clear();
  // Escape is tried from the edit field to show that it sends IDCANCEL without the Cancel button
  // having the focus.
  SetFocus(GetDlgItem(d, 100));
  backend_.PressKey(VK_ESCAPE);
  backend_.RunPending();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].id, IDCANCEL);
  DestroyWindow(d);
}

TEST_F(DialogBox, ModalRunEndsWithTheCodeOfEndDialog) {
  // The loop waits for input: the script gives it.
  HWND owner = CreateWindow("Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, 0, 0, 0, nullptr);
  // The key has to be scripted first, because the next call returns only when the dialog has
  // ended.
  backend_.ScriptKey(VK_ESCAPE);
  EXPECT_EQ(DialogBoxIndirectParam(0, bytes_, owner, RecordingProc, 0), IDCANCEL);
  EXPECT_TRUE(IsWindowEnabled(owner)) << "the owner is enabled again";
  // A second run with the same owner must work like the first, now ended by Enter through the
  // default button.
  backend_.ScriptKey(VK_RETURN);
  EXPECT_EQ(DialogBoxIndirectParam(0, bytes_, owner, RecordingProc, 0), IDOK);
  EXPECT_EQ(CurrentModalDialog(), 0);
  // Twenty bytes cut the template short, so no dialog can be built and the call answers -1 instead
  // of a button id.
  std::vector<BYTE> broken(bytes_.begin(), bytes_.begin() + 20);
  EXPECT_EQ(DialogBoxIndirectParam(0, broken, owner, RecordingProc, 0), -1);
  DestroyWindow(owner);
}

TEST_F(DialogBox, UnattendedModalDialogsAreAnsweredByTheirDefaultButton) {
  SetUnattended(true);
  HeadlessBackend unattended;
  // Here the procedure still ends the dialog, so the automatic press of Ok gives IDOK.
  EXPECT_EQ(DialogBoxIndirectParam(0, bytes_, 0, RecordingProc, 0), IDOK);
  // A dialog that refuses its default button is cancelled, then ended.
  end_on_command = false;
  // The procedure no longer calls EndDialog, so this IDCANCEL comes from the dialog manager
  // itself.
  EXPECT_EQ(DialogBoxIndirectParam(0, bytes_, 0, RecordingProc, 0), IDCANCEL);
  EXPECT_TRUE(Saw(IDOK, BN_CLICKED));
  EXPECT_TRUE(Saw(IDCANCEL, BN_CLICKED));
}

TEST_F(DialogBox, AWaitingLoopGetsItsTimerWithoutWaiting) {
  HWND d = Open();
  const DWORD before = GetTickCount();
  SetTimer(d, 7, 5000, nullptr);
  MSG msg;
  // The filter admits just WM_TIMER, so no paint or input message can be returned in place of the
  // timer.
  ASSERT_TRUE(GetMessage(&msg, d, WM_TIMER, WM_TIMER));
  EXPECT_EQ(msg.wParam, 7);
  // The unsigned difference stays right even if the tick count wraps between the two readings.
  EXPECT_GE(GetTickCount() - before, 5000u) << "the headless clock moved to the timer";
  KillTimer(d, 7);
  DestroyWindow(d);
}

TEST_F(DialogBox, ClicksToggleCheckBoxesAndRadioButtonsOfAGroup) {
  HWND d = Open();
  HWND beep = GetDlgItem(d, 300), one = GetDlgItem(d, 301), two = GetDlgItem(d, 302);
  backend_.Click(beep);
  backend_.RunPending();
  EXPECT_EQ(IsDlgButtonChecked(d, 300), 1u);
  EXPECT_TRUE(Saw(300, BN_CLICKED));
  EXPECT_EQ(GetFocus(), beep);
  backend_.Click(beep);
  backend_.RunPending();
  EXPECT_EQ(IsDlgButtonChecked(d, 300), 0u);
  // One is checked first so that the click on Two has something to clear: an automatic radio
  // button unchecks the others of its group.
  backend_.Click(one);
  backend_.RunPending();
  backend_.Click(two);
  backend_.RunPending();
  EXPECT_EQ(IsDlgButtonChecked(d, 301), 0u);
  EXPECT_EQ(IsDlgButtonChecked(d, 302), 1u);
  // A press that leaves the button before the release is no click.
  commands.clear();
  backend_.MouseDown(beep, POINT{2, 2});
  backend_.RunPending();
  // The points are relative to the button, so x = -50 lies to the left of it. The check box must
  // keep the state 0 that the second click left.
  backend_.MouseMove(beep, POINT{-50, 2});
  backend_.MouseUp(beep, POINT{-50, 2});
  backend_.RunPending();
  EXPECT_FALSE(Saw(300, BN_CLICKED));
  EXPECT_EQ(IsDlgButtonChecked(d, 300), 0u);
  (void)one;
  DestroyWindow(d);
}

TEST_F(DialogBox, MnemonicsClickButtonsAndReachTheFieldAfterALabel) {
  HWND d = Open();
  // The focus goes to a button first, since the edit field would take a letter as text instead of
  // a mnemonic.
  SetFocus(GetDlgItem(d, 1));
  backend_.PressKey('B', 'b');
  backend_.RunPending();
  EXPECT_EQ(IsDlgButtonChecked(d, 300), 1u);
  // The label "&Name:" cannot take the focus itself, so its mnemonic moves on to the next control,
  // the field 100.
  backend_.PressKey('N', 'n');
  backend_.RunPending();
  EXPECT_EQ(GetFocus(), GetDlgItem(d, 100));
  DestroyWindow(d);
}

TEST_F(DialogBox, EditFieldTakesTypingAndReportsChanges) {
  HWND d = Open();
  // Open left the focus in field 100, so the typing arrives there: "ab", less one letter, plus "c"
  // gives "ac".
  backend_.TypeText("ab");
  backend_.PressKey(VK_BACK);
  backend_.TypeText("c");
  backend_.RunPending();
  char text[16];
  GetDlgItemText(d, 100, text, sizeof text);
  EXPECT_STREQ(text, "ac");
  // Punctuation comes with its own key, not one that edits ("." is not Delete).
  backend_.TypeText("5.-%");
  backend_.RunPending();
  GetDlgItemText(d, 100, text, sizeof text);
  EXPECT_STREQ(text, "ac5.-%");
  EXPECT_EQ(SendDlgItemMessage(d, 100, EM_GETMODIFY, 0, 0), 1);
  SetDlgItemInt(d, 100, static_cast<UINT>(-12), true);
  BOOL ok = false;
  // The cast compares the low sixteen bits as a signed number: -12 is 0xFFF4 there, whatever the
  // upper half of the result holds.
  EXPECT_EQ(static_cast<std::int16_t>(GetDlgItemInt(d, 100, &ok, true)), -12);
  EXPECT_TRUE(ok);
  SendDlgItemMessage(d, 100, EM_LIMITTEXT, 3, 0);
  // The field already holds the three characters of "-12", the full limit. Selecting from 0 to -1,
  // which means to the end, lets the typing replace them: w, x and y fit and z is refused.
  SendDlgItemMessage(d, 100, EM_SETSEL, 0, MAKELONG(0, -1));
  backend_.TypeText("wxyz");
  backend_.RunPending();
  GetDlgItemText(d, 100, text, sizeof text);
  EXPECT_STREQ(text, "wxy");
  DestroyWindow(d);
}

// A field scrolled sideways for a long text shows a short one from its
// start again: a click at its left edge puts the caret before the first
// letter, whichever way the text got short.
TEST_F(DialogBox, AFieldShowsAShortenedTextFromItsStart) {
  HWND d = Open();
  const HWND field = GetDlgItem(d, 100);
  const std::string long_text(60, 'x');
  const struct {
    const char* how;
    std::function<void()> shorten;
  } cases[] = {
      {"typed over the whole text",
       [&] {
         SendMessage(field, EM_SETSEL, 0, MAKELONG(0, -1));
         backend_.TypeText("abc");
       }},
      {"rubbed out from its end",
       [&] {
         // The condition i + 3 < 60 holds for 57 rounds, so 57 of the 60 letters go and three
         // remain.
         for (std::size_t i = 0; i + 3 < long_text.size(); ++i) backend_.PressKey(VK_BACK);
       }},
      {"deleted after Home and shift+End, then typed",
       [&] {
         backend_.PressKey(VK_HOME);
         SetKeyDown(VK_SHIFT, true);
         backend_.PressKey(VK_END);
         SetKeyDown(VK_SHIFT, false);
         backend_.PressKey(VK_DELETE);
         backend_.TypeText("abc");
       }},
  };
  for (const auto& c : cases) {
    SetFocus(field);
    // Selecting everything first makes the long text replace what the previous case left, so the
    // cases start alike.
    SendMessage(field, EM_SETSEL, 0, MAKELONG(0, -1));
    backend_.TypeText(long_text);
    backend_.RunPending();
    c.shorten();
    backend_.RunPending();
    // The length is checked before the click, so a case that failed to shorten the text is not
    // mistaken for a scrolling error.
    ASSERT_EQ(GetWindowTextLength(field), 3) << c.how;
    // If the view were still scrolled, the left edge would show a later letter and the caret would
    // land at an index above 0.
    backend_.Click(field, POINT{1, 4});
    backend_.RunPending();
    EXPECT_EQ(LOWORD(SendMessage(field, EM_GETSEL, 0, 0)), 0) << c.how;
  }
  DestroyWindow(d);
}

// The mouse selects in a field as the keys do: dragged from one letter to
// another, or with Shift held for the other end.
TEST_F(DialogBox, AFieldSelectsByDraggingAndByShiftClick) {
  HWND d = Open();
  const HWND field = GetDlgItem(d, 100);
  SetFocus(field);
  backend_.TypeText("abcdefgh");
  backend_.RunPending();
  auto caret_at = [&](int x) {
    backend_.Click(field, POINT{x, 4});
    backend_.RunPending();
    // The high word is the end of the selection; after a plain click the selection is empty, so
    // this is the caret.
    return static_cast<int>(HIWORD(SendMessage(field, EM_GETSEL, 0, 0)));
  };
  const int from = caret_at(10), to = caret_at(30), farther = caret_at(45);
  // The three points must fall at different letters, or the selections compared below could be
  // empty or equal and prove nothing.
  ASSERT_LT(from, to);
  ASSERT_LT(to, farther);
  backend_.MouseDown(field, POINT{10, 4});
  backend_.RunPending();
  backend_.MouseMove(field, POINT{30, 4});
  backend_.MouseUp(field, POINT{30, 4});
  backend_.RunPending();
  EXPECT_EQ(SendMessage(field, EM_GETSEL, 0, 0), MAKELONG(from, to)) << "dragged";
  backend_.MouseMove(field, POINT{45, 4});  // the button is up: no more selecting
  backend_.RunPending();
  EXPECT_EQ(SendMessage(field, EM_GETSEL, 0, 0), MAKELONG(from, to));
  SetKeyDown(VK_SHIFT, true);
  backend_.Click(field, POINT{45, 4});
  backend_.RunPending();
  SetKeyDown(VK_SHIFT, false);
  // The selection grows from the end where the drag began: it runs from from to farther, not from
  // to.
  EXPECT_EQ(SendMessage(field, EM_GETSEL, 0, 0), MAKELONG(from, farther)) << "shift and click";
  DestroyWindow(d);
}

// A double click in a field selects the word under the pointer.
TEST_F(DialogBox, ADoubleClickInAFieldSelectsAWord) {
  HWND d = Open();
  const HWND field = GetDlgItem(d, 100);
  SetFocus(field);
  backend_.TypeText("ab cd");
  backend_.RunPending();
  RECT r{};
  GetClientRect(field, &r);
  const struct {
    int x;
    LRESULT selection;
  } cases[] = {{3, MAKELONG(0, 2)}, {r.right - 3, MAKELONG(3, 5)}};
  for (const auto& c : cases) {
    backend_.DoubleClick(field, POINT{c.x, 4});
    backend_.RunPending();
    EXPECT_EQ(SendMessage(field, EM_GETSEL, 0, 0), c.selection) << "at " << c.x;
  }
  DestroyWindow(d);
}

TEST_F(DialogBox, MultipleSelectionListTogglesItemsAndKeepsTheCaret) {
  HWND d = Open();
  HWND list = GetDlgItem(d, 202);
  for (const char* s : {"Latin", "Greek", "Cyrillic", "Hebrew", "Arabic", "Thai", "Lao"}) {
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  }
  const int h = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
  // Item 2 begins at row 2h, so one row further is inside it.
  backend_.Click(list, POINT{10, h * 2 + 1});
  backend_.RunPending();
  EXPECT_EQ(SendMessage(list, LB_GETCARETINDEX, 0, 0), 2);
  EXPECT_EQ(SendMessage(list, LB_GETSEL, 2, 0), 1);
  // The same click again clears the item, since in a multiple selection list a click toggles.
  backend_.Click(list, POINT{10, h * 2 + 1});
  backend_.RunPending();
  EXPECT_EQ(SendMessage(list, LB_GETSEL, 2, 0), 0);
  SendMessage(list, LB_SETSEL, 1, 4);
  EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 1);
  backend_.PressKey(VK_END);
  backend_.RunPending();
  EXPECT_EQ(SendMessage(list, LB_GETCARETINDEX, 0, 0), 6);
  // The list is 40 units high, five character heights, and cannot show seven items at once; with
  // the caret on the last one the top must have moved.
  EXPECT_GT(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0) << "scrolled to show the caret";
  EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 0, 0), 5);
  // The null buffer does no harm here because index 99 is refused before any text would be copied.
  EXPECT_EQ(SendMessage(list, LB_GETTEXT, 99, 0), LB_ERR);
  DestroyWindow(d);
}

// The System font's cell is fixed so that laying a dialog or a list out
// needs no face; it must stay that of the face that draws its text, or
// that text would no longer fit the controls laid out for it.
TEST(DialogBaseUnits, SystemFontUnitsAreThoseOfItsFace) {
  const HFONT dialogFont = CreateFont(kSystemFontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "System");
  // Both the stock font and one created at the dialog height with normal weight must give the same
  // cell, so a difference in weight may not change the layout.
  for (HFONT font : {static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), dialogFont}) {
    LOGFONT lf;
    ASSERT_TRUE(GetObject(font, &lf));
    const std::string file = FontEngine::Get().Resolve(lf)->file();
    // The constant is compared with Liberation Sans metrics; where the System font resolves to
    // another face the test is skipped instead of failing.
    if (file.find("LiberationSans") == std::string::npos) GTEST_SKIP() << "the System font's face is " << file;
    HDC dc = CreateCompatibleDC(0);
    SelectObject(dc, font);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    DeleteDC(dc);
    EXPECT_EQ((SIZE{tm.tmAveCharWidth, tm.tmHeight}), kSystemFontCell) << lf.lfWeight;
    EXPECT_EQ(DialogBaseUnitsOf(font), kSystemFontCell);
  }
  // The font is deleted after the device contexts it was selected into are gone.
  DeleteObject(dialogFont);
  // The result packs the cell width in the low word and the height in the high word.
  EXPECT_EQ(GetDialogBaseUnits(), static_cast<DWORD>(MAKELONG(kSystemFontCell.cx, kSystemFontCell.cy)));
}

}  // namespace
}  // namespace vez
