// The file dialog on a real X server: a person drops the drive list, opens
// folders by double clicks and double-clicks a font; screenshots of the
// dropped drive list and of a folder tree three levels deep are kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/kernel/dos_paths.h"
#include "platform/kernel/drives.h"
#include "platform/user/control_styles.h"
#include "tests/x11/x11_fixture.h"
#include "ui/file_dialog.h"
#include "ui/toolkit_setup.h"

namespace vez::test {
namespace {

namespace fs = std::filesystem;

// Gives each test a small folder tree under the temporary directory and a mount table that
// presents it as drive d:, on top of the X server, backend and person of the base fixture. The
// tree's name carries the process id, so parallel runs keep apart.
class X11FileDialog : public OnXvfb {
 protected:
  void SetUp() override {
    OnXvfb::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be asked for here;
    // tree_ then stays empty, which tells TearDown that there is nothing to undo.
    if (IsSkipped()) return;
    InitDialogToolkit();
    const char* tmp = std::getenv("TMPDIR");
    tree_ = fs::path(tmp != nullptr ? tmp : "/tmp") / ("x11-file-dialog-" + std::to_string(getpid()));
    fs::create_directories(tree_ / "Fonts" / "truetype" / "latin");
    fs::create_directories(tree_ / "Fonts" / "opentype");
    for (const char* f : {"Fonts/truetype/latin/DejaVuSans.ttf", "Fonts/truetype/latin/Noto Sans Mono.ttf",
                          "Fonts/truetype/Serif.ttf"}) {
      // The files stay empty: the test uses only their names.
      std::FILE* file = std::fopen((tree_ / f).c_str(), "w");
      std::fclose(file);
    }
    // Opening folders in the dialog changes the process's current directory, so the old one is
    // kept for TearDown, which goes back there before the tree is deleted.
    start_ = fs::current_path();
    UseMountTable("/dev/x " + tree_.string() + " ext4 rw 0 0\ntmpfs " + (tree_ / "Fonts" / "opentype").string() +
                  " tmpfs rw 0 0\n");
  }
  void TearDown() override {
    // The dialog has to go before the base TearDown takes the backend away.
    dialog_.reset();
    if (!tree_.empty()) {
      fs::current_path(start_);
      fs::remove_all(tree_);
      UseMountTable(std::nullopt);
    }
    OnXvfb::TearDown();
  }
  // The item rectangle is in the list's client coordinates. The point lies 30 pixels in from the
  // left at half the row's height: a row from 48 to 64 is hit at 56.
  POINT ItemOnScreen(HWND list, int item) {
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r));
    return OnScreen(list, POINT{r.left + 30, (r.top + r.bottom) / 2});
  }
  void DoubleClick(POINT p) {
    person_->Click(p);
    person_->Click(p);
  }

  fs::path tree_, start_;
  // Declared before dialog_ so that it outlives it; the test reads the chosen path from here once
  // the dialog is closed.
  FileDialogRequest request_;
  std::unique_ptr<TFileDialog> dialog_;
};

TEST_F(X11FileDialog, APersonDropsTheDrivesOpensFoldersAndChoosesAFont) {
  request_.Flags = fdOwnTemplates;
  request_.FileName = "d:\\Fonts\\*.ttf";
  request_.Pattern = "*.ttf";
  dialog_ = std::make_unique<TFileDialog>(request_);
  ASSERT_TRUE(dialog_->Create());
  const HWND dialog = dialog_->HWindow;
  Settle();
  const unsigned long xdialog = backend_->XWindowOf(dialog);
  ASSERT_NE(xdialog, 0u);

  const HWND drives = GetDlgItem(dialog, kDriveCombo);
  person_->Click(CentreOf(drives));
  // The click travels through the X server and comes back as a message, so the state changes only
  // while messages are pumped.
  ASSERT_TRUE(PumpUntil([&] { return SendMessage(drives, CB_GETDROPPEDSTATE, 0, 0) != 0; }));
  Settle();
  RECT dropped{};
  SendMessage(drives, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  // The dropped list is a window of its own, found by a point 4 pixels inside its corner.
  const HWND list = WindowFromPoint(POINT{dropped.left + 4, dropped.top + 4});
  ASSERT_NE(list, 0);
  const unsigned long xlist = backend_->XWindowOf(list);
  EXPECT_NE(xlist, 0u) << "the dropped list is on the screen";
  EXPECT_FALSE(person_->KeepScreenshot(xdialog, "file_dialog_drives_dropped").empty());
  if (xlist != 0) {
    EXPECT_FALSE(person_->KeepScreenshot(xlist, "file_dialog_drive_list").empty());
  }
  person_->Key("Escape");
  ASSERT_TRUE(PumpUntil([&] { return SendMessage(drives, CB_GETDROPPEDSTATE, 0, 0) == 0; }));
  EXPECT_TRUE(IsWindow(dialog)) << "Escape closes the list, not the dialog";

  const HWND folders = GetDlgItem(dialog, kFolderList);
  person_->Click(ItemOnScreen(folders, 3));  // d:\, fonts, opentype, truetype
  ASSERT_TRUE(PumpUntil([&] { return SendMessage(folders, LB_GETCURSEL, 0, 0) == 3; }));
  char name[64] = {};
  SendMessage(folders, LB_GETTEXT, 3, reinterpret_cast<LPARAM>(name));
  ASSERT_STREQ(name, "truetype");
  DoubleClick(ItemOnScreen(folders, 3));
  ASSERT_TRUE(PumpUntil([&] { return GetCurrentDirectoryDos() == "d:\\Fonts\\truetype"; }));
  // The row number is the same but the list is not: it now holds d:\, fonts, truetype, latin, so
  // row 3 is the child of the folder just opened.
  DoubleClick(ItemOnScreen(folders, 3));  // "latin"
  ASSERT_TRUE(PumpUntil([&] { return GetCurrentDirectoryDos() == "d:\\Fonts\\truetype\\latin"; }));
  Settle();
  EXPECT_FALSE(person_->KeepScreenshot(xdialog, "file_dialog_tree").empty());

  const HWND files = GetDlgItem(dialog, kFileList);
  // Only the two fonts in latin count; Serif.ttf lies one folder higher.
  ASSERT_EQ(SendMessage(files, LB_GETCOUNT, 0, 0), 2);
  DoubleClick(ItemOnScreen(files, 0));
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(dialog); }));
  EXPECT_EQ(request_.FileName, (tree_ / "Fonts" / "truetype" / "latin" / "DejaVuSans.ttf").string());
}

}  // namespace
}  // namespace vez::test
