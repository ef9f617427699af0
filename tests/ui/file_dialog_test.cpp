// The file dialog driven as a person would, on a tree the test makes:
// typing into the name field and Ok, clicks and double clicks in the lists,
// the drive list; what the lists show, what the request gets back, and the
// messages and questions the dialog asks.
#include "ui/file_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/code_page.h"
#include "platform/kernel/dos_paths.h"
#include "platform/kernel/drives.h"
#include "platform/user/control_styles.h"
#include "platform/user/dialog_box.h"
#include "platform/user/window_hooks.h"
#include "tests/ui/ui_fixture.h"
#include "ui/file_history.h"

namespace vez {
namespace {

namespace fs = std::filesystem;

// The texts of the message dialogs shown while it is installed.
class MessageWatch : public DisplayHook {
 public:
  // The hook is registered by address, so the object has to stay in place and be unregistered
  // before it goes away.
  MessageWatch() { AddDisplayHook(this); }
  ~MessageWatch() override { RemoveDisplayHook(this); }
  // A message dialog is recognised by its text control 200; windows without one, and windows being
  // hidden, are passed over. The text is turned from the Windows code page into UTF-8, so Cyrillic
  // messages can be compared with the literals in the tests.
  void WindowShown(HWND hwnd, bool visible) override {
    const HWND text = GetDlgItem(hwnd, 200);
    if (visible && text != 0 && IsDialogWindow(hwnd)) texts.push_back(Win1251ToUtf8(WindowText(text)));
  }
  std::vector<std::string> texts;
};

// Every mount root counts as a directory, even the one that is gone. That keeps E: in the drive
// table, so its failure comes when the dialog tries to read it. Only the source /dev/x has a
// label, which the drive list shows in lower case as "[fonts]".
class AllDirectories : public MountProbe {
  bool IsDirectory(const std::string&) override { return true; }
  std::string LabelOf(const std::string& source) override { return source == "/dev/x" ? "FONTS" : ""; }
};

class FileDialogTest : public UiTest {
 protected:
  // Builds the tree, then maps it as a drive. The process id in the name keeps test processes
  // running at the same time out of each other's files.
  FileDialogTest() {
    const char* tmp = std::getenv("TMPDIR");
    tree_ = fs::path(tmp != nullptr ? tmp : "/tmp") / ("file-dialog-" + std::to_string(getpid()));
    fs::create_directories(tree_ / "Fonts" / "Sub Dir");
    fs::create_directories(tree_ / "Fonts" / "truetype" / "latin" / "serif");
    fs::create_directories(tree_ / "Fonts" / ".cache");
    for (const char* f : {"Fonts/DejaVuSans.ttf", "Fonts/NotoSans.otf", "Fonts/Noto Sans Mono.ttf", "Fonts/readme.txt",
                          "Fonts/.hidden.ttf", "Fonts/Sub Dir/Inner.ttf", "Fonts/truetype/latin/serif/Serif.ttf",
                          "Fonts/truetype/latin/Sans+Mono,Bold.ttf"}) {
      // The files stay empty, as the tests work with names and never with contents.
      std::FILE* file = std::fopen((tree_ / f).c_str(), "w");
      std::fclose(file);
    }
    // The dialog changes the current directory of the whole process, so the starting one is kept
    // for the return.
    start_ = fs::current_path();
    // The tree is drive D:; E: is a mount whose root has gone.
    UseMountTable("/dev/x " + tree_.string() + " ext4 rw 0 0\n/dev/y " + (tree_ / "gone").string() +
                      " nfs4 rw 0 0\n",
                  &probe_);
    // The history is shared by all dialogs of the process; without this, names accepted by an
    // earlier test would show up here.
    if (FileHistory != nullptr) *FileHistory = TFileHistory();
  }
  // The order matters. The dialog goes first, then the process leaves the tree before it is
  // deleted, and the mount table is reset while probe_, to which it was given a pointer, still
  // exists.
  ~FileDialogTest() override {
    dialog_.reset();
    fs::current_path(start_);
    fs::remove_all(tree_);
    UseMountTable(std::nullopt);
  }

