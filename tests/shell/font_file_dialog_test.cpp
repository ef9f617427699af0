// The TrueType file dialog as a person uses it: folded at first, a font
// chosen in the file list shows its full name, "Browse >>" unfolds the
// panel that then shows the selected font's information, a file that is
// no font says so, a right click on a field explains it; at the simple
// user level the panel is there from the start.
#include "shell/font_file_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/backend/headless/headless_backend.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/raster.h"
#include "platform/kernel/drives.h"
#include "platform/user/dialog_box.h"
#include "platform/user/user.h"
#include "shell/font_info_panel.h"
#include "tests/support/sample_font.h"
#include "ui/bitmap_buttons.h"
#include "ui/quick_help.h"
#include "ui/toolkit_setup.h"

namespace vez {
namespace {

namespace fs = std::filesystem;

// The file dialog runs on a headless backend, driven by clicks, keys and messages, and is judged
// by its controls' texts, the focus, its size and its pixels. The fixture builds a temporary
// folder with one real font and one text file posing as a font, and a made-up mount table presents
// it as drive d. AllDirectories answers yes to each directory question asked about that table.
// Open creates the dialog for either user level. Input takes effect when RunPending handles the
// waiting messages, so it comes before the checks.
class AllDirectories : public MountProbe {
  bool IsDirectory(const std::string&) override { return true; }
  std::string LabelOf(const std::string&) override { return ""; }
};

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class FontFileDialogTest : public ::testing::Test {
 protected:
  FontFileDialogTest() {
    InitDialogToolkit();
    const char* tmp = std::getenv("TMPDIR");
    // The process id keeps test programs that run at the same time out of each other's folders.
    tree_ = fs::path(tmp != nullptr ? tmp : "/tmp") / ("font-dialog-" + std::to_string(getpid()));
    fs::create_directories(tree_ / "fonts");
    test::SampleFontSpec recipe;
    recipe.familyName = u"Fixture Sans";
    recipe.styleName = u"Bold";
    recipe.glyphs.push_back({});
    WriteFile(tree_ / "fonts" / "Fixture.ttf", test::SampleFont(recipe).Build());
    // The name matches *.ttf, so the file appears in the list, but its ten bytes are plain text.
    // Choosing it exercises the "Not a TrueType font" answer.
    WriteFile(tree_ / "fonts" / "notes.ttf", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
    start_ = fs::current_path();
    // The line has the form of a Linux mount table entry: device, mount point, file system type,
    // options and two numbers. The probe is handed over by address, so it has to live until the
    // table is withdrawn in the destructor.
    UseMountTable("/dev/x " + tree_.string() + " ext4 rw 0 0\n", &probe_);
  }
  ~FontFileDialogTest() override {
    CloseQuickHelp();
    // The dialog goes first, then the messages its closing left behind are handled while the
    // backend still exists.
    dialog_.reset();
    backend_.RunPending();
    // The working directory is put back before the tree is deleted, so that the process is not
    // left standing in a removed folder.
    fs::current_path(start_);
    fs::remove_all(tree_);
    // Withdrawn here, while probe_ is still alive; members are destroyed after this body ends.
    UseMountTable(std::nullopt);
  }

  // Creates the dialog without a modal loop, so the test itself keeps control and pumps the
  // messages. A method that returns a value cannot use ASSERT, so a failed Create is just recorded
  // here and callers check the handle with ASSERT_NE.
  HWND Open(bool simple) {
    // The request is a member because the dialog keeps using it and writes the accepted file name
    // back into it. It must outlive the dialog.
    request_ = FileDialogRequest{};
    request_.Flags = fdOwnTemplates | fdCustomTemplate | fdAddFilterExt;
    request_.TemplateName = simple ? kSimpleFontDialogTemplate : kFontDialogTemplate;
    request_.Caption = "TrueType Import";
    request_.FileName = "d:\\fonts\\*.ttf";
    request_.Pattern = "*.ttf";
    request_.DefaultExt = "ttf";
    dialog_ = std::make_unique<TFontFileDialog>(request_, simple);
    EXPECT_TRUE(dialog_->Create());
    backend_.RunPending();
    return dialog_->HWindow;
  }
  HWND Item(int id) const { return GetDlgItem(dialog_->HWindow, id); }
  std::string Text(int id) const {
    char text[256] = {};
    GetDlgItemText(dialog_->HWindow, id, text, sizeof text);
    return text;
  }
  int Width() const {
    RECT r{};
    GetWindowRect(dialog_->HWindow, &r);
    return r.width();
  }
  // Clicks the file list's entry with this name.
  void Select(const std::string& name) {
    const HWND list = Item(102);
    // Starting at -1 searches the list from its first entry. A name that is not found gives a
    // negative index, which the next line catches; that ASSERT leaves Select but not the calling
    // test.
    const LRESULT i = SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str()));
    ASSERT_GE(i, 0) << name;
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    // A real click at half the entry's height, 10 pixels in from its left edge, is used instead of
    // a selection message, so the dialog gets its usual notifications.
    backend_.Click(list, POINT{r.left + 10, (r.top + r.bottom) / 2});
    backend_.RunPending();
  }
  void Click(int id) {
    backend_.Click(Item(id));
    backend_.RunPending();
  }

