// The import options dialog as a person uses it: Defaults, Save, Ok and
// Cancel, quick help over each control; and the library's modal run.
#include "shell/import_options_dialog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "convert/import_options.h"
#include "hostlib/file_ops.h"
#include "hostlib/library_module.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/resources.h"
#include "platform/user/dialog_box.h"
#include "platform/user/user.h"
#include "shell/import_app.h"
#include "tests/support/child_process.h"
#include "ui/quick_help.h"
#include "ui/toolkit_setup.h"

namespace vez {
namespace {

// One digit for each option, in the same order as Boxes(), so the two strings compare directly:
// {0, 1, 0, 0, 0} gives "01000".
std::string Options() {
  const TImportOptions& o = ImportOptions;
  return std::to_string(o.SkipEmpty) + std::to_string(o.PasteComposites) + std::to_string(o.TranslateMac) +
         std::to_string(o.Optimize) + std::to_string(o.Autohint);
}

// Every control over one point: the first in the testing order wins.
constexpr const char* kOverlapScript = R"(
TEST_OVERLAP DIALOG 0, 0, 120, 60
STYLE WS_POPUP | WS_VISIBLE | WS_CAPTION
CLASS "KRVDIALOG"
FONT 10, "System"
BEGIN
  CONTROL "", -9, "TCONTROL", 1, 0, 0, 100, 40
  CONTROL "Defaults", 889, "Button", BS_PUSHBUTTON, 0, 0, 100, 40
  CONTROL "Save", 888, "Button", BS_PUSHBUTTON, 0, 0, 100, 30
  CONTROL "Mac", 201, "Button", BS_AUTOCHECKBOX, 0, 0, 100, 25
  CONTROL "Skip", 202, "Button", BS_AUTOCHECKBOX, 0, 0, 100, 20
  CONTROL "Paste", 200, "Button", BS_AUTOCHECKBOX, 0, 0, 100, 15
  CONTROL "Hint", 204, "Button", BS_AUTOCHECKBOX, 0, 0, 100, 10
  CONTROL "Optimize", 203, "Button", BS_AUTOCHECKBOX, 0, 0, 100, 5
END
)";

// The options and the settings file path are globals that outlive a test, so SetUp gives both
// known values and TearDown puts them back to blank ones. The tests drive one dialog through the
// headless backend and compare what its boxes show, what ImportOptions holds and what the settings
// file says.
class OptionsDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDialogToolkit();
    SetSettingsFilePath(space_.file("krv.ini"));
    // Each digit is the opposite of the defaults "10111", so a press of Defaults must change every
    // box.
    ImportOptions = TImportOptions{0, 1, 0, 0, 0};
  }
  void TearDown() override {
    CloseQuickHelp();
    dialog_.reset();
    backend_.RunPending();
    SetSettingsFilePath("");
    ImportOptions = TImportOptions{};
  }

  // The check on Create is an EXPECT because an ASSERT cannot be used in a function that returns a
  // value.
  HWND Open(const char* template_name = nullptr) {
    dialog_ = std::make_unique<TImportOptionsDialog>(nullptr, template_name);
    EXPECT_TRUE(dialog_->Create());
    backend_.RunPending();
    return dialog_->HWindow;
  }
  // The pending messages are run before returning, so the effect of the click can be checked at
  // once.
  void Click(int id) {
    backend_.Click(GetDlgItem(dialog_->HWindow, id));
    backend_.RunPending();
  }
  std::string Boxes() {
    std::string s;
    for (int id : {kSkipEmptyBox, kPasteCompositesBox, kTranslateMacBox, kOptimizeBox, kAutohintBox}) {
      s += std::to_string(IsDlgButtonChecked(dialog_->HWindow, id));
    }
    return s;
  }
  // A right-button press at a point of the dialog's client area, as the
  // mouse gives it; the text number of the popup it opens (0: none).
  UINT HelpAt(POINT client, UINT message = WM_RBUTTONDOWN) {
    // A popup left from an earlier press would otherwise be taken for the answer to this one.
    CloseQuickHelp();
    ClientToScreen(dialog_->HWindow, &client);
    PostMouseInput(message, client, message == WM_RBUTTONDOWN ? MK_RBUTTON : MK_LBUTTON);
    backend_.RunPending();
    const TQuickHelp* popup = OpenQuickHelp();
    return popup != nullptr ? popup->TextId() : 0;
  }
  // The centre is worked out in screen coordinates and turned into client ones, which is what
  // HelpAt expects.
  POINT CentreOf(int id) {
    RECT r;
    GetWindowRect(GetDlgItem(dialog_->HWindow, id), &r);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ScreenToClient(dialog_->HWindow, &p);
    return p;
  }
  // A key that was never written gives "(none)", which keeps it apart from a saved "no".
  std::string Saved(const char* key) {
    return ReadProfileValue(SettingsFilePath(), "TrueTypeImport", key).value_or("(none)");
  }

  // Members are destroyed in reverse order, so the dialog goes before the backend that it runs on.
  HeadlessBackend backend_{HeadlessBackend::Options{.unattended = false}};
  test::ScratchSpace space_;
  std::unique_ptr<TImportOptionsDialog> dialog_;
};

