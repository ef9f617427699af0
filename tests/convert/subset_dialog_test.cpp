// The Import Subset dialog driven as a person would: clicks on the list,
// the Beep box and Continue; and its answer when nobody is at the screen.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/subset_dialog.h"
#include "convert/subset_answer.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/user/control_classes.h"
#include "platform/user/control_styles.h"
#include "platform/user/dialog_box.h"
#include "platform/user/user.h"
#include "platform/user/window_hooks.h"
#include "resources/import_subset_dialog.h"
#include "tests/convert/char_map_fixture.h"
#include "ui/toolkit_setup.h"

namespace vez::test {
namespace {

const BlockTextLoader kBlocks = [](std::uint16_t id) -> std::optional<std::string> {
  static const std::map<std::uint16_t, std::string> texts = {{21100, "0370-03FF Greek"},
                                                             {21101, "0400-04FF Cyrillic"}};
  auto it = texts.find(id);
  return it == texts.end() ? std::nullopt : std::optional<std::string>(it->second);
};

// Latin 600, Greek 100, Cyrillic 39, Unmapped 5; User Zone and Unknown empty.
TSubsetTable SampleTable() {
  TSubsetTable table;
  BuildSubsetTable(table, kBlocks);
  table[kLatinBlock].count = 600;
  table[1].count = 100;
  table[2].count = 39;
  table[kUnmappedBlock].count = 5;
  return table;
}

std::string Field(HWND dialog, int id) {
  char text[80] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

class SubsetDialogTest : public CharMapTest {
 protected:
  void SetUp() override {
    CharMapTest::SetUp();
    InitDialogToolkit();
  }
  void TearDown() override {
    dialog_.reset();
    backend_.RunPending();
    CharMapTest::TearDown();
  }

  // The dialog made modeless, so that the test can act between messages.
  HWND Open(TSubsetTable& table) {
    RegisterDialogScript(kProgramModule, ImportSubsetDialogScript());
    dialog_ = std::make_unique<TSubsetDialog>(nullptr, table, kBlocks);
    EXPECT_TRUE(dialog_->Create());
    backend_.RunPending();
    return dialog_->HWindow;
  }

  void ClickItem(HWND dialog, int p) {
    const HWND list = GetDlgItem(dialog, kSubsetBlockList);
    RECT r{};
    ASSERT_NE(SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(p), reinterpret_cast<LPARAM>(&r)), LB_ERR);
    backend_.Click(list, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    backend_.RunPending();
  }

  void Click(HWND dialog, int id) {
    backend_.Click(GetDlgItem(dialog, id));
    backend_.RunPending();
  }

  bool Selected(HWND dialog, int p) {
    return SendDlgItemMessage(dialog, kSubsetBlockList, LB_GETSEL, static_cast<WPARAM>(p), 0) > 0;
  }

  // "[first][last][count] free/selected"
  std::string Shown(HWND dialog) {
    return "[" + Field(dialog, kSubsetFirstField) + "][" + Field(dialog, kSubsetLastField) + "][" +
           Field(dialog, kSubsetCountField) + "] " + Field(dialog, kSubsetFreeField) + "/" +
           Field(dialog, kSubsetSelectedField);
  }

  HeadlessBackend backend_{HeadlessBackend::Options{.unattended = false}};
  std::unique_ptr<TSubsetDialog> dialog_;
};

TEST_F(SubsetDialogTest, ListsTheBlocksOfTheFontCentred) {
  TSubsetTable table = SampleTable();
  const HWND dialog = Open(table);
  ASSERT_NE(dialog, 0);
  EXPECT_EQ(WindowText(dialog), "Select Subset to Import");
  const HWND list = GetDlgItem(dialog, kSubsetBlockList);
  std::vector<std::string> items;
  for (int p = 0; p < SendMessage(list, LB_GETCOUNT, 0, 0); ++p) {
    char text[80] = {};
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(p), reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  EXPECT_EQ(items, (std::vector<std::string>{"ASCII,Latin1", "0370-03FF Greek", "0400-04FF Cyrillic", "Unmapped"}));
  EXPECT_EQ(Field(dialog, kSubsetFreeField), "639");
  EXPECT_EQ(Field(dialog, kSubsetSelectedField), "0");
  EXPECT_EQ(IsDlgButtonChecked(dialog, kSubsetBeepBox), 1u);
  RECT r;
  GetWindowRect(dialog, &r);
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - r.width()) / 2);
  EXPECT_EQ(r.top, std::max(0, (GetSystemMetrics(SM_CYSCREEN) - r.height()) / 2));
  const Raster shown = backend_.Snapshot(dialog);  // paints without fault
  EXPECT_GT(shown.width(), 0);
}

TEST_F(SubsetDialogTest, SelectionRefusalDeselectionAndContinue) {
  TSubsetTable table = SampleTable();
  const HWND dialog = Open(table);
  ASSERT_NE(dialog, 0);
  const int beeps = BeepCount();

  ClickItem(dialog, 0);
  EXPECT_EQ(Shown(dialog), "[0000][00FF][600] 39/600");
  EXPECT_TRUE(Selected(dialog, 0));

  ClickItem(dialog, 1);  // 700 values would not fit
  EXPECT_EQ(Shown(dialog), "[0370][03FF][100] 39/600");
  EXPECT_FALSE(Selected(dialog, 1));
  EXPECT_EQ(BeepCount(), beeps + 1);

  ClickItem(dialog, 2);  // 639 exactly
  EXPECT_EQ(Shown(dialog), "[0400][04FF][39] 0/639");

  Click(dialog, kSubsetBeepBox);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kSubsetBeepBox), 0u);
  ClickItem(dialog, 3);  // refused, silently now
  EXPECT_EQ(Shown(dialog), "[ ][ ][5] 0/639");
  EXPECT_FALSE(Selected(dialog, 3));
  EXPECT_EQ(BeepCount(), beeps + 1);

