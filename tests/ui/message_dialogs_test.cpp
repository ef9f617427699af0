// The message dialogs on the program's own templates: what they show,
// where, how they end, and the question's unfolding explanation.
#include "ui/message_dialogs.h"

#include <gtest/gtest.h>

#include "platform/kernel/code_page.h"
#include "platform/user/control_styles.h"
#include "platform/user/dialog_box.h"
#include "platform/user/dialog_template.h"
#include "tests/ui/ui_fixture.h"
#include "ui/toolkit_classes.h"

namespace vez {
namespace {

// Screen coordinates, so that rectangles of the dialog and of its controls can be compared before
// and after a change.
RECT WindowRectOf(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return r;
}

class MessageDialogs : public UiTest {
 protected:
  // Opens the question without a modal loop, so a test can look at it between steps. The caller
  // owns the dialog and must keep the pointer as long as it uses the window handles. The check
  // inside is an EXPECT because an ASSERT cannot be used in a function that returns a value.
  std::unique_ptr<TQuestionDialog> OpenQuestion(TextRef more) {
    auto q = std::make_unique<TQuestionDialog>(nullptr, "YES_NO", "&Yes", "&No",
                                               "Replace the file?", more);
    EXPECT_TRUE(q->Create());
    backend_.RunPending();
    return q;
  }
  HWND Item(const TDialog& d, int id) { return GetDlgItem(d.HWindow, id); }
};

TEST_F(MessageDialogs, MessageShowsItsTextCentredOnTheScreen) {
  TMessageDialog message(nullptr, "D_MSG", "Missing table: \"loca\"");
  ASSERT_TRUE(message.Create());
  backend_.RunPending();
  EXPECT_EQ(WindowText(Item(message, 200)), "Missing table: \"loca\"");
  const RECT r = WindowRectOf(message.HWindow);
  // The test screen measures 640 by 480; halves are rounded down as in integer division.
  EXPECT_EQ(r.left, (640 - r.width()) / 2);
  EXPECT_EQ(r.top, (480 - r.height()) / 2);
  char cls[32];
  GetClassName(message.HWindow, cls, sizeof cls);
  EXPECT_STREQ(cls, kToolkitDialogClass);
  EXPECT_EQ(Capture(message.HWindow).GetPixel(r.width() / 2, r.height() - 6), kColorLightGray)
      << "the grey face";
}

TEST_F(MessageDialogs, TextsComeFromTheStringTableAndAreCut) {
  // These dialogs are not created as windows: the texts are resolved and cut in the constructor. A
  // number is looked up in the string table, and one without a string gives an empty text.
  TMessageDialog by_id(nullptr, "D_SIMPLE", 32007);
  EXPECT_EQ(by_id.Text, "Invalid file name. Please correct it");
  TMessageDialog missing(nullptr, "D_SIMPLE", 31999);
  EXPECT_EQ(missing.Text, "");
  const std::string long_text(200, 'x');
  EXPECT_EQ(TMessageDialog(nullptr, "D_MSG", long_text.c_str()).Text.size(), kMaxMessageText);
  // The caption has 28 characters and the question text 200, so both are cut, each to its own
  // limit.
  TQuestionDialog q(nullptr, "YES_NO", "A caption longer than twenty", "No", long_text.c_str(), 4427);
  EXPECT_EQ(q.Caption1.size(), kMaxCaption);
  EXPECT_EQ(q.Text.size(), kMaxQuestionText);
  // The strings are held in code page 1251, while the literals in this source are UTF-8, so one
  // side has to be converted.
  EXPECT_EQ(Win1251ToUtf8(q.MoreText),
            "Выбранный диск недоступен. Для повтора нажмите кнопку Retry, для выбора другого "
            "диска - Cancel.");
}

TEST_F(MessageDialogs, LoadTextSharesOneBuffer) {
  const char* first = LoadText(32005);
  EXPECT_STREQ(first, "Drive %s doesn't exists");
  const char* second = LoadText(32006);
  // Both calls return the same address, so the second text overwrites the first. A caller that
  // needs a text longer than that must copy it before the next call. An unknown number gives an
  // empty string, not null.
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "Can't read drive %s");
  EXPECT_STREQ(LoadText(4419), Utf8ToWin1251("Вы уверены в том, что хотите заменить существующий файл на новый? ").c_str());
  EXPECT_STREQ(LoadText(1), "");
}

// The focus starts on button one, so Enter gives 1. One Tab moves to button two, and three Tabs go
// past the more-button and round to button one again, where the space bar presses it. Escape
// counts as button two.
TEST_F(MessageDialogs, ModalRunsEndWithTheButtonsOrEscape) {
  struct Case {
    std::vector<WPARAM> keys;
    int result;
  } cases[] = {{{VK_RETURN}, 1}, {{VK_ESCAPE}, 2}, {{VK_TAB, VK_RETURN}, 2}, {{VK_TAB, VK_TAB, VK_TAB, VK_SPACE}, 1}};
  for (const Case& k : cases) {
    // The keys must be queued first, because AskQuestion does not return until the dialog has
    // ended.
    for (WPARAM key : k.keys) backend_.ScriptKey(key);
    EXPECT_EQ(AskQuestion(nullptr, "YES_NO", "Retry", "Cancel", "Can't read drive D:", 4427), k.result);
    EXPECT_TRUE(backend_.ScriptDone());
  }
  backend_.ScriptKey(VK_RETURN);
  EXPECT_EQ(ShowMessage(nullptr, "D_MSG", "Can not Read File"), 1);
  // A template that is not found gives -1 at once, so no key is scripted for it.
  EXPECT_EQ(ShowMessage(nullptr, "NO_SUCH_TEMPLATE", "x"), -1);
}

TEST_F(MessageDialogs, UnattendedDialogsWriteTheirTextAndTakeTheDefault) {
  HeadlessBackend unattended;  // replaces the test's screen while it lives
  ::testing::internal::CaptureStderr();
  // No key is scripted here: the call has to return by itself with the default, 1. The text goes
  // in as code page 1251 and is found in the error output as UTF-8.
  const int result = ShowMessage(nullptr, "D_MSG", Utf8ToWin1251("Ошибка чтения").c_str());
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, 1);
  EXPECT_NE(err.find("Ошибка чтения"), std::string::npos) << err;
}

