// Dialog templates: the text form compiles to the binary form, which
// parses back item by item; damaged bytes are refused.
#include "platform/user/dialog_template.h"

#include <gtest/gtest.h>

#include "platform/user/control_styles.h"
#include "platform/user/window_styles.h"

namespace vez {
namespace {

// These tests turn dialog scripts into template bytes and read them back, comparing the fields
// with the script. Mistakes in a script must be reported with their line, and SplitDialogScript
// must cut a script into parts that compile to the same bytes as the whole. The last test skips
// the script: it encodes a template built by hand and checks that shortened or altered bytes do
// not parse.
constexpr std::string_view kScript = R"(
// two dialogs
FIRST DIALOG 48, 33, 128, 39
STYLE WS_POPUP | WS_CAPTION | DS_MODALFRAME
CAPTION "Say ""hi"" \xC6"
BEGIN
  CONTROL "", -4, "UpPlate", WS_DISABLED, 0, 0, 128, 23
  CONTROL "Ok", 1, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP | NOT WS_VISIBLE, 45, 25, 38, 12
END
SECOND DIALOG 0, 0, 10, 10
FONT 8, "Helv"
CLASS "KRVDIALOG"
BEGIN
END
)";

TEST(DialogScript, CompilesEveryDialogAndParsesBack) {
  std::vector<CompiledDialog> dialogs;
  std::string error;
  ASSERT_TRUE(CompileDialogScript(kScript, &dialogs, &error)) << error;
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0].name, "FIRST");

  DialogTemplate t;
  ASSERT_TRUE(ParseDialogTemplate(dialogs[0].bytes, &t));
  EXPECT_EQ(t.style, WS_POPUP | WS_CAPTION | DS_MODALFRAME);
  EXPECT_EQ((RECT{t.x, t.y, t.cx, t.cy}), (RECT{48, 33, 128, 39}));
  // In the script a doubled quote stands for one quote and \xC6 for a single byte. The raw string
  // leaves both for the script compiler to resolve.
  EXPECT_EQ(t.caption, "Say \"hi\" \xC6");
  EXPECT_EQ(t.class_name, "");
  ASSERT_EQ(t.items.size(), 2u);
  EXPECT_EQ(t.items[0].id, 0xFFFC);
  EXPECT_EQ(t.items[0].class_name, "UpPlate");
  // The script names just WS_DISABLED; the compiler adds WS_CHILD and WS_VISIBLE to a control.
  EXPECT_EQ(t.items[0].style, WS_CHILD | WS_VISIBLE | WS_DISABLED);
  EXPECT_EQ(t.items[1].class_name, "Button");
  // NOT WS_VISIBLE takes the added visible bit away again.
  EXPECT_EQ(t.items[1].style, WS_CHILD | BS_DEFPUSHBUTTON | WS_TABSTOP);
  EXPECT_EQ(t.items[1].text, "Ok");
  EXPECT_EQ((RECT{t.items[1].x, t.items[1].y, t.items[1].cx, t.items[1].cy}),
            (RECT{45, 25, 38, 12}));

  // The same t is reused on purpose: the two items and the caption of the first parse must not
  // survive into this one.
  ASSERT_TRUE(ParseDialogTemplate(dialogs[1].bytes, &t));
  // The second dialog has no STYLE line, so this bit comes from its FONT line.
  EXPECT_TRUE(t.style & DS_SETFONT);
  EXPECT_EQ(t.point_size, 8);
  EXPECT_EQ(t.face, "Helv");
  EXPECT_EQ(t.class_name, "KRVDIALOG");
  EXPECT_TRUE(t.items.empty());
}

TEST(DialogScript, ReportsTheLineOfAMistake) {
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"A DIALOG 1, 2, 3\nBEGIN\nEND", "line 2: expected ','"},
      {"A DIALOG 1, 2, 3, 4\nSTYLE WS_NOPE\nBEGIN\nEND", "line 2: unknown style WS_NOPE"},
      {"A DIALOG 1, 2, 3, 4\nBEGIN\n CONTROL \"x, 1\nEND", "line 3: unterminated text"},
      {"A DIALOG 1, 2, 3, 4\nBEGIN\n", "line 3: missing END"},
  };
  for (const Case& k : cases) {
    std::vector<CompiledDialog> dialogs;
    std::string error;
    EXPECT_FALSE(CompileDialogScript(k.script, &dialogs, &error)) << k.script;
    EXPECT_EQ(error, k.error);
  }
}

