/*
 * Fills and runs the two modal dialogs. The constructors resolve each TextRef into a string of the
 * dialog's own, cut to its limit, so the caller's text need not outlive them. SetupWindow then
 * puts the strings into the controls, places the window and reports the text when unattended. A
 * question can be unfolded once, which enlarges the window and swaps in the longer explanation.
 */
#include "ui/message_dialogs.h"

#include <cstdio>
#include <cstring>

#include "platform/kernel/code_page.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resources.h"
#include "platform/user/control_styles.h"
#include "platform/user/dialog_box.h"
#include "ui/window_placement.h"

namespace vez {
namespace {

constexpr std::size_t kLoadTextSize = 256;

void Place(HWND hwnd, bool centred) {
  if (centred) {
    CentreOnScreen(hwnd);
  } else {
    CentreOnCursor(hwnd);
  }
}

// Nobody reads the screen: the text goes to standard error too.
void Report(const std::string& text) {
  if (IsUnattended()) std::fprintf(stderr, "%s\n", Win1251ToUtf8(text).c_str());
}

// Shifts a child by d pixels within its parent; an id the template lacks is passed over, so
// templates may leave out buttons or panels.
void MoveDown(HWND dialog, int id, int d) {
  const HWND c = GetDlgItem(dialog, id);
  if (c == 0) return;
  const RECT r = RectInParent(c);
  SetWindowPos(c, 0, r.left, r.top + d, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MakeTaller(HWND hwnd, int d) {
  if (hwnd == 0) return;
  RECT r;
  GetWindowRect(hwnd, &r);
  SetWindowPos(hwnd, 0, 0, 0, r.width(), r.height() + d, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL InvalidateChild(HWND child, LPARAM) {
  InvalidateRect(child, nullptr, true);
  return true;
}

}  // namespace

std::string TextRef::Resolve(std::size_t max) const {
  std::string s;
  // A text wins over a number. With neither, or with a number that has no string, the result is
  // empty.
  if (text_ != nullptr) {
    s = text_;
  } else if (has_id_) {
    s = FindString(kProgramModule, id_).value_or("");
  }
  if (s.size() > max) s.resize(max);
  return s;
}

const char* LoadText(UINT id) {
  static char buffer[kLoadTextSize];
  // A failed load clears the buffer, so the text of an earlier call can't show through.
  if (LoadString(kProgramModule, id, buffer, sizeof buffer) == 0) buffer[0] = '\0';
  return buffer;
}

TMessageDialog::TMessageDialog(TWindowsObject* parent, const char* template_name, TextRef text)
    : TBaseDialog(parent, template_name), Text(text.Resolve(kMaxMessageText)) {}

void TMessageDialog::SetupWindow() {
  TBaseDialog::SetupWindow();
  SetDlgItemText(HWindow, kMessageTextControl, Text.c_str());
  Place(HWindow, Centred);
  Report(Text);
}

TQuestionDialog::TQuestionDialog(TWindowsObject* parent, const char* template_name,
                                 TextRef caption1, TextRef caption2, TextRef text,
                                 TextRef more_text)
    : TBaseDialog(parent, template_name),
      Caption1(caption1.Resolve(kMaxCaption)),
      Caption2(caption2.Resolve(kMaxCaption)),
      MoreText(more_text.IsNull() ? std::string() : more_text.Resolve(kMaxMoreText)),
      Text(text.Resolve(kMaxQuestionText)) {
  RespondToCommand(kMoreButton, [this](TMessage&) { Unfold(); });
}

void TQuestionDialog::SetupWindow() {
  TBaseDialog::SetupWindow();
  SetDlgItemText(HWindow, IDOK, Caption1.c_str());
  SetDlgItemText(HWindow, IDCANCEL, Caption2.c_str());
  SetDlgItemText(HWindow, kMessageTextControl, Text.c_str());
  // With no explanation to show, the more-button stays disabled.
  if (const HWND more = GetDlgItem(HWindow, kMoreButton)) EnableWindow(more, !MoreText.empty());
  Place(HWindow, Centred);
  Report(Text);
}

// The text area grows to four times its height and shows the explanation;
// the buttons move down below it.
void TQuestionDialog::Unfold() {
  const HWND text = GetDlgItem(HWindow, kMessageTextControl);
  const HWND more = GetDlgItem(HWindow, kMoreButton);
  if (unfolded_ || text == 0 || MoreText.empty()) return;
  unfolded_ = true;
  SendMessage(HWindow, WM_SETREDRAW, 0, 0);
  RECT client;
  GetClientRect(text, &client);
  // Three heights are added to the existing one: a text area 40 high gets d = 120 and ends at 160.
  // The buttons, the panels and the window all use the same d.
  const int d = 3 * client.height();
  for (int id : {IDOK, IDCANCEL, kMoreButton, kButtonPanel}) MoveDown(HWindow, id, d);
  MakeTaller(text, d);
  MakeTaller(GetDlgItem(HWindow, kUnfoldPanel), d);
  SetWindowText(text, MoreText.c_str());
  // Only the bits for the kind of static control are replaced, by left alignment; the other style
  // bits stay.
  SetWindowLong(text, GWL_STYLE,
                static_cast<LONG>((GetWindowLong(text, GWL_STYLE) & ~SS_KINDMASK) | SS_LEFT));
  const HWND ok = GetDlgItem(HWindow, IDOK);
  // The focus and the default-button look go to the first answer before the more-button is
  // disabled, so the keyboard focus isn't left on a disabled control.
  SetFocus(ok);
  SendMessage(ok, BM_SETSTYLE, BS_DEFPUSHBUTTON, 1);
  if (more != 0) SendMessage(more, BM_SETSTYLE, BS_PUSHBUTTON, 1);
  MakeTaller(HWindow, d);
  if (more != 0) EnableWindow(more, false);
  SendMessage(HWindow, WM_SETREDRAW, 1, 0);
  // Nothing was painted while redrawing was off, so the window and each of its children are
  // invalidated.
  InvalidateRect(HWindow, nullptr, true);
  EnumChildWindows(HWindow, InvalidateChild, 0);
  Report(MoreText);
}

int ShowMessage(TWindowsObject* parent, const char* template_name, TextRef text) {
  return ExecDialog(std::make_unique<TMessageDialog>(parent, template_name, text));
}

int AskQuestion(TWindowsObject* parent, const char* template_name, TextRef caption1,
                TextRef caption2, TextRef text, TextRef more_text) {
  return ExecDialog(
      std::make_unique<TQuestionDialog>(parent, template_name, caption1, caption2, text, more_text));
}

}  // namespace vez