  // Members are destroyed in reverse order, so the backend, declared first, outlives the dialog
  // and the request.
  HeadlessBackend backend_{HeadlessBackend::Options{.unattended = false}};
  fs::path tree_, start_;
  AllDirectories probe_;
  FileDialogRequest request_;
  std::unique_ptr<TFontFileDialog> dialog_;
};

TEST_F(FontFileDialogTest, OpensFoldedAtTheMarkAndNamesTheSelectedFile) {
  ASSERT_NE(Open(false), kNoHandle);
  const fs::path keep = fs::path(VEZ_BIN_DIR) / ".." / "test-artefacts" / "dialogs";
  fs::create_directories(keep);
  RECT mark{};
  GetWindowRect(Item(kPanelFoldMark), &mark);
  POINT corner{mark.left, mark.top};
  ScreenToClient(dialog_->HWindow, &corner);
  // The fold mark's left edge decides the folded width. Its position is turned into client
  // coordinates first: a mark at x = 300 means a window 302 wide.
  EXPECT_EQ(Width(), corner.x + 2);
  EXPECT_FALSE(dialog_->Expanded());
  EXPECT_EQ(IsDlgButtonChecked(dialog_->HWindow, kPanelShowFullName), 1u);
  // GetProp gives 0 for a property that was not set, so 1 shows that the click rule was attached
  // to each of the four boxes. The simple level expects 0 for the same boxes.
  for (int id : {kPanelFixedPitch, kPanelItalic, kPanelBold, kPanelUnicodeMap})
    EXPECT_EQ(GetProp(Item(id), kClickProperty), 1) << id;

  Select("Fixture.ttf");
  // The full name joins the recipe's family "Fixture Sans" and style "Bold". It is shown although
  // the dialog is still folded.
  EXPECT_EQ(Text(kPanelFullName), "Fixture Sans Bold");
  EXPECT_TRUE(backend_.SavePng(dialog_->HWindow, (keep / "font-dialog-folded.png").string()));
  Select("notes.ttf");
  EXPECT_EQ(Text(kPanelFullName), "Not a TrueType font");
}

TEST_F(FontFileDialogTest, BrowseUnfoldsThePanelThatShowsTheSelectedFont) {
  ASSERT_NE(Open(false), kNoHandle);
  // Kept to prove at the end that folding again restores exactly this width.
  const int folded = Width();
  Click(kPanelBrowseButton);
  EXPECT_TRUE(dialog_->Expanded());
  EXPECT_GT(Width(), folded);
  EXPECT_EQ(Text(kPanelBrowseButton), "Browse <<");
  // No font is chosen yet, and a cleared field holds one blank, not an empty text.
  EXPECT_EQ(Text(kPanelFullName), " ");

  Select("Fixture.ttf");
  EXPECT_EQ(Text(kPanelFullName), "Fixture Sans Bold");
  EXPECT_EQ(Text(kPanelStyle), "Bold");
  EXPECT_NE(Text(kPanelUnitsPerEm), " ");
  EXPECT_EQ(IsDlgButtonChecked(dialog_->HWindow, kPanelUnicodeMap), 1u);
  // Reading the font and filling the panel must leave the focus in the file list, where the click
  // put it.
  EXPECT_EQ(GetFocus(), Item(102));

  // Kept for a person to look at: the panel filled.
  const fs::path keep = fs::path(VEZ_BIN_DIR) / ".." / "test-artefacts" / "dialogs";
  fs::create_directories(keep);
  EXPECT_TRUE(backend_.SavePng(dialog_->HWindow, (keep / "font-dialog-unfolded.png").string()));

  // Going from a font to a file that is none must wipe the earlier values: the style and units
  // return to a blank and the box loses its check.
  Select("notes.ttf");
  EXPECT_EQ(Text(kPanelFullName), "Not a TrueType font");
  EXPECT_EQ(Text(kPanelStyle), " ");
  EXPECT_EQ(Text(kPanelUnitsPerEm), " ");
  EXPECT_EQ(IsDlgButtonChecked(dialog_->HWindow, kPanelUnicodeMap), 0u);

  Click(kPanelBrowseButton);
  EXPECT_FALSE(dialog_->Expanded());
  EXPECT_EQ(Width(), folded);
  EXPECT_EQ(Text(kPanelBrowseButton), "Browse >>");
}

TEST_F(FontFileDialogTest, ARightClickOnAFieldExplainsItWithItsTitle) {
  ASSERT_NE(Open(false), kNoHandle);
  // The weight field belongs to the panel, so the dialog is unfolded before the field is pointed
  // at.
  Click(kPanelBrowseButton);
  backend_.MouseDown(dialog_->HWindow, POINT{0, 0});  // nothing under the dialog's corner
  backend_.RunPending();
  EXPECT_EQ(OpenQuickHelp(), nullptr);
  RECT field{};
  GetWindowRect(Item(kPanelWeight), &field);
  POINT p{(field.left + field.right) / 2, (field.top + field.bottom) / 2};
  // WM_RBUTTONDOWN carries client coordinates, while GetWindowRect gives screen ones. The message
  // goes to the dialog itself, which has to work out the field under the point.
  ScreenToClient(dialog_->HWindow, &p);
  PostMessage(dialog_->HWindow, WM_RBUTTONDOWN, 0, MAKELONG(p.x, p.y));
  backend_.RunPending();
  ASSERT_NE(OpenQuickHelp(), nullptr);
  // The same text number that the panel's own tests expect for Weight.
  EXPECT_EQ(OpenQuickHelp()->TextId(), 29702u);
}

TEST_F(FontFileDialogTest, TheSimpleLevelShowsThePanelAtOnceWithoutClickRule) {
  ASSERT_NE(Open(true), kNoHandle);
  EXPECT_TRUE(dialog_->Expanded());
  // The simple template has no Browse button, so there is nothing to fold the panel with.
  EXPECT_EQ(Item(kPanelBrowseButton), kNoHandle);
  for (int id : {kPanelFixedPitch, kPanelItalic, kPanelBold, kPanelUnicodeMap})
    EXPECT_EQ(GetProp(Item(id), kClickProperty), 0) << id;
  Select("Fixture.ttf");
  EXPECT_EQ(Text(kPanelStyle), "Bold");
  EXPECT_EQ(Text(kPanelFullName), "Fixture Sans Bold");
}

// The arrows go round the dialog's buttons: folded, the panel's style
// boxes lie beyond the window's edge, and unfolded they only show a value.
TEST_F(FontFileDialogTest, TheArrowsGoRoundTheButtonsAndNeverIntoThePanel) {
  // Down from the last button must wrap to OK, and Up from OK must wrap back to that last button.
  // The last button differs by level: Browse, folded or not, at the ordinary level and Options at
  // the simple one.
  const struct {
    bool simple;
    bool unfold;
    int last;  // the last button of the row
  } cases[] = {{false, false, kBrowseButton}, {false, true, kBrowseButton}, {true, false, kOptionsButton}};
  for (const auto& c : cases) {
    ASSERT_NE(Open(c.simple), kNoHandle);
    if (c.unfold) Click(kBrowseButton);
    SetFocus(Item(c.last));
    backend_.PressKey(VK_DOWN);
    backend_.RunPending();
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDOK) << "simple " << c.simple << ", unfolded " << c.unfold;
    backend_.PressKey(VK_UP);
    backend_.RunPending();
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.last) << "simple " << c.simple << ", unfolded " << c.unfold;
    // Closed before the next round, because Open overwrites the request that the dialog is still
    // using.
    dialog_.reset();
    backend_.RunPending();
  }
}