  ClickItem(dialog, 0);  // deselected: its count is free again
  EXPECT_EQ(Shown(dialog), "[ ][ ][ ] 600/39");
  ClickItem(dialog, 3);
  EXPECT_EQ(Shown(dialog), "[ ][ ][5] 595/44");

  EXPECT_EQ(+table[kLatinBlock].selected, 0);
  EXPECT_EQ(+table[1].selected, 0);
  EXPECT_EQ(+table[2].selected, 1);
  EXPECT_EQ(+table[kUnmappedBlock].selected, 1);

  Click(dialog, kSubsetContinue);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_EQ(dialog_->Result(), IDOK);
}

TEST_F(SubsetDialogTest, ContinueWithNothingSelectedBeepsAndStays) {
  TSubsetTable table = SampleTable();
  const HWND dialog = Open(table);
  ASSERT_NE(dialog, 0);
  const int beeps = BeepCount();
  Click(dialog, kSubsetContinue);
  EXPECT_TRUE(IsWindow(dialog));
  EXPECT_EQ(BeepCount(), beeps + 1);
  Click(dialog, kSubsetBeepBox);
  Click(dialog, kSubsetContinue);
  EXPECT_TRUE(IsWindow(dialog));
  EXPECT_EQ(BeepCount(), beeps + 1);
}

TEST_F(SubsetDialogTest, ModalRunEndsWithTheChoiceInTheTable) {
  TSubsetTable table = SampleTable();
  HeadlessBackend unattended;  // answers the modal dialog as nobody is there
  RunSubsetDialog(0, table);
  // Every listed block in list order, each as the rules accept it.
  EXPECT_EQ(+table[kLatinBlock].selected, 1);
  EXPECT_EQ(+table[1].selected, 0);
  EXPECT_EQ(+table[2].selected, 1);
  EXPECT_EQ(+table[kUnmappedBlock].selected, 0);  // 644 would not fit
  EXPECT_EQ(CurrentModalDialog(), 0);
}