  // Makes a dialog over a fresh request. The dialog writes its answers back into request_, which
  // is where the tests read the accepted name and the filter index.
  HWND Open(DWORD flags, const std::string& file_name = "d:\\Fonts\\*.ttf") {
    request_ = FileDialogRequest{};
    request_.Flags = flags;
    request_.FileName = file_name;
    request_.Pattern = "*.ttf";
    request_.DefaultExt = "ttf";
    dialog_ = std::make_unique<TFileDialog>(request_);
    EXPECT_TRUE(dialog_->Create());
    backend_.RunPending();
    return dialog_->HWindow;
  }
  HWND Item(int id) const { return GetDlgItem(dialog_->HWindow, id); }
  std::vector<std::string> Lines(int id) const {
    std::vector<std::string> out;
    const HWND list = Item(id);
    // Reads the count anew on each round; an empty list gives an empty vector.
    for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
      char text[300] = {};
      SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      out.push_back(text);
    }
    return out;
  }
  std::string Text(int id) const { return WindowText(Item(id)); }
  // Enters a text as a user would and presses Return. The target is whichever name control is in
  // use, the edit or the history combo. Focus is set first because the typed keys go to the
  // focused window, and because Return means something else when the folders list has the focus.
  void Type(const std::string& text) {
    SetFocus(GetDlgItem(dialog_->HWindow, dialog_->NameControlId()));
    // Removes the pattern or name left in the field, so the typed text stands alone.
    SetWindowText(GetDlgItem(dialog_->HWindow, dialog_->NameControlId()), "");
    backend_.TypeText(text);
    backend_.PressKey(VK_RETURN);
    backend_.RunPending();
  }
  void ClickItem(int id, int item, bool twice = false) {
    RECT r{};
    SendMessage(Item(id), LB_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r));
    // Aims 30 pixels in from the item's left edge and halfway down its height, so that the click
    // falls inside the line.
    const POINT p{r.left + 30, (r.top + r.bottom) / 2};
    if (twice) {
      backend_.DoubleClick(Item(id), p);
    } else {
      backend_.Click(Item(id), p);
    }
    backend_.RunPending();
  }
  // Without arguments this asks whether the dialog is still up; with flags, the overload above
  // creates one. Accepting or cancelling makes it false.
  bool Open() const { return dialog_->HWindow != 0 && IsWindow(dialog_->HWindow); }

  fs::path tree_, start_;
  AllDirectories probe_;
  FileDialogRequest request_;
  std::unique_ptr<TFileDialog> dialog_;
};

constexpr DWORD kProgramFlags = fdCustomTemplate | fdOwnTemplates;
constexpr DWORD kOwn = fdOwnTemplates;

TEST_F(FileDialogTest, OpensOnTheNamedDirectoryWithItsFoldersAndMatchingFiles) {
  Open(kOwn);
  EXPECT_EQ(WindowText(dialog_->HWindow), "Open file");
  EXPECT_EQ(GetCurrentDirectoryDos(), "d:\\Fonts");
  // The path levels come first, then the subfolders. With two levels, "d:\" and "fonts", the items
  // from index 2 on are subfolders; the click tests below use the same positions.
  EXPECT_EQ(Lines(kFolderList), (std::vector<std::string>{"d:\\", "fonts", "Sub Dir", "truetype"}))
      << "path levels in lower case, subfolders as named, hidden ones left out";
  EXPECT_EQ(dialog_->PathLevels(), 2);
  // The pattern drops the .otf and .txt files, and .hidden.ttf is left out although it matches.
  EXPECT_EQ(Lines(kFileList), (std::vector<std::string>{"DejaVuSans.ttf", "Noto Sans Mono.ttf"}));
  EXPECT_EQ(Text(kFileNameEdit), "*.ttf");
  EXPECT_EQ(Text(kDirectoryLine), "d:\\fonts");
  EXPECT_TRUE(IsWindowVisible(Item(kFileNameEdit)));
  EXPECT_FALSE(IsWindowVisible(Item(kFileNameCombo)));
  char drive[32] = {};
  SendMessage(Item(kDriveCombo), CB_GETLBTEXT, static_cast<WPARAM>(SendMessage(Item(kDriveCombo), CB_GETCURSEL, 0, 0)),
              reinterpret_cast<LPARAM>(drive));
  EXPECT_STREQ(drive, "d: [fonts]");
}

