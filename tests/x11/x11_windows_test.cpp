// What a person sees of the program's windows on an X display: which
// windows appear, where, above what, and their pixels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "platform/user/control_classes.h"
#include "platform/user/control_styles.h"
#include "platform/user/dialog_box.h"
#include "platform/user/paint_dc.h"
#include "tests/x11/x11_fixture.h"

namespace vez::test {
namespace {

constexpr std::string_view kPanel = R"(
PANEL DIALOG 20, 20, 120, 60
STYLE WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME
CAPTION "Panel"
FONT 10, "System"
BEGIN
  CONTROL "first text", 200, "Static", SS_CENTER, 4, 4, 112, 10
  CONTROL "Ok", 1, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, 40, 40, 40, 14
END
)";

// TRUE for WM_INITDIALOG lets the dialog manager set the first focus; FALSE for the rest leaves
// those messages to its default handling.
BOOL QuietProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// Visible by its style, yet wholly outside the screen: it spans -10 to 0 across and -100 to -90
// down.
HWND MakeHiddenMainWindow() {
  return CreateWindow(kDialogClass, "Main", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, -10, -100, 10,
                      10, 0, 0, 0, nullptr);
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Pixels that differ between what the server shows and a window's surface.
int DifferingPixels(const Raster& shot, const Raster& surface) {
  // Sizes that differ give -1, which no count of pixels can be, so a test for 0 fails instead of
  // reading outside a raster.
  if (shot.width() != surface.width() || shot.height() != surface.height()) return -1;
  int differ = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      if (shot.GetPixel(x, y) != surface.GetPixel(x, y)) ++differ;
    }
  }
  return differ;
}

using X11Windows = OnXvfb;