// Counts the top-level windows made while it is installed.
class WindowsMade : public DisplayHook {
 public:
  WindowsMade() { AddDisplayHook(this); }
  ~WindowsMade() override { RemoveDisplayHook(this); }
  void WindowCreated(HWND) override { ++count; }
  int count = 0;
};

// Nobody sees the windows and nobody answers them: the rules answer at
// once, as the dialog would answer itself, and the import is cancelled
// when they select nothing, as the dialog's answer would be.
TEST_F(SubsetDialogTest, UnwatchedTheRulesAnswerAsTheDialogWould) {
  TSubsetTable tooLarge;
  BuildSubsetTable(tooLarge, kBlocks);
  tooLarge[kLatinBlock].count = 700;
  const struct {
    const char* what;
    TSubsetTable table;
  } cases[] = {{"blocks that fit", SampleTable()}, {"one block too large", tooLarge}};
  for (const auto& c : cases) {
    TSubsetTable byDialog = c.table;
    bool dialogResult = false;
    {
      HeadlessBackend answering;
      dialogResult = RunSubsetDialog(0, byDialog);
    }
    TSubsetTable unwatched = c.table;
    HeadlessBackend nobody{HeadlessBackend::Options{.unattended = true, .defer_painting = true}};
    WindowsMade made;
    EXPECT_EQ(RunSubsetDialog(0, unwatched), dialogResult) << c.what;
    EXPECT_EQ(made.count, 0) << c.what;
    for (int entry = 0; entry < kSubsetEntries; ++entry) {
      EXPECT_EQ(+unwatched[entry].selected, +byDialog[entry].selected) << c.what << ", entry " << entry;
    }
  }
}

TEST_F(SubsetDialogTest, APreselectionNeedsNoDialog) {
  TSubsetTable table;
  BuildSubsetTable(table);
  table[kLatinBlock].count = 600;
  table[7].count = 100;  // the library's Cyrillic block
  table[kUnmappedBlock].count = 5;
  SetSubsetPreselection({"cyrillic", "Unmapped"});
  RunSubsetDialog(0, table);
  EXPECT_EQ(+table[kLatinBlock].selected, 0);
  EXPECT_EQ(+table[7].selected, 1);
  EXPECT_EQ(+table[kUnmappedBlock].selected, 1);
}

// No display and no headless screen: nothing could end a modal loop, so
// the rules answer at once, as an unattended screen would.
TEST_F(CharMapTest, WithoutAnyEventSourceTheRulesAnswerWithoutADialog) {
  ASSERT_FALSE(HasEventSources());
  TSubsetTable table;
  BuildSubsetTable(table);
  table[kLatinBlock].count = 600;
  table[7].count = 100;  // the library's Cyrillic block: would not fit
  table[kUnmappedBlock].count = 5;
  RunSubsetDialog(0, table);
  EXPECT_EQ(+table[kLatinBlock].selected, 1);
  EXPECT_EQ(+table[7].selected, 0);
  EXPECT_EQ(+table[kUnmappedBlock].selected, 1);
  EXPECT_EQ(CurrentModalDialog(), 0);
}

