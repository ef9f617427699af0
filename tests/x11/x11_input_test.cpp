// A person's mouse and keyboard on the X display, as the program's windows
// receive them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/user/control_styles.h"
#include "platform/user/dialog_box.h"
#include "tests/x11/x11_fixture.h"

namespace vez::test {
namespace {

// Sends real clicks and key presses to windows on a private X display and checks what those
// windows receive. The window procedures append to the file-level commands, mouse_seen and
// timer_ticks, which SetUp clears, and the tests read them back. Input arrives asynchronously, so
// a test acts through person_ and then pumps messages with PumpUntil until the expected state
// shows. The modal tests cannot pump for themselves while DialogBoxIndirectParam runs, so they
// hand their actions to TimedSteps before making that call.
constexpr std::string_view kForm = R"(
FORM DIALOG 20, 20, 160, 90
STYLE WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME
CAPTION "Form"
FONT 10, "System"
BEGIN
  CONTROL "", 100, "Edit", WS_BORDER | WS_TABSTOP, 4, 4, 80, 12
  CONTROL "&Beep", 300, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 4, 20, 60, 10
  CONTROL "One", 301, "Button", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 4, 34, 60, 10
  CONTROL "Two", 302, "Button", BS_AUTORADIOBUTTON, 4, 46, 60, 10
  CONTROL "Ok", 1, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 20, 70, 40, 14
  CONTROL "Cancel", 2, "Button", BS_PUSHBUTTON | WS_TABSTOP, 80, 70, 40, 14
END
)";

std::vector<int> commands;

// Returning true for WM_INITDIALOG leaves the first focus to the dialog manager, which picks the
// edit field, 100. The control id is in wParam and the notification in the high word of lParam, so
// the edit's own notifications are turned away here and only clicks, or keys that act as clicks,
// are recorded.
BOOL FormProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return true;
  if (message != WM_COMMAND || HIWORD(lParam) != BN_CLICKED) return false;
  commands.push_back(static_cast<int>(wParam));
  if (wParam == IDOK || wParam == IDCANCEL) EndDialog(dialog, static_cast<int>(wParam));
  return true;
}

bool Commanded(int id) { return std::find(commands.begin(), commands.end(), id) != commands.end(); }

struct MouseSeen {
  UINT message;
  POINT client;
};
std::vector<MouseSeen> mouse_seen;
int timer_ticks = 0;

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
    // Client coordinates are signed: while the mouse is captured it can be left of or above the
    // window. A low word of 0xFFF6 has to read as -10, not 65526.
    mouse_seen.push_back(MouseSeen{message, POINT{static_cast<std::int16_t>(LOWORD(lParam)),
                                                  static_cast<std::int16_t>(HIWORD(lParam))}});
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Holds the mouse from the press to the release, with a timer meanwhile,
// as the spin button does.
LRESULT CapturingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  constexpr UINT kTimer = 7;
  constexpr UINT kTimerMs = 30;
  switch (message) {
    case WM_LBUTTONDOWN:
      // Without the capture, a release outside the window would go elsewhere and the timer would
      // never be stopped.
      SetCapture(hwnd);
      SetTimer(hwnd, kTimer, kTimerMs, nullptr);
      break;
    case WM_LBUTTONUP:
      ReleaseCapture();
      KillTimer(hwnd, kTimer);
      break;
    // Ticks are only counted and end here; the button messages break out of the switch instead, so
    // that RecordingProc records them too.
    case WM_TIMER: ++timer_ticks; return 0;
    default: break;
  }
  return RecordingProc(hwnd, message, wParam, lParam);
}

