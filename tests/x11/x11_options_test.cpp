// The import options dialog on a real X server as a person sees it: a
// right-button press on a check box shows its quick help (photographed),
// letting go closes it and gives the focus back, and Ok ends the dialog.
#include <gtest/gtest.h>

#include <algorithm>

#include "convert/import_options.h"
#include "platform/user/dialog_box.h"
#include "platform/user/user.h"
#include "shell/import_app.h"
#include "shell/import_options_dialog.h"
#include "tests/x11/x11_fixture.h"
#include "ui/quick_help.h"
#include "ui/toolkit_setup.h"

namespace vez::test {
namespace {

using X11Options = OnXvfb;

// An xwin of 0 means there is no X window yet, and counts as not mapped.
bool Mapped(XPerson& person, unsigned long xwin) {
  const std::vector<unsigned long> mapped = person.MappedWindows();
  return xwin != 0 && std::find(mapped.begin(), mapped.end(), xwin) != mapped.end();
}

TEST_F(X11Options, RightPressOnACheckBoxShowsItsHelpUntilReleased) {
  ASSERT_TRUE(InitDialogToolkit());
  // The options are global, so known values are set first; the check of PasteComposites at the end
  // relies on them.
  ImportOptions = TImportOptions{1, 0, 1, 1, 1};
  TImportApp app(SW_SHOWNORMAL);
  unsigned long dialog_x = 0, popup_x = 0;
  POINT box{};
  UINT shown_text = 0;
  HWND focus_before = 0, focus_after = 0;
  std::string dialog_shot, popup_shot;
  TimedSteps steps({
      [&] {
        const HWND dialog = CurrentModalDialog();
        dialog_x = dialog != 0 ? backend_->XWindowOf(dialog) : 0;
        return Mapped(*person_, dialog_x);
      },
      [&] {
        backend_->Flush();
        dialog_shot = person_->KeepScreenshot(dialog_x, "tt_import_options");
        const HWND dialog = CurrentModalDialog();
        focus_before = GetFocus();
        // The point outlives this step because the button is let go at the same place two steps
        // later. Until then button 3, the right one, stays down.
        box = CentreOf(GetDlgItem(dialog, kPasteCompositesBox));
        person_->Press(box, 3);
        return true;
      },
      [&] {
        const TQuickHelp* popup = OpenQuickHelp();
        popup_x = popup != nullptr ? backend_->XWindowOf(popup->HWindow) : 0;
        // This return also guards the next line: without a popup popup_x is 0, Mapped says no, and
        // the null popup is not dereferenced.
        if (!Mapped(*person_, popup_x)) return false;
        shown_text = popup->TextId();
        return true;
      },
      [&] {
        backend_->Flush();
        popup_shot = person_->KeepScreenshot(popup_x, "quick_help_30031");
        person_->Release(box, 3);
        return true;
      },
      [&] {
        // Both the toolkit's popup and its X window must be gone before the focus is read; read
        // earlier, it could still be that of the open popup. Clicking Ok comes last, as it ends
        // the dialog the focus belongs to.
        if (OpenQuickHelp() != nullptr || Mapped(*person_, popup_x)) return false;
        focus_after = GetFocus();
        person_->Click(CentreOf(GetDlgItem(CurrentModalDialog(), IDOK)));
        return true;
      },
  });
  // Runs the dialog modally: the steps above act while this call is under way, and their results
  // are checked after it.
  EXPECT_EQ(RunImportOptionsDialog(nullptr), IDOK);
  EXPECT_TRUE(steps.finished());
  EXPECT_EQ(shown_text, 30031u) << "the Paste composites text";
  EXPECT_FALSE(dialog_shot.empty());
  EXPECT_FALSE(popup_shot.empty()) << "the popup's screenshot is kept";
  EXPECT_NE(focus_before, 0);
  EXPECT_EQ(focus_after, focus_before) << "the focus comes back";
  EXPECT_EQ(ImportOptions.PasteComposites, 0) << "a right press changes no box";
  DoneDialogToolkit();
}

}  // namespace
}  // namespace vez::test
