// The file dialog's information panel: a font's information shown in its
// fields and cleared again, and the quick-help text a right click finds,
// in the panel's order where a field and its companions are tried.
#include "shell/font_info_panel.h"

#include <gtest/gtest.h>

#include "platform/backend/headless/headless_backend.h"
#include "platform/user/dialog_box.h"
#include "platform/user/dialog_template.h"
#include "platform/user/user.h"

namespace vez {
namespace {

// Fields with their title controls (id + 200) and values (id + 300) beside
// them, as a panel lays them out; the box fields share one title.
constexpr const char* kScript = R"(
PANEL DIALOG 0, 0, 200, 200
STYLE WS_POPUP | WS_VISIBLE
BEGIN
  CONTROL "PostScript name:", 400, "Static", SS_LEFT, 0, 0, 50, 10
  CONTROL "", 200, "Static", SS_LEFT, 60, 0, 100, 10
  CONTROL "Style:", 402, "Static", SS_LEFT, 0, 12, 50, 10
  CONTROL "Weight:", 401, "Static", SS_LEFT, 100, 24, 30, 10
  CONTROL "", 202, "Static", SS_LEFT, 60, 12, 60, 10
  CONTROL "", 201, "Static", SS_LEFT, 130, 12, 30, 10
  CONTROL "", 203, "Static", SS_LEFT, 60, 24, 30, 10
  CONTROL "", 204, "Static", SS_LEFT, 60, 36, 100, 10
  CONTROL "", 205, "Static", SS_LEFT, 60, 48, 30, 10
  CONTROL "Fixed pitch", 206, "Button", BS_CHECKBOX, 0, 60, 60, 10
  CONTROL "Italic", 207, "Button", BS_CHECKBOX, 60, 60, 60, 10
  CONTROL "Bold", 208, "Button", BS_CHECKBOX, 120, 60, 60, 10
  CONTROL "", 211, "Static", SS_LEFT, 60, 72, 30, 10
  CONTROL "", 212, "Static", SS_LEFT, 60, 84, 120, 10
  CONTROL "", 213, "Static", SS_LEFT, 60, 96, 20, 10
  CONTROL "", 214, "Static", SS_LEFT, 90, 96, 20, 10
  CONTROL "Unicode map", 215, "Button", BS_CHECKBOX, 0, 108, 60, 10
  CONTROL "Box:", 420, "Static", SS_LEFT, 0, 120, 50, 10
  CONTROL "", 220, "Static", SS_LEFT, 60, 120, 25, 10
  CONTROL "", 221, "Static", SS_LEFT, 85, 120, 25, 10
  CONTROL "", 222, "Static", SS_LEFT, 110, 120, 25, 10
  CONTROL "", 223, "Static", SS_LEFT, 135, 120, 25, 10
  CONTROL "", 520, "Static", SS_LEFT, 60, 132, 25, 10
  CONTROL "?", -9, "Static", SS_LEFT, 0, 150, 10, 10
END
)";

// Returns 0 for each message, which leaves it to the default dialog handling. What the tests see
// in the fields therefore comes from the panel functions, not from a dialog procedure.
BOOL PlainProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

// Each test gets a fresh dialog compiled in memory from kScript. The panel functions receive just
// its handle and find the controls by id, so the script can stand in for a real file dialog. The
// backend is a member and so exists before SetUp creates the window and until after TearDown
// destroys it.
class FontInfoPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<CompiledDialog> dialogs;
    std::string error;
    // A fatal failure in SetUp keeps the test body from running on a missing dialog.
    ASSERT_TRUE(CompileDialogScript(kScript, &dialogs, &error)) << error;
    dialog_ = CreateDialogIndirectParam(0, dialogs.front().bytes, kNoHandle, PlainProc, 0);
    ASSERT_NE(dialog_, kNoHandle);
  }
  void TearDown() override { DestroyWindow(dialog_); }

  std::string Text(int id) {
    char text[128] = {};
    GetDlgItemText(dialog_, id, text, sizeof text);
    return text;
  }
  // Gives screen coordinates, which is what PanelHelpAt is passed.
  POINT CentreOf(int id) {
    RECT box{};
    GetWindowRect(GetDlgItem(dialog_, id), &box);
    return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  }

  HeadlessBackend backend_{HeadlessBackend::Options{.unattended = false}};
  HWND dialog_ = kNoHandle;
};