TEST_F(OptionsDialog, OpensCentredShowingTheOptions) {
  const HWND dialog = Open();
  ASSERT_NE(dialog, 0);
  EXPECT_EQ(Boxes(), "01000");
  RECT r;
  GetWindowRect(dialog, &r);
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - r.width()) / 2);
  EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - r.height()) / 2);
}

// Defaults fills only the boxes; the options themselves still read "01000" before and after
// Cancel.
TEST_F(OptionsDialog, DefaultsThenCancelChangesNothing) {
  Open();
  Click(kDefaultOptionsButton);
  EXPECT_EQ(Boxes(), "10111");
  EXPECT_EQ(Options(), "01000");
  Click(IDCANCEL);
  EXPECT_EQ(dialog_->Result(), IDCANCEL);
  EXPECT_EQ(Options(), "01000");
  EXPECT_EQ(Saved("SkipEmpty"), "(none)");
}

TEST_F(OptionsDialog, DefaultsThenOkTakesThemWithoutWriting) {
  Open();
  Click(kDefaultOptionsButton);
  Click(IDOK);
  EXPECT_EQ(dialog_->Result(), IDOK);
  EXPECT_EQ(Options(), "10111");
  EXPECT_EQ(Saved("SkipEmpty"), "(none)");
}

// The start "01000" with the Mac box ticked becomes "01100". All five keys are written, not just
// the changed one, and their order in the file differs from the order of the digits.
TEST_F(OptionsDialog, SaveWritesAllFiveKeysAndStaysOpen) {
  Open();
  Click(kTranslateMacBox);  // one change only
  Click(kSaveOptionsButton);
  EXPECT_TRUE(IsWindow(dialog_->HWindow));
  EXPECT_EQ(Options(), "01100");
  EXPECT_EQ(Saved("SkipEmpty"), "no");
  EXPECT_EQ(Saved("PasteComposites"), "yes");
  EXPECT_EQ(Saved("TranslateMac"), "yes");
  EXPECT_EQ(Saved("Optimize"), "no");
  EXPECT_EQ(Saved("Autohint"), "no");
  std::ifstream in(SettingsFilePath());
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A key missing from the text would give npos and could pass as the larger side; the Saved
  // checks above rule that out.
  EXPECT_LT(text.find("PasteComposites"), text.find("TranslateMac"));
  EXPECT_LT(text.find("TranslateMac"), text.find("SkipEmpty"));
  EXPECT_LT(text.find("SkipEmpty"), text.find("Optimize"));
  EXPECT_LT(text.find("Optimize"), text.find("Autohint"));
}

// A settings file inside something that is not a folder cannot be
// written, whoever runs the test.
TEST_F(OptionsDialog, ASaveThatCannotBeWrittenIsLostSilently) {
  std::ofstream(space_.file("plain-file")) << "x";
  SetSettingsFilePath(space_.file("plain-file") + "/krv.ini");
  Open();
  Click(kDefaultOptionsButton);
  Click(kSaveOptionsButton);
  EXPECT_TRUE(IsWindow(dialog_->HWindow));
  // The options in memory are taken even though the file could not be written.
  EXPECT_EQ(Options(), "10111");
  Click(IDOK);
  EXPECT_EQ(dialog_->Result(), IDOK);
}

TEST_F(OptionsDialog, RightPressOverEachControlExplainsIt) {
  Open();
  for (const OptionHelp& h : ImportOptionsHelp()) {
    EXPECT_EQ(HelpAt(CentreOf(h.control)), h.text) << h.control;
  }
  EXPECT_EQ(HelpAt(POINT{1, 1}), 0u);
  // A left press explains only the help sign.
  EXPECT_EQ(HelpAt(CentreOf(kHelpSignControl), WM_LBUTTONDOWN), kHelpSignText);
  EXPECT_EQ(HelpAt(CentreOf(kOptimizeBox), WM_LBUTTONDOWN), 0u);
}