// A class name that is already registered keeps its first procedure and style, so a test that
// needs another style must use another name.
void RegisterTestClass(const char* name, WNDPROC proc, UINT style) {
  WNDCLASS wc;
  if (GetClassInfo(0, name, &wc)) return;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

// Moves are left out because their number depends on how the pointer travels; what remains is the
// exact order of button messages, which a test can compare whole.
std::vector<UINT> MessagesSeen() {
  std::vector<UINT> out;
  for (const MouseSeen& m : mouse_seen) {
    if (m.message != WM_MOUSEMOVE) out.push_back(m.message);
  }
  return out;
}

class X11Input : public OnXvfb {
 protected:
  void SetUp() override {
    OnXvfb::SetUp();
    // These outlive a test when several run in one process, so a leftover IDOK would satisfy the
    // next test's Commanded(IDOK) at once.
    commands.clear();
    mouse_seen.clear();
    timer_ticks = 0;
  }
  // A plain window of a recording class on the screen.
  HWND Pad(const char* class_name, RECT r) {
    const HWND pad = CreateWindow(class_name, "Pad", WS_POPUP | WS_BORDER | WS_VISIBLE, r.left, r.top,
                                  r.width(), r.height(), 0, 0, 0, nullptr);
    Settle();
    return pad;
  }
  POINT ControlCentre(HWND dialog, int id) { return CentreOf(GetDlgItem(dialog, id)); }
  std::string ItemText(HWND dialog, int id) {
    char text[64] = {};
    GetDlgItemText(dialog, id, text, sizeof(text));
    return text;
  }
  // A window can exist for the program before the X server shows it. Clicks land only on what is
  // mapped, so both the X window and its place in the mapped list are checked.
  bool Viewable(HWND hwnd) {
    const unsigned long xwin = backend_->XWindowOf(hwnd);
    const std::vector<unsigned long> mapped = person_->MappedWindows();
    return xwin != 0 && std::find(mapped.begin(), mapped.end(), xwin) != mapped.end();
  }
};

TEST_F(X11Input, ClicksAndTypingReachTheControls) {
  const HWND form = MakeDialog(kForm, 0, FormProc);
  ASSERT_NE(form, 0);
  Settle();
  person_->Click(ControlCentre(form, 300));
  EXPECT_TRUE(PumpUntil([&] { return IsDlgButtonChecked(form, 300) == 1u; }));
  person_->Click(ControlCentre(form, 100));
  // Typed keys go to the control with the focus, and the check box was clicked last, so the test
  // waits for the edit field to have it before typing.
  EXPECT_TRUE(PumpUntil([&] { return GetFocus() == GetDlgItem(form, 100); }));
  person_->Type("Ab1.x");
  EXPECT_TRUE(PumpUntil([&] { return ItemText(form, 100) == "Ab1.x"; })) << ItemText(form, 100);
  person_->Key("BackSpace");
  EXPECT_TRUE(PumpUntil([&] { return ItemText(form, 100) == "Ab1."; })) << ItemText(form, 100);
  person_->Click(ControlCentre(form, 1));
  EXPECT_TRUE(PumpUntil([&] { return Commanded(IDOK); }));
}

TEST_F(X11Input, KeyboardInterfaceOfTheDialog) {
  const HWND form = MakeDialog(kForm, 0, FormProc);
  ASSERT_NE(form, 0);
  Settle();
  ASSERT_EQ(GetFocus(), GetDlgItem(form, 100));
  struct Step {
    const char* key;
    bool shift;
    int focus_after;
  };
  // WS_GROUP on 301 and on Ok bounds the radio buttons, so the arrows move between 301 and 302
  // while Tab enters or leaves the group. The focus runs 100, 300, 301, 302, 301, 300, 301.
  const Step steps[] = {
      {"Tab", false, 300},  {"Tab", false, 301},  {"Down", false, 302},
      {"Up", false, 301},   {"Tab", true, 300},   {"Tab", false, 301},
  };
  for (const Step& s : steps) {
    person_->Key(s.key, s.shift);
    EXPECT_TRUE(PumpUntil([&] { return GetFocus() == GetDlgItem(form, s.focus_after); }))
        << s.key << (s.shift ? " with Shift" : "") << " should reach " << s.focus_after;
  }
  person_->Key("Tab", true);
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == GetDlgItem(form, 300); }));
  person_->Key("space");
  EXPECT_TRUE(PumpUntil([&] { return IsDlgButtonChecked(form, 300) == 1u; }));
  person_->Key("Escape");
  EXPECT_TRUE(PumpUntil([&] { return Commanded(IDCANCEL); }));
  // The focus is still on the check box, which is no push button, so Return presses the default
  // button, Ok. Commanded searches the whole list, so the earlier IDCANCEL does not disturb the
  // check.
  person_->Key("Return");
  EXPECT_TRUE(PumpUntil([&] { return Commanded(IDOK); }));
}