// Builds a chain of owners, main to status to dialog, and follows it on the display while windows
// are moved, hidden and destroyed.
TEST_F(X11Windows, OffScreenMainWindowStaysUnmappedAndDialogsSitAboveTheirOwners) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800) << "the X screen is the screen";
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
  const HWND main = MakeHiddenMainWindow();
  ASSERT_NE(main, 0);
  ASSERT_TRUE(IsWindowVisible(main));
  const HWND status = MakeDialog(kPanel, main, QuietProc);
  ASSERT_NE(status, 0);
  const HWND dialog = MakeDialog(kPanel, status, QuietProc);
  ASSERT_NE(dialog, 0);
  Settle();

  EXPECT_EQ(backend_->XWindowOf(main), 0u) << "the hidden main window never reaches the display";
  const std::vector<unsigned long> mapped = person_->MappedWindows();
  // Two and not three, since main has no X window. The order matters below: the list runs from the
  // bottom of the stack to the top.
  ASSERT_EQ(mapped.size(), 2u);
  EXPECT_EQ(mapped[0], backend_->XWindowOf(status));
  EXPECT_EQ(mapped[1], backend_->XWindowOf(dialog)) << "the newer dialog is on top";
  EXPECT_EQ(person_->Transient(backend_->XWindowOf(dialog)), backend_->XWindowOf(status));
  // The owner of status is main, which has no X window to point to, so there is no transient hint.
  EXPECT_EQ(person_->Transient(backend_->XWindowOf(status)), 0u);
  for (HWND w : {status, dialog}) {
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_TRUE(SameRect(person_->Geometry(backend_->XWindowOf(w)), r));
  }
  EXPECT_EQ(person_->TitleOf(backend_->XWindowOf(dialog)), "Panel");

  // Moving on the screen moves the X window; moving off it unmaps it.
  SetWindowPos(dialog, 0, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Settle();
  EXPECT_EQ(person_->Geometry(backend_->XWindowOf(dialog)).left, 300);
  EXPECT_EQ(person_->Geometry(backend_->XWindowOf(dialog)).top, 200);
  // At 2000 the dialog lies to the right of the 800 pixel wide screen, which leaves status as the
  // one mapped window.
  SetWindowPos(dialog, 0, 2000, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Settle();
  EXPECT_EQ(person_->MappedWindows().size(), 1u);
  ShowWindow(status, SW_HIDE);
  Settle();
  EXPECT_TRUE(person_->MappedWindows().empty());
  // Destroying an owner destroys the windows it owns, so status goes with main although it was
  // hidden before.
  DestroyWindow(main);
  Settle();
  EXPECT_EQ(backend_->XWindowOf(status), 0u) << "destroyed with its owner";
}

TEST_F(X11Windows, ScreenShowsWhatTheWindowPaintedAndKeepsUpWithChanges) {
  const HWND dialog = MakeDialog(kPanel, 0, QuietProc);
  ASSERT_NE(dialog, 0);
  Settle();
  const unsigned long xwin = backend_->XWindowOf(dialog);
  ASSERT_NE(xwin, 0u);
  Raster shot = person_->Screenshot(xwin);
  person_->KeepScreenshot(xwin, "panel");
  EXPECT_EQ(DifferingPixels(shot, *ExistingWindowSurface(dialog)), 0);
  // Picks a pixel of the caption bar: half a caption height below the top frame, and 2 pixels in
  // from the left frame.
  const std::int32_t caption_row = GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
  const int caption_left = GetSystemMetrics(SM_CXDLGFRAME) + 2;
  EXPECT_EQ(shot.GetPixel(caption_left, caption_row), kCaptionColor) << "our own caption";

  // The new text changes the surface, so both the screenshot and the surface are fetched again for
  // the second comparison.
  SetDlgItemText(dialog, 200, "second text, longer");
  Settle();
  EXPECT_EQ(DifferingPixels(person_->Screenshot(xwin), *ExistingWindowSurface(dialog)), 0);
}

// What a conversion does between its glyphs: only the status window's
// messages are taken, and the program never waits.
void PumpStatusWindow(HWND status) {
  MSG msg;
  // PeekMessage returns at once when nothing is queued, and the window filter leaves messages for
  // other top-level windows in the queue.
  while (PeekMessage(&msg, status, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

TEST_F(X11Windows, PaintingReachesTheScreenWhileTheProgramIsBusy) {
  const HWND status = MakeDialog(kPanel, 0, QuietProc);
  ASSERT_NE(status, 0);
  Settle();
  const unsigned long xwin = backend_->XWindowOf(status);
  constexpr int kGlyphUs = 25000;  // longer than the backend's sync interval
  // Stands in for a busy conversion: four texts, each pumped and followed by a 25 ms pause in
  // which no message is handled. Settle is avoided inside the loop, as waiting there would defeat
  // the purpose of the test.
  for (int glyph = 1; glyph <= 4; ++glyph) {
    SetDlgItemText(status, 200, ("glyph " + std::to_string(glyph)).c_str());
    PumpStatusWindow(status);
    usleep(kGlyphUs);
  }
  // One more round after the last pause, so that "glyph 4" gets a chance to go out after the
  // interval has passed.
  PumpStatusWindow(status);
  EXPECT_TRUE(WaitForScreen([&] {
    return DifferingPixels(person_->Screenshot(xwin), *ExistingWindowSurface(status)) == 0;
  })) << "the last text is on the screen without the program ever waiting";
}

TEST_F(X11Windows, UncoveredPartsArePaintedAgain) {
  const HWND dialog = MakeDialog(kPanel, 0, QuietProc);
  ASSERT_NE(dialog, 0);
  Settle();
  const unsigned long xwin = backend_->XWindowOf(dialog);
  // Another program's window over ours, then gone.
  const HWND cover = CreateWindow(kDialogClass, "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, 0, 0, 0,
                                  nullptr);
  Settle();
  DestroyWindow(cover);
  Settle();
  EXPECT_EQ(DifferingPixels(person_->Screenshot(xwin), *ExistingWindowSurface(dialog)), 0);
}

// Compares the toolkit's active window with the server's focus after opening an owned dialog and
// again after destroying it, when both have to return to the owner.
TEST_F(X11Windows, KeyboardFocusFollowsTheActiveWindow) {
  const HWND first = MakeDialog(kPanel, 0, QuietProc);
  Settle();
  EXPECT_EQ(person_->Focus(), backend_->XWindowOf(first));
  const HWND second = MakeDialog(kPanel, first, QuietProc);
  Settle();
  EXPECT_EQ(GetActiveWindow(), second);
  EXPECT_EQ(person_->Focus(), backend_->XWindowOf(second));
  DestroyWindow(second);
  Settle();
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_EQ(person_->Focus(), backend_->XWindowOf(first));
}

TEST_F(X11Windows, MessageBeepRingsTheBell) {
  // Drops the bells counted so far, so that the 2 below are those of this test.
  person_->BellsHeard();
  MessageBeep(MB_ICONEXCLAMATION);
  MessageBeep(0xFFFF);
  // The beeps travel on the backend's connection, while BellsHeard syncs just the person's own;
  // without this they might not have reached the server yet.
  backend_->Flush();
  EXPECT_EQ(person_->BellsHeard(), 2);
}

}  // namespace
}  // namespace vez::test