TEST_F(FileDialogTest, TwoPatternsTypedListTheFilesOfBothAndKeepTheDialogOpen) {
  Open(kOwn);
  // A name with wildcards is taken as a new pattern: the list is refilled and nothing is accepted.
  Type("*.ttf;*.otf");
  EXPECT_TRUE(Open());
  EXPECT_EQ(Lines(kFileList), (std::vector<std::string>{"DejaVuSans.ttf", "Noto Sans Mono.ttf", "NotoSans.otf"}));
  EXPECT_EQ(dialog_->CurrentPattern(), "*.ttf;*.otf");
}

TEST_F(FileDialogTest, ADirectoryTypedIsEnteredAndItsFilesListed) {
  Open(kOwn);
  Type("Sub Dir");
  EXPECT_TRUE(Open());
  EXPECT_EQ(GetCurrentDirectoryDos(), "d:\\Fonts\\Sub Dir");
  EXPECT_EQ(Lines(kFileList), std::vector<std::string>{"Inner.ttf"});
  // The dialog now stands in "Sub Dir", so this full path shows that an absolute directory is
  // entered from anywhere on the drive.
  Type("d:\\Fonts\\truetype\\latin");
  EXPECT_EQ(GetCurrentDirectoryDos(), "d:\\Fonts\\truetype\\latin");
}

// Blanks around the name are dropped and those inside it kept. "DejaVuSans" becomes
// "DejaVuSans.ttf" only because its case sets fdAddDefaultExt. The request gets back a path of the
// host system, not the DOS form that was typed.
TEST_F(FileDialogTest, ANameIsAcceptedWithItsCaseAndBlanksAndTheDefaultExtension) {
  struct Case {
    const char* typed;
    DWORD flags;
    const char* accepted;  // under the tree
  } cases[] = {
      {"DejaVuSans.ttf", kOwn, "Fonts/DejaVuSans.ttf"},
      {"DejaVuSans", kOwn | fdAddDefaultExt, "Fonts/DejaVuSans.ttf"},
      {"Noto Sans Mono.ttf", kOwn, "Fonts/Noto Sans Mono.ttf"},
      {"  Sub Dir\\Inner.ttf ", kOwn, "Fonts/Sub Dir/Inner.ttf"},
  };
  for (const Case& c : cases) {
    Open(c.flags);
    Type(c.typed);
    EXPECT_FALSE(Open()) << c.typed;
    EXPECT_EQ(dialog_->Result(), IDOK) << c.typed;
    EXPECT_EQ(request_.FileName, (tree_ / c.accepted).string()) << c.typed;
    // The dialog has moved the process into the tree; the next case starts from the original
    // directory again.
    fs::current_path(start_);
  }
}

TEST_F(FileDialogTest, RefusedNamesAndMissingDrivesShowAMessageAndKeepTheText) {
  MessageWatch watch;
  Open(kOwn);
  // The key has to be queued before typing. The message dialog opens and waits inside Type, so a
  // key sent afterwards would come too late to close it.
  backend_.ScriptKey(VK_RETURN);
  Type("a+b.ttf");
  EXPECT_TRUE(Open());
  EXPECT_EQ(Text(kFileNameEdit), "a+b.ttf");
  backend_.ScriptKey(VK_RETURN);
  // No mount gives a drive Q:, so the message names the drive instead of refusing the characters.
  Type("q:font.ttf");
  EXPECT_TRUE(Open());
  EXPECT_EQ(watch.texts, (std::vector<std::string>{"Invalid file name. Please correct it", "Drive Q: doesn't exists"}));
}