TEST_F(X11Input, DoubleClicksGoToClassesThatAskForThem) {
  struct Case {
    const char* class_name;
    UINT style;
    std::vector<UINT> expected;
  };
  const Case cases[] = {
      {"X11DoubleClicks", CS_DBLCLKS, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
      {"X11SingleClicks", 0, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
  };
  for (const Case& c : cases) {
    RegisterTestClass(c.class_name, RecordingProc, c.style);
    const HWND pad = Pad(c.class_name, RECT{100, 100, 300, 250});
    // Drops whatever was recorded while the window opened, so that the list starts with the first
    // click.
    mouse_seen.clear();
    person_->Click(CentreOf(pad));
    person_->Click(CentreOf(pad));
    // The result is not checked here: after a timeout the comparison below fails and prints the
    // messages that did arrive.
    PumpUntil([&] { return MessagesSeen().size() >= c.expected.size(); });
    EXPECT_EQ(MessagesSeen(), c.expected) << c.class_name;
    DestroyWindow(pad);
  }
}

TEST_F(X11Input, CaptureKeepsTheMouseOutsideTheWindowAndTimersTick) {
  RegisterTestClass("X11Capturing", CapturingProc, 0);
  const HWND pad = Pad("X11Capturing", RECT{100, 100, 200, 200});
  person_->Press(CentreOf(pad));
  ASSERT_TRUE(PumpUntil([&] { return GetCapture() == pad; }));
  const POINT outside{400, 350};
  person_->MoveTo(outside);
  EXPECT_TRUE(PumpUntil([&] { return timer_ticks >= 3; })) << "the timer runs while the mouse is held";
  person_->Release(outside);
  ASSERT_TRUE(PumpUntil([&] { return GetCapture() == 0; }));
  POINT expected = outside;
  // The window reports positions relative to its client area, so the screen point 400, 350 becomes
  // about 300, 250, less the border.
  ScreenToClient(pad, &expected);
  ASSERT_FALSE(mouse_seen.empty());
  // The release is the last message: the pointer is outside the window, so once the capture is
  // gone no further moves come to it.
  EXPECT_EQ(mouse_seen.back().message, WM_LBUTTONUP);
  EXPECT_EQ(mouse_seen.back().client.x, expected.x);
  EXPECT_EQ(mouse_seen.back().client.y, expected.y);
  const bool moved_outside = std::any_of(mouse_seen.begin(), mouse_seen.end(), [&](const MouseSeen& m) {
    return m.message == WM_MOUSEMOVE && m.client.x == expected.x && m.client.y == expected.y;
  });
  EXPECT_TRUE(moved_outside);
}

TEST_F(X11Input, ModalDialogKeepsItsOwnerFromInput) {
  RegisterTestClass("X11Owner", RecordingProc, CS_DBLCLKS);
  const HWND owner = Pad("X11Owner", RECT{20, 20, 780, 580});
  const std::vector<BYTE> form = CompileOne(kForm);
  bool owner_clicked = false;
  int result = 0;
  {
    // The steps must exist before the dialog opens, because the call below returns only when the
    // dialog has ended. A step that returns false is a condition still being waited for; the
    // actions return true to go on.
    TimedSteps steps({
        [&] { return CurrentModalDialog() != 0 && Viewable(CurrentModalDialog()); },
        [&] {
          mouse_seen.clear();
          person_->Click(POINT{40, 560});  // on the owner, away from the dialog
          return true;
        },
        [&] {
          backend_->Flush();
          // Only the owner's class records mouse messages, so any button message here reached the
          // owner. Looking one step after the click gives it time to arrive.
          owner_clicked = !MessagesSeen().empty();
          // The desktop gives the keyboard to the owner: the dialog takes it back.
          person_->FocusWindow(backend_->XWindowOf(owner));
          return true;
        },
        [&] { return person_->Focus() == backend_->XWindowOf(CurrentModalDialog()); },
        [&] {
          person_->Key("Return");
          return true;
        },
    });
    result = DialogBoxIndirectParam(0, form, owner, FormProc, 0);
    EXPECT_TRUE(steps.finished());
  }
  EXPECT_EQ(result, IDOK);
  EXPECT_FALSE(owner_clicked) << "a click on the owner of a modal dialog goes nowhere";
  EXPECT_TRUE(IsWindowEnabled(owner));
}

// FormProc does not handle a close request, so the IDCANCEL it records has to come from the
// dialog's default handling.
TEST_F(X11Input, ClosingFromTheDesktopIsTheDialogsCancel) {
  const HWND form = MakeDialog(kForm, 0, FormProc);
  ASSERT_NE(form, 0);
  Settle();
  person_->AskToClose(backend_->XWindowOf(form));
  EXPECT_TRUE(PumpUntil([&] { return Commanded(IDCANCEL); }));
}

TEST_F(X11Input, KeyboardGoesToAnotherProgramAndComesBack) {
  const HWND form = MakeDialog(kForm, 0, FormProc);
  ASSERT_NE(form, 0);
  Settle();
  // Moves the focus off the edit field, where it starts; otherwise a focus put back on 300 could
  // not be told from a fresh default.
  person_->Key("Tab");
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == GetDlgItem(form, 300); }));
  person_->FocusOtherProgram();
  EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == 0; })) << "no window of ours is active";
  EXPECT_EQ(GetFocus(), 0);
  person_->FocusWindow(backend_->XWindowOf(form));
  EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == form; }));
  EXPECT_TRUE(PumpUntil([&] { return GetFocus() == GetDlgItem(form, 300); }))
      << "the control that had the focus has it again";
}

TEST_F(X11Input, LostDisplayCancelsTheModalDialog) {
  const std::vector<BYTE> form = CompileOne(kForm);
  TimedSteps steps({
      [&] { return CurrentModalDialog() != 0 && Viewable(CurrentModalDialog()); },
      [&] {
        // This has to be the last step, since Viewable and person_ need a living server. The
        // dialog must then end without any further input.
        server_->Kill();
        return true;
      },
  });
  testing::internal::CaptureStderr();
  const int result = DialogBoxIndirectParam(0, form, 0, FormProc, 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(Commanded(IDCANCEL)) << "answered as if Cancel were pressed";
  EXPECT_FALSE(backend_->Connected());
  EXPECT_NE(said.find("lost"), std::string::npos) << said;
}

}  // namespace
}  // namespace vez::test
