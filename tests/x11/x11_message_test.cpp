// The smoke test of the display: a message dialog of the toolkit on a real
// X server, seen, photographed and answered with Enter.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/user/dialog_box.h"
#include "platform/user/paint_dc.h"
#include "tests/x11/x11_fixture.h"
#include "ui/message_dialogs.h"
#include "ui/toolkit_setup.h"

namespace vez::test {
namespace {

using X11Message = OnXvfb;

TEST_F(X11Message, MessageDialogIsShownCentredAndEndsWithEnter) {
  ASSERT_TRUE(InitDialogToolkit());
  unsigned long xwin = 0;
  RECT placed{};
  std::string screenshot;
  bool matches_surface = false;
  // The steps are handed over before ShowMessage is called, because that call comes back only when
  // the dialog has ended. The first one answers false until the dialog's X window is among the
  // mapped ones.
  TimedSteps steps({
      [&] {
        const HWND dialog = CurrentModalDialog();
        xwin = dialog != 0 ? backend_->XWindowOf(dialog) : 0;
        const std::vector<unsigned long> mapped = person_->MappedWindows();
        return xwin != 0 && std::find(mapped.begin(), mapped.end(), xwin) != mapped.end();
      },
      [&] {
        backend_->Flush();
        const HWND dialog = CurrentModalDialog();
        GetWindowRect(dialog, &placed);
        screenshot = person_->KeepScreenshot(xwin, "d_msg");
        const Raster shot = person_->Screenshot(xwin);
        // The surface belongs to the live dialog, so the comparison has to be done before Return
        // is pressed below.
        const Raster& surface = *ExistingWindowSurface(dialog);
        matches_surface = shot.width() == surface.width() && shot.height() == surface.height();
        // Rasters of different sizes skip the loops, so no pixel is read outside the smaller one,
        // and matches_surface stays false.
        for (int y = 0; matches_surface && y < shot.height(); ++y) {
          for (int x = 0; x < shot.width(); ++x) matches_surface &= shot.GetPixel(x, y) == surface.GetPixel(x, y);
        }
        person_->Key("Return");
        return true;
      },
  });
  EXPECT_EQ(ShowMessage(nullptr, "D_MSG", "Can not Read File"), 1) << "Enter presses Ok";
  EXPECT_TRUE(steps.finished());
  EXPECT_FALSE(screenshot.empty()) << "the screenshot is kept";
  EXPECT_TRUE(matches_surface) << "the screen shows what the dialog painted";
  // A dialog 200 pixels wide, for example, has to start at (800 - 200) / 2 = 300.
  EXPECT_EQ(placed.left, (800 - placed.width()) / 2) << "centred on the X screen";
  EXPECT_EQ(placed.top, (600 - placed.height()) / 2);
  EXPECT_TRUE(WaitForScreen([&] { return person_->MappedWindows().empty(); }))
      << "the dialog is gone from the screen";
  DoneDialogToolkit();
}

}  // namespace
}  // namespace vez::test