TEST_F(MessageDialogs, QuestionShowsTheCallersCaptions) {
  // The first caption belongs to IDOK, the second to IDCANCEL, and the question to control 200.
  // String 4419 has a text, which is what enables the more-button.
  auto q = OpenQuestion(4419);
  EXPECT_EQ(WindowText(Item(*q, IDOK)), "&Yes");
  EXPECT_EQ(WindowText(Item(*q, IDCANCEL)), "&No");
  EXPECT_EQ(WindowText(Item(*q, 200)), "Replace the file?");
  EXPECT_TRUE(IsWindowEnabled(Item(*q, kMoreButton)));
}

TEST_F(MessageDialogs, WithoutAnExplanationTheMoreButtonStaysDisabled) {
  // A null reference and an empty string both count as no explanation.
  for (TextRef more : {TextRef::Null(), TextRef("")}) {
    auto q = OpenQuestion(more);
    const HWND button = Item(*q, kMoreButton);
    EXPECT_FALSE(IsWindowEnabled(button));
    const RECT before = WindowRectOf(q->HWindow);
    backend_.Click(button);
    // A disabled button does not report the click, so the command is also sent directly: the
    // dialog itself has to refuse it.
    SendMessage(q->HWindow, WM_COMMAND, kMoreButton, MAKELONG(button, BN_CLICKED));
    backend_.RunPending();
    EXPECT_FALSE(q->Unfolded());
    EXPECT_EQ(WindowRectOf(q->HWindow), before);
  }
}

TEST_F(MessageDialogs, MoreButtonUnfoldsTheExplanationOnce) {
  auto q = OpenQuestion(4419);
  const HWND dialog = q->HWindow;
  const HWND text = Item(*q, 200);
  RECT text_client;
  GetClientRect(text, &text_client);
  // The explanation adds three times the text's client height, and every expected rectangle below
  // is derived from this one distance.
  const int d = 3 * text_client.height();
  std::map<int, RECT> before;
  for (int id : {IDOK, IDCANCEL, kMoreButton, kButtonPanel, kUnfoldPanel, 200}) {
    before[id] = WindowRectOf(Item(*q, id));
  }
  const RECT dialog_before = WindowRectOf(dialog);

  backend_.Click(Item(*q, kMoreButton));
  backend_.RunPending();
  ASSERT_TRUE(q->Unfolded());
  // The buttons and their panel move down by d with their size unchanged.
  for (int id : {IDOK, IDCANCEL, kMoreButton, kButtonPanel}) {
    RECT expected = before[id];
    OffsetRect(&expected, 0, d);
    EXPECT_EQ(WindowRectOf(Item(*q, id)), expected) << id;
  }
  // The text and the panel around it keep their top edge and grow downwards by the same d, as the
  // dialog does.
  for (int id : {200, kUnfoldPanel}) {
    RECT expected = before[id];
    expected.bottom += d;
    EXPECT_EQ(WindowRectOf(Item(*q, id)), expected) << id;
  }
  RECT dialog_expected = dialog_before;
  dialog_expected.bottom += d;
  EXPECT_EQ(WindowRectOf(dialog), dialog_expected);
  EXPECT_EQ(WindowText(text), LoadText(4419));
  EXPECT_EQ(GetWindowLong(text, GWL_STYLE) & SS_KINDMASK, SS_LEFT);
  // The more-button is disabled after its use, so the focus and the default mark have to be on
  // button one, or the keyboard would act on a dead button.
  EXPECT_EQ(GetFocus(), Item(*q, IDOK));
  EXPECT_EQ(SendMessage(Item(*q, IDOK), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, DLGC_DEFPUSHBUTTON);
  EXPECT_EQ(SendMessage(Item(*q, kMoreButton), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, 0);
  EXPECT_FALSE(IsWindowEnabled(Item(*q, kMoreButton)));

  // No second unfolding, even when asked directly.
  SendMessage(dialog, WM_COMMAND, kMoreButton, MAKELONG(Item(*q, kMoreButton), BN_CLICKED));
  EXPECT_EQ(WindowRectOf(dialog), dialog_expected);
}

// The keyboard path through the same change: if the focus stayed on the more-button, the last
// Enter would not end the dialog with 1.
TEST_F(MessageDialogs, EnterRightAfterUnfoldingChoosesButtonOne) {
  // Tab to the more-button, unfold it with the space bar, then Enter.
  backend_.ScriptKey(VK_TAB);
  backend_.ScriptKey(VK_TAB);
  backend_.ScriptKey(VK_SPACE);
  backend_.ScriptKey(VK_RETURN);
  EXPECT_EQ(AskQuestion(nullptr, "YES_NO", "&Yes", "&No", "Replace?", 4419), 1);
}

}  // namespace
}  // namespace vez
