// The progress status window as the conversion and the user meet it:
// its fields, PumpStatus, Cancel and the link the conversion writes through.
#include "shell/status_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/code_page.h"
#include "platform/user/control_styles.h"
#include "platform/user/user.h"
#include "platform/user/window_hooks.h"
#include "truetype/error_state.h"
#include "truetype/status_link.h"
#include "ui/toolkit_setup.h"

namespace vez {
namespace {

constexpr LONG kStaticKind = 0x0F;  // the low bits of a static's style: its kind and alignment

class StatusWindowTest : public ::testing::Test {
 protected:
  // backend_ is a member, so it exists before this body runs. Likewise the destructor's body
  // closes any window still open before backend_ goes away.
  StatusWindowTest() { InitDialogToolkit(); }
  ~StatusWindowTest() override { CloseStatusWindowNow(); }

  // Gives 0 while no status window is open, so a test can compare the result with 0 before opening
  // and after closing.
  HWND Window() const { return StatusWindow != nullptr ? StatusWindow->HWindow : 0; }

  HeadlessBackend backend_{HeadlessBackend::Options{.unattended = false}};
};

TEST_F(StatusWindowTest, OpeningResetsTheErrorStateAndTheFields) {
  // An error left in place beforehand gives the opening something to clear; without it the two
  // checks on ErrorCode and ErrorMessage could pass untouched.
  SetGlobalError(kErrReadFile, "left over");
  OpenStatusWindow();
  ASSERT_NE(Window(), 0);
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_EQ(ErrorMessage, "");
  // The table copies the global field handles when it is built, so it has to come after
  // OpenStatusWindow, which fills them in.
  struct Field {
    HWND hwnd;
    int id;
    const char* text;
    DWORD alignment;
  } fields[] = {{StatusLine1, 200, "", SS_CENTER},          {StatusLine2, 201, "", SS_CENTER},
                {CountGlyphs, 110, "0", SS_CENTER},         {LabelComposites, 300, "Subrs", SS_LEFT},
                {CountComposites, 113, "0", SS_CENTER},     {LabelKern, 301, "Hints", SS_LEFT},
                {CountKern, 223, "0", SS_CENTER},           {StatusNote, 400, "", SS_RIGHT}};
  for (const Field& f : fields) {
    EXPECT_EQ(GetDlgCtrlID(f.hwnd), f.id);
    EXPECT_EQ(WindowText(f.hwnd), f.text) << f.id;
    // The mask drops the window style bits, leaving 0, 1 or 2 for SS_LEFT, SS_CENTER or SS_RIGHT.
    EXPECT_EQ(GetWindowLong(f.hwnd, GWL_STYLE) & kStaticKind, static_cast<LONG>(f.alignment)) << f.id;
  }
  RECT r;
  GetWindowRect(Window(), &r);
  // The window is centred on a screen of 640 by 480: a width of 300, for example, puts its left
  // edge at (640 - 300) / 2 = 170.
  EXPECT_EQ(r.left, (640 - r.width()) / 2);
  EXPECT_EQ(r.top, (480 - r.height()) / 2);
}

TEST_F(StatusWindowTest, WithoutAWindowPumpStatusNeverStops) {
  // A recorded error must not make the pumps report a stop while no window is open. ErrorCode is
  // global, so the test puts it back to 0 for whatever runs next.
  ErrorCode = kErrReadFile;
  EXPECT_FALSE(PumpStatus());
  EXPECT_FALSE(PumpStatusWindow());
  ErrorCode = 0;
}

TEST_F(StatusWindowTest, CancelStopsTheConversionAtTheNextPump) {
  OpenStatusWindow();
  EXPECT_FALSE(PumpStatus());
  // 700 is the id of the Cancel button. The click shows in the return value of the next
  // PumpStatus, which also finds kErrCancelled in ErrorCode.
  backend_.Click(GetDlgItem(Window(), 700));
  EXPECT_TRUE(PumpStatus());
  EXPECT_EQ(ErrorCode, kErrCancelled);
  EXPECT_TRUE(PumpStatus()) << "and at every pump after it";
  EXPECT_NE(Window(), 0) << "Cancel alone leaves the window open";
}

TEST_F(StatusWindowTest, AnErrorRecordedDuringTheConversionStopsItToo) {
  OpenStatusWindow();
  // The message is empty on purpose: the code alone is enough to stop the conversion.
  SetGlobalError(kErrGlyfData, "");
  EXPECT_TRUE(PumpStatus());
}

TEST_F(StatusWindowTest, PumpStatusLeavesOtherWindowsMessagesQueued) {
  // A popup without an owner or parent, so its messages do not belong to the status window or its
  // children.
  HWND other = CreateWindow("Static", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  OpenStatusWindow();
  PostMessage(other, WM_USER + 7, 0, 0);
  // Posted to a child field rather than the window itself: the pump has to fetch the messages of
  // the controls as well.
  PostMessage(GetDlgItem(Window(), 200), WM_USER + 8, 0, 0);
  EXPECT_FALSE(PumpStatus());
  MSG msg;
  // A filter on the parent window also matches its children, so a message still waiting for field
  // 200 would be found here.
  EXPECT_FALSE(PeekMessage(&msg, Window(), WM_USER + 8, WM_USER + 8, PM_NOREMOVE));
  // PM_REMOVE takes the message off the queue once it has been seen, before its window is
  // destroyed.
  EXPECT_TRUE(PeekMessage(&msg, other, WM_USER + 7, WM_USER + 7, PM_REMOVE));
  DestroyWindow(other);
}

TEST_F(StatusWindowTest, TheConversionWritesThroughTheLinkAndClosesTheWindow) {
  OpenStatusWindow();
  // The fields hold Windows-1251 bytes, so the text is converted once and the same bytes serve for
  // writing and for comparing.
  const std::string phase = Utf8ToWin1251("Преобразуются контуры...");
  SetStatusText(StatusField::Line2, phase);
  SetStatusText(StatusField::CountGlyphs, "42");
  SetStatusText(StatusField::LabelComposites, "Composites");
  EXPECT_EQ(WindowText(StatusLine2), phase);
  EXPECT_EQ(WindowText(LabelComposites), "Composites");
  EXPECT_EQ(WindowText(CountGlyphs), "0") << "a counter waits for the next frame";
  // This overload takes the field's window handle instead of a StatusField. Of the 300 characters
  // the field keeps 255.
  SetStatusText(StatusLine1, std::string(300, 'n'));
  EXPECT_EQ(WindowText(StatusLine1).size(), 255u);
  EXPECT_FALSE(PumpStatus());
  EXPECT_EQ(WindowText(CountGlyphs), "42");

  // Kept because Window() gives 0 after the closing, and IsWindow needs the old handle to show
  // that the window is really gone.
  const HWND window = Window();
  CloseStatusWindow();
  EXPECT_EQ(StatusWindow, nullptr);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(StatusLine2, 0);
  EXPECT_EQ(CurrentStatusLink(), nullptr);
  SetStatusText(StatusField::Line2, "lost");  // nothing to reach, no harm
  EXPECT_FALSE(PumpStatus());
}

TEST_F(StatusWindowTest, ThePhaseLineShowsItsRussianText) {
  OpenStatusWindow();
  SetStatusText(StatusField::Line2, Utf8ToWin1251("Выясняется расстановка символов..."));
  PumpStatus();
  // The picture starts at the window's own corner while GetWindowRect gives screen coordinates,
  // hence the subtraction of w.left and w.top below.
  const Raster shown = backend_.Snapshot(Window());
  RECT line;
  GetWindowRect(StatusLine2, &line);
  RECT w;
  GetWindowRect(Window(), &w);
  int ink = 0;
  for (int y = line.top; y < line.bottom; ++y) {
    for (int x = line.left; x < line.right; ++x) {
      // The comparison adds 1 for each pixel whose red part is below 100, so ink counts dark
      // pixels within the phase line.
      ink += GetRValue(shown.GetPixel(x - w.left, y - w.top)) < 100;
    }
  }
  EXPECT_GT(ink, 50);
}

TEST_F(StatusWindowTest, OpeningAgainReplacesTheOpenWindow) {
  OpenStatusWindow();
  const HWND first = Window();
  OpenStatusWindow();
  EXPECT_FALSE(IsWindow(first));
  EXPECT_NE(Window(), 0);
}

// Asks whether the field has an update region waiting. GetUpdateRect leaves that region in place,
// so asking does not count as painting.
bool WantsPaint(HWND field) {
  RECT r;
  return GetUpdateRect(field, &r, false) != 0;
}

// Notes the glyph counter's text whenever a window that had nothing to
// paint gets something to paint.
class CounterWatch : public DisplayHook {
 public:
  // The hook list holds a pointer to this object, so the destructor has to take it out again
  // before the object ends.
  CounterWatch() { AddDisplayHook(this); }
  ~CounterWatch() override { RemoveDisplayHook(this); }
  void WindowInvalidated(HWND) override {
    // The handle is 0 while no status window exists, and then there is no text to note.
    if (CountGlyphs != 0) seen.push_back(WindowText(CountGlyphs));
  }
  std::vector<std::string> seen;
};

// A glyph takes far less time than a paint: while the conversion pumps,
// the counters take their texts and what changed is painted at most once a
// frame (15 ms of the clock); the last counts always reach the window
// before it closes or a dialog opens over it.
TEST_F(StatusWindowTest, CountersArePaintedAtMostOnceAFrame) {
  OpenStatusWindow();
  SetStatusText(StatusField::CountGlyphs, "1");
  EXPECT_FALSE(PumpStatus());
  EXPECT_EQ(WindowText(CountGlyphs), "1");
  EXPECT_FALSE(WantsPaint(CountGlyphs)) << "the first pump paints";
  // Created after the first paint, so the "1" is not among the texts it notes.
  CounterWatch watch;
  // Two counts before one pump: "3" replaces "2" while both wait, so "2" never appears in
  // watch.seen.
  SetStatusText(StatusField::CountGlyphs, "2");
  SetStatusText(StatusField::CountGlyphs, "3");
  backend_.AdvanceClock(14);
  EXPECT_FALSE(PumpStatus());
  EXPECT_EQ(WindowText(CountGlyphs), "1") << "within the frame the change waits";
  // 14 + 1 makes the 15 ms of a full frame since the first pump painted, so this pump may show the
  // count.
  backend_.AdvanceClock(1);
  EXPECT_FALSE(PumpStatus());
  EXPECT_EQ(WindowText(CountGlyphs), "3") << "the next frame shows the latest count";
  EXPECT_FALSE(WantsPaint(CountGlyphs)) << "and paints it";

  SetStatusText(StatusField::CountGlyphs, "4");
  // Asking for the handle brings the waiting count into the field at once, without any movement of
  // the clock.
  EXPECT_EQ(StatusWindowHandle(), Window());
  EXPECT_EQ(WindowText(CountGlyphs), "4") << "what opens over the window finds the latest count";
  // A new frame lets the pump paint the "4". The field is then clean again, and the change to "5"
  // can be noted as a fresh invalidation.
  backend_.AdvanceClock(15);
  EXPECT_FALSE(PumpStatus());
  SetStatusText(StatusField::CountGlyphs, "5");
  CloseStatusWindow();
  EXPECT_EQ(watch.seen, (std::vector<std::string>{"3", "4", "5"})) << "the last count reaches it before it closes";
}

// Nobody watches an unattended headless run: pumps paint nothing, and a
// snapshot still shows what the fields say.
TEST(StatusWindowUnwatched, PaintsOnlyWhenThePixelsAreRead) {
  InitDialogToolkit();
  HeadlessBackend backend{HeadlessBackend::Options{.unattended = false, .defer_painting = true}};
  OpenStatusWindow();
  const HWND window = StatusWindow->HWindow;
  SetStatusText(StatusField::CountGlyphs, "639");
  for (int i = 0; i < 3; ++i) {
    // 100 ms is well past the 15 ms frame, so the clock holds back none of these three pumps; the
    // paint stays pending because of defer_painting.
    backend.AdvanceClock(100);
    EXPECT_FALSE(PumpStatus());
  }
  EXPECT_TRUE(WantsPaint(CountGlyphs));
  // Taking the snapshot does the postponed painting, which is why the field has nothing left to
  // paint afterwards.
  const Raster shown = backend.Snapshot(window);
  EXPECT_FALSE(WantsPaint(CountGlyphs));
  RECT field;
  GetWindowRect(CountGlyphs, &field);
  RECT w;
  GetWindowRect(window, &w);
  int ink = 0;
  for (int y = field.top; y < field.bottom; ++y) {
    for (int x = field.left; x < field.right; ++x) ink += GetRValue(shown.GetPixel(x - w.left, y - w.top)) < 100;
  }
  EXPECT_GT(ink, 10);
  // No fixture closes the window here, so it is closed by hand while the local backend still
  // exists.
  CloseStatusWindowNow();
}

}  // namespace
}  // namespace vez