// The rules refuse characters this system allows in names: a name made of
// them that exists, as the file list shows it, is taken all the same.
TEST_F(FileDialogTest, AFileTheListShowsIsNeverRefusedForItsCharacters) {
  // The same file is named relative to the current directory and by its full path, since both ways
  // must find it before the character rules can refuse "+" and ",".
  for (const char* typed : {"truetype\\latin\\Sans+Mono,Bold.ttf", "d:\\Fonts\\truetype\\latin\\Sans+Mono,Bold.ttf"}) {
    MessageWatch watch;
    Open(kOwn);
    backend_.ScriptKey(VK_RETURN);  // answers a refusal, were there one
    Type(typed);
    EXPECT_EQ(watch.texts, std::vector<std::string>{}) << typed;
    EXPECT_FALSE(Open()) << typed;
    EXPECT_EQ(request_.FileName, (tree_ / "Fonts/truetype/latin/Sans+Mono,Bold.ttf").string()) << typed;
    fs::current_path(start_);
  }
}

TEST_F(FileDialogTest, TheDriveLetterDOfTheSystemWithoutMountsIsMissing) {
  UseMountTable("", &probe_);
  MessageWatch watch;
  // The name carries no drive here, so the dialog opens without needing D: and the message comes
  // from typing "d:" alone.
  Open(kOwn, "*.ttf");
  backend_.ScriptKey(VK_RETURN);
  Type("d:");
  EXPECT_EQ(watch.texts, std::vector<std::string>{"Drive D: doesn't exists"});
}

// The full path is "d:\fonts\truetype\latin\serif". Levels after the root give way to "..." from
// the left until the rest fits, so the last folder stays readable longest.
TEST_F(FileDialogTest, TheDirectoryLineIsShortenedToItsWidth) {
  Open(kOwn, "d:\\Fonts\\truetype\\latin\\serif\\*.ttf");
  EXPECT_EQ(GetCurrentDirectoryDos(), "d:\\Fonts\\truetype\\latin\\serif");
  const HWND line = Item(kDirectoryLine);
  HDC dc = CreateCompatibleDC(0);
  // The text must be measured in the line's own font, or the widths set below would not match what
  // the dialog computes.
  SelectObject(dc, static_cast<HFONT>(SendMessage(line, WM_GETFONT, 0, 0)));
  const int room = GetTextExtentPoint(dc, "d:\\...\\latin\\serif").cx;
  DeleteDC(dc);
  RECT r;
  GetWindowRect(line, &r);
  // Two pixels more than the text needs, so the form with two folders fits.
  SetWindowPos(line, 0, 0, 0, room + 2, r.height(), SWP_NOMOVE | SWP_NOZORDER);
  // Resizing alone does not recompute the text; the refresh does.
  dialog_->Refresh(-1);
  EXPECT_EQ(Text(kDirectoryLine), "d:\\...\\latin\\serif");
  // Four pixels too few for that form, so "latin" has to go as well.
  SetWindowPos(line, 0, 0, 0, room - 4, r.height(), SWP_NOMOVE | SWP_NOZORDER);
  dialog_->Refresh(-1);
  EXPECT_EQ(Text(kDirectoryLine), "d:\\...\\serif");
}

TEST_F(FileDialogTest, OkWithTheFoldersListFocusedOpensTheFolder) {
  Open(kOwn);
  ClickItem(kFolderList, 2);  // "Sub Dir"
  EXPECT_EQ(Text(kFileNameEdit), "*.ttf") << "the folders list shows the pattern in the name field";
  // The folders list has the focus, so Return opens the selected folder instead of acting on the
  // pattern in the name field.
  backend_.PressKey(VK_RETURN);
  backend_.RunPending();
  EXPECT_TRUE(Open());
  EXPECT_EQ(GetCurrentDirectoryDos(), "d:\\Fonts\\Sub Dir");
  ClickItem(kFolderList, 0, /*twice=*/true);  // the root
  EXPECT_EQ(GetCurrentDirectoryDos(), "d:\\");
}

TEST_F(FileDialogTest, ADoubleClickOnAFileAcceptsIt) {
  Open(kOwn);
  // A single click just copies the name into the field; the double click below is what accepts it.
  ClickItem(kFileList, 0);
  EXPECT_EQ(Text(kFileNameEdit), "DejaVuSans.ttf");
  ClickItem(kFileList, 0, /*twice=*/true);
  EXPECT_FALSE(Open());
  EXPECT_EQ(request_.FileName, (tree_ / "Fonts" / "DejaVuSans.ttf").string());
}