// A Unicode font of 700 glyphs: 200 Latin values, 450 CJK values and 50
// unmapped glyphs (glyph 0 among them). Answered without a person, Latin
// and Unmapped are taken and CJK is left out.
TEST_F(SubsetDialogTest, LargeUnicodeFontKeepsTheChosenBlocks) {
  std::vector<FixtureGlyph> glyphs(699);
  for (std::size_t i = 0; i < 200; ++i) glyphs[i].unicodes = {static_cast<std::uint16_t>(0x0020 + i)};
  for (std::size_t i = 200; i < 650; ++i) glyphs[i].unicodes = {static_cast<std::uint16_t>(0x4E00 + i)};
  HeadlessBackend unattended;
  ConvertedFont font = Convert(CharMapFont(glyphs).Build());
  ASSERT_TRUE(font.converted) << ErrorCode;
  ASSERT_NE(font->SubsetTable, nullptr);
  const TSubsetTable& table = *font->SubsetTable;
  EXPECT_EQ(+table[kLatinBlock].count, 200);
  EXPECT_EQ(+table[kUnmappedBlock].count, 50);
  EXPECT_EQ(+table[kLatinBlock].selected, 1);
  EXPECT_EQ(+table[kUnmappedBlock].selected, 1);
  EXPECT_EQ(font.CodesOf(1), "32:0020");
  EXPECT_EQ(font.CodesOf(201), "- x");
  EXPECT_EQ(font.CodesOf(651), "256:FFFF");
  EXPECT_EQ(font->BlockOfValue(0x4E00 + 200), 43);  // CJK Unified Ideographs
}

}  // namespace
}  // namespace vez::test

namespace vez::test {
namespace {

// Escape closes the dialog as the base class's cancel: with nothing
// selected that ends the import as Cancel in the status window does; with
// a selection, the selection counts.
TEST_F(SubsetDialogTest, EscapeWithoutASelectionCancelsTheImport) {
  struct Case {
    const char* what;
    std::vector<WPARAM> keys;  // typed in the dialog (the list has the focus)
    bool converted;
  };
  const Case cases[] = {
      {"Escape at once", {VK_ESCAPE}, false},
      {"Space on the first block, then Escape", {VK_SPACE, VK_ESCAPE}, true},
  };
  std::vector<FixtureGlyph> glyphs(699);
  for (std::size_t i = 0; i < 200; ++i) glyphs[i].unicodes = {static_cast<std::uint16_t>(0x0020 + i)};
  for (std::size_t i = 200; i < 650; ++i) glyphs[i].unicodes = {static_cast<std::uint16_t>(0x4E00 + i)};
  // The conversion asks the dialog, as an import run has it ask.
  SetSubsetChooser(AskSubsetOverStatusWindow);
  for (const Case& c : cases) {
    SetGlobalError(kErrNone, "");  // as the status window does at an import's start
    for (WPARAM key : c.keys) backend_.ScriptKey(key);
    ConvertedFont font = Convert(CharMapFont(glyphs).Build());
    EXPECT_TRUE(backend_.ScriptDone()) << c.what;
    EXPECT_EQ(font.converted, c.converted) << c.what;
    EXPECT_EQ(ErrorCode, c.converted ? kErrNone : kErrCancelled) << c.what;
    if (c.converted) {
      EXPECT_EQ(font.CodesOf(1), "32:0020") << c.what;
    }
  }
  SetSubsetChooser({});
}

// A glyph whose values lie in a chosen and in a left-out block keeps the
// codes of the chosen one, whichever order its values come in.
TEST_F(SubsetDialogTest, GlyphSharedWithALeftOutBlockKeepsItsChosenCodes) {
  std::vector<FixtureGlyph> glyphs(699);
  glyphs[0].unicodes = {0x003B, 0x037E};  // ";" and the Greek question mark
  glyphs[1].unicodes = {0x0391, 0x0410};  // Greek Alpha, then Cyrillic A
  for (std::size_t i = 2; i < 660; ++i) glyphs[i].unicodes = {static_cast<std::uint16_t>(0x4E00 + i)};
  SetSubsetPreselection({"ASCII,Latin1", "cyrillic"});
  ConvertedFont font = Convert(CharMapFont(glyphs).Build());
  ASSERT_TRUE(font.converted) << ErrorCode;
  EXPECT_EQ(font.CodesOf(1), "59:003B");
  EXPECT_EQ(font.CodesOf(2), "256:0410");
  EXPECT_EQ(font.CodesOf(3), "- x");
}

}  // namespace
}  // namespace vez::test