// All the controls start at the same top edge and differ in height, so a lower point falls in
// fewer of them. The top eighth lies in all eight and shows which is tested first; each step down
// drops the shortest, until only Defaults and the help sign are left, where Defaults wins twice.
TEST_F(OptionsDialog, OverlappingControlsAreTestedInTheirOrder) {
  ASSERT_TRUE(RegisterDialogScript(HostLibraryModule(), kOverlapScript));
  Open("TEST_OVERLAP");
  RECT big;
  GetWindowRect(GetDlgItem(dialog_->HWindow, kHelpSignControl), &big);
  const int h = big.height();
  // Each eighth of the stack's height lies in the controls of that height
  // and taller.
  const UINT expected[] = {30030, 30029, 30031, 29891, 30032, 29850, 29851, 29851};
  for (int e = 0; e < 8; ++e) {
    // The point is the middle of eighth number e: with a height of 80, e = 0 gives 5 and e = 7
    // gives 75, clear of the edges where a control ends.
    POINT p{big.left + 2, big.top + (2 * e + 1) * h / 16};
    ScreenToClient(dialog_->HWindow, &p);
    EXPECT_EQ(HelpAt(p), expected[e]) << e;
  }
}

// The modal run returns only when the dialog closes, so its clicks must be scripted beforehand, at
// screen points measured on a first, modeless dialog.
TEST_F(OptionsDialog, RunsModallyThroughTheLibrary) {
  // Where the boxes will be: the dialog opens in the same place each time.
  Open();
  std::vector<POINT> at;
  for (int id : {kDefaultOptionsButton, IDOK}) {
    POINT p = CentreOf(id);
    ClientToScreen(dialog_->HWindow, &p);
    at.push_back(p);
  }
  dialog_.reset();
  backend_.RunPending();
  for (POINT p : at) {
    backend_.Script({HeadlessBackend::Step::MouseDown, p});
    backend_.Script({HeadlessBackend::Step::MouseUp, p});
  }
  TImportApp app(SW_SHOWNORMAL);
  EXPECT_EQ(RunImportOptionsDialog(nullptr), IDOK);
  // Both clicks must have been used up: Defaults first, which gives "10111", then Ok, which takes
  // it.
  EXPECT_TRUE(backend_.ScriptDone());
  EXPECT_EQ(Options(), "10111");
}

// A dialog object whose destruction the test can see.
class Watched : public TImportOptionsDialog {
 public:
  // The flag belongs to the test and must outlive the dialog, whose destructor writes to it.
  Watched(const char* name, bool* gone) : TImportOptionsDialog(nullptr, name), gone_(gone) {}
  ~Watched() override { *gone_ = true; }

 private:
  bool* gone_;
};

TEST_F(OptionsDialog, ExecLibraryDialogRefusesAndReportsAndAlwaysDestroys) {
  TImportApp app(SW_SHOWNORMAL);
  // An arbitrary mark: the failed run below must leave this value in place.
  app.KBHandlerWnd = 77;
  bool gone = false;
  auto unsound = std::make_unique<Watched>(kImportOptionsTemplate, &gone);
  // A dialog that already carries an error status is turned away with IDCANCEL, not with its own
  // -3.
  unsound->Status = -3;
  EXPECT_EQ(app.ExecLibraryDialog(std::move(unsound)), IDCANCEL);
  EXPECT_TRUE(gone);

  // No such template in the library: -1, reported, destroyed.
  gone = false;
  // The key is scripted before the call because the message box that reports the failure waits for
  // an answer inside it.
  backend_.Script({HeadlessBackend::Step::Key, {}, VK_RETURN, '\r'});
  EXPECT_EQ(app.ExecLibraryDialog(std::make_unique<Watched>("NO_SUCH_TEMPLATE", &gone)), -1);
  EXPECT_TRUE(gone);
  EXPECT_EQ(app.KBHandlerWnd, 77);

  // The application's own trouble comes first.
  app.Status = -5;
  gone = false;
  backend_.Script({HeadlessBackend::Step::Key, {}, VK_RETURN, '\r'});
  EXPECT_EQ(app.ExecLibraryDialog(std::make_unique<Watched>(kImportOptionsTemplate, &gone)), -5);
  EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace vez