// Each part of a split script compiles to the bytes the whole script gives
// for that dialog, and reports a mistake at the script's own line.
TEST(DialogScript, SplitPartsCompileAsTheWholeScript) {
  constexpr std::string_view script = R"(
FIRST DIALOG 1, 2, 3, 4
CAPTION "BEGIN and END are only words of a text here"
BEGIN
  // END, in a comment
  CONTROL "END", 1, "Button", BS_PUSHBUTTON, 0, 0, 10, 10
END
"second one" DIALOG 0, 0, 10, 10 BEGIN CONTROL "x", 2, "Static", SS_LEFT, 0, 0, 1, 1 END
THIRD DIALOG 0, 0, 10, 10
STYLE WS_NOPE
BEGIN
END
)";
  std::vector<DialogScriptPart> parts;
  std::string error;
  ASSERT_TRUE(SplitDialogScript(script, &parts, &error)) << error;
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0].name, "FIRST");
  EXPECT_EQ(parts[1].name, "second one");
  EXPECT_EQ(parts[2].name, "THIRD");
  EXPECT_EQ(parts[2].first_line, 9);

  std::vector<CompiledDialog> whole;
  // The part texts are views into script, so the pointer difference is the offset of THIRD. The
  // text is cut there because the unknown style in THIRD would make the whole script fail.
  ASSERT_TRUE(CompileDialogScript(script.substr(0, parts[2].text.data() - script.data()), &whole, &error)) << error;
  ASSERT_EQ(whole.size(), 2u);
  for (std::size_t i = 0; i < whole.size(); ++i) {
    std::vector<CompiledDialog> one;
    ASSERT_TRUE(CompileDialogScript(parts[i].text, &one, &error, parts[i].first_line)) << error;
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].name, whole[i].name);
    EXPECT_EQ(one[0].bytes, whole[i].bytes) << whole[i].name;
  }
  std::vector<CompiledDialog> third;
  EXPECT_FALSE(CompileDialogScript(parts[2].text, &third, &error, parts[2].first_line));
  EXPECT_EQ(error, "line 10: unknown style WS_NOPE");
}

TEST(DialogScript, SplitRefusesWhatIsNoSequenceOfDialogs) {
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"A DIALOG 1, 2, 3, 4\nBEGIN\n", "line 3: missing END"},
      {"A DIALOG 1, 2, 3, 4\nSTYLE WS_POPUP\n", "line 3: expected BEGIN"},
      {"A 1, 2, 3, 4\nBEGIN\nEND", "line 1: expected DIALOG"},
      {"A DIALOG 1, 2, 3, 4\nBEGIN\nEND\n, B", "line 4: expected a dialog name"},
      {"A DIALOG 1, 2, 3, 4\nCAPTION \"open\nBEGIN\nEND", "line 2: unterminated text"},
      {"A DIALOG 1, 2, 3, 4 $\nBEGIN\nEND", "line 1: unexpected character '$'"},
  };
  for (const Case& k : cases) {
    std::vector<DialogScriptPart> parts;
    std::string error;
    EXPECT_FALSE(SplitDialogScript(k.script, &parts, &error)) << k.script;
    EXPECT_EQ(error, k.error) << k.script;
  }
}

TEST(DialogTemplate, TruncatedOrDamagedBytesAreRefused) {
  DialogTemplate t;
  t.style = WS_POPUP | DS_SETFONT;
  t.point_size = 10;
  t.face = "System";
  // The two extra bytes travel with the item, so the parser must step over them to find the second
  // item.
  t.items.push_back(DialogItemTemplate{1, 2, 3, 4, 200, WS_CHILD, "Static", "text", {7, 8}});
  t.items.push_back(DialogItemTemplate{1, 2, 3, 4, 7, WS_CHILD, "TCONTROL", "@MORE", {}});
  const std::vector<BYTE> bytes = EncodeDialogTemplate(t);
  DialogTemplate back;
  ASSERT_TRUE(ParseDialogTemplate(bytes, &back));
  EXPECT_EQ(back.items[0].extra, (std::vector<BYTE>{7, 8}));
  EXPECT_EQ(back.items[1].class_name, "TCONTROL");
  EXPECT_EQ(back.face, "System");
  // Every proper prefix is tried, from no bytes up to one byte short, so a cut inside any field
  // must be noticed.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    EXPECT_FALSE(ParseDialogTemplate(std::span(bytes).first(n), &back)) << n;
  }
  std::vector<BYTE> bad = bytes;
  // The item count follows the four bytes of the style. With 3 instead of 2 the parser runs out of
  // bytes looking for the third item.
  bad[4] = 3;  // one item more than there are
  EXPECT_FALSE(ParseDialogTemplate(bad, &back));
}

}  // namespace
}  // namespace vez