TEST_F(FontInfoPanel, ShowsEveryFieldAndClearsThemToBlanks) {
  TFontInfo info;
  info.Style = "Bold";
  info.PostScriptName = "Fixture-Bold";
  info.Weight = "700";
  // The leading blanks are part of the value and must reach the field untouched.
  info.Panose = "  2 11  6  3  5  4  5  2  2  4";
  info.XMin = "-50";
  info.YMax = "800";
  info.ItalicAngle = "-13.0";
  info.Bold = true;
  info.HasUnicodeMap = true;
  ShowInfoInPanel(dialog_, info);
  EXPECT_EQ(Text(202), "Bold");
  EXPECT_EQ(Text(200), "Fixture-Bold");
  EXPECT_EQ(Text(201), "700");
  EXPECT_EQ(Text(212), "  2 11  6  3  5  4  5  2  2  4");
  EXPECT_EQ(Text(220), "-50");
  EXPECT_EQ(Text(223), "800");
  EXPECT_EQ(Text(203), "-13.0");
  // A text left empty in the info is shown as one blank, the same as a cleared field. Boxes whose
  // flag was not set, such as Italic, stay unchecked.
  EXPECT_EQ(Text(204), " ");
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 208), 1u);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 207), 0u);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 215), 1u);

  ClearInfoPanel(dialog_);
  // The list covers fields that were filled above as well as ones that were already blank, so
  // leftovers of the last font would show.
  for (int id : {200, 201, 202, 203, 204, 205, 211, 212, 213, 214, 220, 221, 222, 223})
    EXPECT_EQ(Text(id), " ") << id;
  for (int id : {206, 207, 208, 215}) EXPECT_EQ(IsDlgButtonChecked(dialog_, id), 0u) << id;
}

TEST_F(FontInfoPanel, ARightClickFindsTheFirstFieldHitWithItsTitle) {
  struct Case {
    int control;
    int text;
    const char* title;
  };
  // Title and value controls are tied to a field by id, not by place: "Weight:" is 401 = 201 + 200
  // and lies on the row of field 203, yet finds Weight's help. The title loses its colon, and a
  // check box gives its own caption. The four box fields share text 29613 and the title in control
  // 420, so 222 and 520 = 220 + 300 both answer "Box".
  const Case cases[] = {
      {200, 29700, "PostScript name"},
      {400, 29700, "PostScript name"},  // the title is the field's companion id + 200
      {402, 29701, "Style"},
      {202, 29701, "Style"},
      {201, 29702, "Weight"},
      {401, 29702, "Weight"},
      {206, 29704, "Fixed pitch"},
      {215, 29709, "Unicode map"},
      {213, 29706, ""},                 // no title control 413 in this layout
      {222, 29613, "Box"},
      {520, 29613, "Box"},              // a box value's companion id + 300
  };
  for (const Case& c : cases) {
    const std::optional<PanelHelp> help = PanelHelpAt(dialog_, CentreOf(c.control));
    // Ends the test when no help is found, since the lines below read through the optional.
    ASSERT_TRUE(help) << c.control;
    EXPECT_EQ(help->textNumber, c.text) << c.control;
    EXPECT_EQ(help->title, c.title) << c.control;
  }
  // The help sign: control -9 is 65527 as a 16-bit id; its help has no title.
  const std::optional<PanelHelp> sign = PanelHelpAt(dialog_, CentreOf(-9));
  ASSERT_TRUE(sign);
  EXPECT_EQ(sign->textNumber, 30040);
  EXPECT_EQ(sign->title, "");
  RECT box{};
  GetWindowRect(dialog_, &box);
  // The script's controls reach at most 180 across and 160 down in a dialog of 200 by 200. A point
  // 2 pixels inside the bottom right corner thus hits none of them and must give no help.
  EXPECT_FALSE(PanelHelpAt(dialog_, {box.right - 2, box.bottom - 2}));
}

}  // namespace
}  // namespace vez