// None of these names exists in the tree, and they are accepted all the same. The history keeps
// 20, newest first: after font0 to font20 the first entry is font20 and font0 has dropped out. The
// entries are full host paths.
TEST_F(FileDialogTest, TwentyOneAcceptedNamesLeaveTheTwentyMostRecentInTheHistory) {
  for (int i = 0; i < 21; ++i) {
    Open(kOwn | fdHistory);
    Type("font" + std::to_string(i) + ".ttf");
    ASSERT_FALSE(Open()) << i;
    // Undoes the change of directory made by the dialog, so each round opens from the same place.
    fs::current_path(start_);
  }
  Open(kOwn | fdHistory);
  EXPECT_TRUE(IsWindowVisible(Item(kFileNameCombo)));
  EXPECT_EQ(SendMessage(Item(kFileNameCombo), CB_GETCOUNT, 0, 0), 20);
  char first[300] = {};
  SendMessage(Item(kFileNameCombo), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
  EXPECT_EQ(std::string(first), (tree_ / "Fonts" / "font20.ttf").string());
}

TEST_F(FileDialogTest, AnUnreadableDriveAsksToRetryAndCancelReturnsToTheLastGoodDrive) {
  MessageWatch watch;
  Open(kOwn);
  SetFocus(Item(kDriveCombo));
  // Both answers are queued before the drive changes. Retry reads E: again and fails again, which
  // brings the second identical message; Cancel ends it and puts the drive list and the current
  // directory back on D:.
  backend_.ScriptKey(VK_RETURN);  // Retry
  backend_.ScriptKey(VK_ESCAPE);  // Cancel
  backend_.PressKey(VK_DOWN);     // d: to e:
  backend_.RunPending();
  EXPECT_EQ(watch.texts, (std::vector<std::string>{"Can't read drive E:", "Can't read drive E:"}));
  EXPECT_EQ(GetCurrentDirectoryDos(), "d:\\Fonts");
  char drive[32] = {};
  SendMessage(Item(kDriveCombo), CB_GETLBTEXT, static_cast<WPARAM>(SendMessage(Item(kDriveCombo), CB_GETCURSEL, 0, 0)),
              reinterpret_cast<LPARAM>(drive));
  EXPECT_STREQ(drive, "d: [fonts]");
  EXPECT_TRUE(Open());
}

// Outside this mode a typed directory is entered and the dialog stays open; here Ok returns it as
// the result. "Sub Dir" is resolved against d:\Fonts, the directory part of the opening name.
TEST_F(FileDialogTest, DirectoryModeChoosesTheDirectoryWithOk) {
  Open(kOwn | fdChooseDirectory | fdHistory, "d:\\Fonts\\x");
  EXPECT_EQ(WindowText(dialog_->HWindow), "Choose directory");
  EXPECT_EQ(dialog_->NameControlId(), kFileNameEdit) << "no history in directory mode";
  SetWindowText(Item(kFileNameEdit), "Sub Dir");
  backend_.Click(Item(IDOK));
  backend_.RunPending();
  EXPECT_FALSE(Open());
  EXPECT_EQ(request_.FileName, (tree_ / "Fonts" / "Sub Dir").string());
}

TEST_F(FileDialogTest, SaveModeAsksBeforeReplacingAFile) {
  MessageWatch watch;
  Open(kOwn | fdSave | fdConfirmOverwrite);
  EXPECT_EQ(WindowText(dialog_->HWindow), "Save file");
  // Escape answers No: the dialog stays open and the name can be given again.
  backend_.ScriptKey(VK_ESCAPE);  // No
  Type("DejaVuSans.ttf");
  EXPECT_TRUE(Open());
  EXPECT_EQ(watch.texts, std::vector<std::string>{"Заменить существующий файл?"});
  backend_.ScriptKey(VK_RETURN);  // Yes
  Type("DejaVuSans.ttf");
  EXPECT_FALSE(Open());
  // The same flag without fdSave asks nothing, so the count of messages stays at the two from the
  // save dialog.
  Open(kOwn | fdConfirmOverwrite);  // not a save: no question
  Type("DejaVuSans.ttf");
  EXPECT_FALSE(Open());
  EXPECT_EQ(watch.texts.size(), 2u);
}

// The request is filled by hand because Open would set a pattern and a default extension, while
// this test needs both to come from the filter list.
TEST_F(FileDialogTest, TheFilterListChoosesThePatternAndTheFilterExtension) {
  request_ = FileDialogRequest{};
  request_.Flags = kOwn | fdFilterList | fdAddFilterExt;
  request_.FileName = "d:\\Fonts\\";
  const char filters[] = "TrueType\0*.ttf\0OpenType\0*.otf\0All\0*.*\0";
  // The list is pairs of name and pattern separated by zero bytes, so it has to be copied by
  // length; a plain string assignment would stop after "TrueType". sizeof also counts the
  // literal's closing zero, so the list ends with two of them.
  request_.FilterList.assign(filters, sizeof filters);
  // Filters are counted from 1: 2 is the OpenType pair, and moving up in the list gives 1.
  request_.FilterIndex = 2;
  dialog_ = std::make_unique<TFileDialog>(request_);
  ASSERT_TRUE(dialog_->Create());
  backend_.RunPending();
  EXPECT_EQ(dialog_->CurrentPattern(), "*.otf");
  EXPECT_EQ(Lines(kFileList), std::vector<std::string>{"NotoSans.otf"});
  SetFocus(Item(kFilterCombo));
  backend_.PressKey(VK_UP);
  backend_.RunPending();
  EXPECT_EQ(dialog_->CurrentPattern(), "*.ttf");
  EXPECT_EQ(request_.FilterIndex, 1);
  EXPECT_EQ(Lines(kFileList), (std::vector<std::string>{"DejaVuSans.ttf", "Noto Sans Mono.ttf"}));
  // The added extension comes from the filter chosen last, *.ttf, and not from the one the dialog
  // opened with.
  Type("NewFont");
  EXPECT_EQ(request_.FileName, (tree_ / "Fonts" / "NewFont.ttf").string());
}

TEST_F(FileDialogTest, ACancelledDialogReturnsToTheStartDirectory) {
  // Set before the dialog is made, since this is the directory that Cancel must return to. The
  // tree's root is the root of D:, hence "d:\" at the end.
  fs::current_path(tree_);
  Open(0, "d:\\Fonts\\Sub Dir\\*.ttf");
  EXPECT_EQ(GetCurrentDirectoryDos(), "d:\\Fonts\\Sub Dir");
  backend_.Click(Item(IDCANCEL));
  backend_.RunPending();
  EXPECT_FALSE(Open());
  EXPECT_EQ(GetCurrentDirectoryDos(), "d:\\");
}

}  // namespace
}  // namespace vez