// The left button held on the help sign says how the quick help works, at
// either level; letting go closes it.
TEST_F(FontFileDialogTest, TheLeftButtonOnTheHelpSignExplainsTheQuickHelp) {
  for (bool simple : {false, true}) {
    ASSERT_NE(Open(simple), kNoHandle);
    // At the ordinary level the sign is out of reach until the panel is unfolded; the simple level
    // shows it from the start.
    if (!simple) Click(kPanelBrowseButton);
    const POINT middle{4, 4};
    backend_.MouseDown(Item(kPanelHelpSign), middle);
    backend_.RunPending();
    ASSERT_NE(OpenQuickHelp(), nullptr) << (simple ? "simple level" : "unfolded");
    EXPECT_EQ(OpenQuickHelp()->TextId(), 30040u);
    // The release goes to the same control as the press, and the help must be gone once it is
    // handled.
    backend_.MouseUp(Item(kPanelHelpSign), middle);
    backend_.RunPending();
    EXPECT_EQ(OpenQuickHelp(), nullptr);
    dialog_.reset();
    backend_.RunPending();
  }
}

// The help sign's picture stands on the panel's grey, as in the options
// dialog, at either level, not on a white patch of its own.
TEST_F(FontFileDialogTest, TheHelpSignStandsOnThePanelsGrey) {
  for (bool simple : {false, true}) {
    ASSERT_NE(Open(simple), kNoHandle);
    if (!simple) Click(kPanelBrowseButton);
    RECT sign{};
    GetWindowRect(Item(kPanelHelpSign), &sign);
    // One pixel inside the sign's corner, where its background shows and not the picture's
    // strokes.
    POINT corner{sign.left + 1, sign.top + 1};
    ScreenToClient(dialog_->HWindow, &corner);
    RECT window{};
    GetWindowRect(dialog_->HWindow, &window);
    POINT origin{0, 0};
    ClientToScreen(dialog_->HWindow, &origin);
    const Raster shot = backend_.Snapshot(dialog_->HWindow);
    // The snapshot starts at the window's outer corner, the point at the client area's. The gap
    // between the two is added: with the window at x = 100 and its client area at 103, client x =
    // 50 is pixel 53.
    EXPECT_EQ(shot.GetPixel(corner.x + origin.x - window.left, corner.y + origin.y - window.top), kColorLightGray)
        << (simple ? "simple level" : "unfolded");
    dialog_.reset();
    backend_.RunPending();
  }
}

}  // namespace
}  // namespace vez

namespace vez {
namespace {

TEST_F(FontFileDialogTest, APathTypedIntoTheNameFieldWithEnterIsAccepted) {
  ASSERT_NE(Open(false), kNoHandle);
  // The text is typed without a click first, so the name field must have the focus as soon as the
  // dialog opens.
  EXPECT_EQ(GetFocus(), Item(dialog_->NameControlId())) << GetDlgCtrlID(GetFocus());
  const std::string font = (tree_ / "fonts" / "Fixture.ttf").string();
  backend_.TypeText(font);
  backend_.PressKey(VK_RETURN);
  backend_.RunPending();
  EXPECT_TRUE(dialog_->Accepted());
  // The name comes back just as typed, not rewritten with a drive letter, and nothing of the
  // initial pattern is left in it.
  EXPECT_EQ(request_.FileName, font);
}

}  // namespace
}  // namespace vez