namespace vez {
namespace {

TEST_F(FileDialogTest, TheDriveListNamesEachDriveWithItsLabelOrConnectionAndKind) {
  Open(kOwn);
  const HWND drives = Item(kDriveCombo);
  struct Want {
    const char* text;
    int drive;
    // The middle value counts drives from 0 for A:, so C: is 2. The ext4 mount counts as fixed and
    // the nfs4 mount as network. E: has no label, so its line shows the source of the mount
    // without brackets.
    DriveKind kind;
  } wants[] = {{"c:", 2, dkFixed}, {"d: [fonts]", 3, dkFixed}, {"e: /dev/y", 4, dkNetwork}};
  ASSERT_EQ(SendMessage(drives, CB_GETCOUNT, 0, 0), 3);
  for (int i = 0; i < 3; ++i) {
    char text[64] = {};
    SendMessage(drives, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, wants[i].text);
    // One number per item carries both facts, the drive in the low word and its kind in the high
    // word.
    const LRESULT data = SendMessage(drives, CB_GETITEMDATA, static_cast<WPARAM>(i), 0);
    EXPECT_EQ(LOWORD(data), wants[i].drive) << wants[i].text;
    EXPECT_EQ(HIWORD(data), wants[i].kind) << wants[i].text;
  }
}

}  // namespace
}  // namespace vez
