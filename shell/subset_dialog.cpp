#include "shell/subset_dialog.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "convert/subset_answer.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resources.h"
#include "platform/user/control_classes.h"
#include "platform/user/control_styles.h"
#include "platform/user/dialog_box.h"
#include "platform/user/window_hooks.h"
#include "resources/import_subset_dialog.h"
#include "truetype/error_state.h"
#include "truetype/status_link.h"
#include "hostlib/text_ops.h"
#include "ui/toolkit_setup.h"
#include "ui/window_placement.h"

namespace vez {

namespace {

constexpr const char* kBlankField = " ";
constexpr UINT kSimpleBeep = 0;

// The template is the program's own; it is registered on first use.
void RegisterTemplate() {
  static const bool registered = RegisterDialogScript(kProgramModule, ImportSubsetDialogScript());
  (void)registered;
}

// Nobody reads the screen: what was chosen, what was left out and how to
// choose otherwise go to standard error, as the texts of the message
// dialogs do.
void ReportChoice(const TSubsetTable& table, const BlockTextLoader& load = LibraryBlockText) {
  if (!IsUnattended()) return;
  std::fprintf(stderr, "%s\n", SubsetChoiceLine(table, load).c_str());
}

}  // namespace

TSubsetDialog::TSubsetDialog(TWindowsObject* parent, TSubsetTable& table, BlockTextLoader load)
    : TBaseDialog(parent, kImportSubsetDialog), table_(table), load_(std::move(load)), selection_(table) {
  RespondToCommand(kSubsetBlockList, [this](TMessage& msg) { ListNotified(msg); });
  RespondToCommand(kSubsetContinue, [this](TMessage& msg) { ContinueClicked(msg); });
  RespondTo(WM_AUTOANSWER, [this](TMessage& msg) { AutoAnswer(msg); });
}

void TSubsetDialog::SetupWindow() {
  TBaseDialog::SetupWindow();
  FillList();
  ShowCounters();
  CheckDlgButton(HWindow, kSubsetBeepBox, 1);
  CentreOnScreen(HWindow);
}

void TSubsetDialog::FillList() {
  SendDlgItemMessage(HWindow, kSubsetBlockList, LB_RESETCONTENT, 0, 0);
  for (int entry = 0; entry < kSubsetEntries; ++entry) {
    if (!SubsetBlockListed(table_, entry, load_)) continue;
    const std::string label = SubsetBlockLabel(entry, load_).value_or("");
    SendDlgItemMessage(HWindow, kSubsetBlockList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
  }
}

void TSubsetDialog::ListNotified(TMessage& msg) {
  if (HIWORD(msg.LParam) != LBN_SELCHANGE) return;
  ItemChanged(static_cast<int>(SendDlgItemMessage(HWindow, kSubsetBlockList, LB_GETCARETINDEX, 0, 0)));
}

void TSubsetDialog::ItemChanged(int p) {
  const int entry = SubsetEntryOfPosition(table_, p);
  if (entry < 0) return;
  const bool selected = SendDlgItemMessage(HWindow, kSubsetBlockList, LB_GETSEL, static_cast<WPARAM>(p), 0) > 0;
  if (!selected) {
    for (int id : {kSubsetFirstField, kSubsetLastField, kSubsetCountField}) SetDlgItemText(HWindow, id, kBlankField);
    if (selection_.Deselect(entry)) ShowCounters();
    return;
  }
  ShowBlock(entry);
  switch (selection_.Select(entry)) {
    case TSubsetSelection::Outcome::kTaken:
      ShowCounters();
      break;
    case TSubsetSelection::Outcome::kRefused:
      if (BeepChecked()) MessageBeep(MB_ICONEXCLAMATION);
      SendDlgItemMessage(HWindow, kSubsetBlockList, LB_SETSEL, 0, p);
      break;
    case TSubsetSelection::Outcome::kAlreadySelected:
      break;
  }
}

void TSubsetDialog::ClickItem(int p) {
  SendDlgItemMessage(HWindow, kSubsetBlockList, LB_SETCARETINDEX, static_cast<WPARAM>(p), 0);
  SendDlgItemMessage(HWindow, kSubsetBlockList, LB_SETSEL, 1, p);
  ItemChanged(p);
}

void TSubsetDialog::ContinueClicked(TMessage&) {
  if (selection_.CanContinue()) {
    CloseDialog(IDOK);
  } else if (BeepChecked()) {
    MessageBeep(kSimpleBeep);
  }
}

void TSubsetDialog::AutoAnswer(TMessage& msg) {
  const int count = static_cast<int>(SendDlgItemMessage(HWindow, kSubsetBlockList, LB_GETCOUNT, 0, 0));
  for (int p = 0; p < count; ++p) ClickItem(p);
  ReportChoice(table_, load_);
  // Continue as a click would; with nothing selected the dialog stays, and
  // whoever answers goes on to close it.
  const HWND button = GetDlgItem(HWindow, kSubsetContinue);
  SendMessage(HWindow, WM_COMMAND, kSubsetContinue, MAKELONG(button, BN_CLICKED));
  msg.Result = selection_.CanContinue() ? 1 : 0;
}

void TSubsetDialog::ShowCounters() {
  SetDlgItemText(HWindow, kSubsetFreeField, IINT(selection_.FreeCount).c_str());
  SetDlgItemText(HWindow, kSubsetSelectedField, IINT(selection_.SelectedCount).c_str());
}

void TSubsetDialog::ShowBlock(int entry) {
  const TSubsetBlock block = table_[entry];
  const bool unmapped = entry == kUnmappedBlock;
  SetDlgItemText(HWindow, kSubsetFirstField, unmapped ? kBlankField : WHEX(block.first).c_str());
  SetDlgItemText(HWindow, kSubsetLastField, unmapped ? kBlankField : WHEX(block.last).c_str());
  SetDlgItemText(HWindow, kSubsetCountField, IINT(block.count).c_str());
}

bool TSubsetDialog::BeepChecked() const { return IsDlgButtonChecked(HWindow, kSubsetBeepBox) != 0; }

void AnswerSubsetWithoutDialog(TSubsetTable& table) {
  AnswerSubsetByRules(table);
  ReportChoice(table);
}

bool RunSubsetDialog(HWND parent, TSubsetTable& table) {
  // Named blocks are taken without asking; so is everything the rules
  // accept when no window system could ever answer the dialog.
  if (SubsetPreselection() != nullptr || !HasEventSources()) {
    AnswerSubsetWithoutDialog(table);
    return true;
  }
  // Nobody sees the screen and nobody answers: the dialog would answer
  // itself by the same rules, and be cancelled when they select nothing.
  // Building, filling and clicking it costs more than a small import.
  if (IsUnattended() && PaintingDeferred()) {
    AnswerSubsetWithoutDialog(table);
    return !SubsetNothingSelected(table);
  }
  InitDialogToolkit();
  RegisterTemplate();
  auto dialog = std::make_unique<TSubsetDialog>(parent != 0 ? TWindowsObject::FromHandle(parent) : nullptr, table);
  // A dialog that cannot be shown must not leave every glyph out.
  const int result = ExecDialog(std::move(dialog));
  if (result == -1) {
    AnswerSubsetWithoutDialog(table);
    return true;
  }
  const auto chosen = [](const TSubsetBlock& b) { return b.selected != 0; };
  return result == IDOK || std::any_of(table.begin(), table.end(), chosen);
}

void AskSubsetOverStatusWindow(TSubsetTable& table) {
  // Over the status window, wherever the keyboard is.
  const HWND status = StatusWindowHandle();
  if (status != 0) UpdateWindow(status);  // the counts so far, before the dialog covers them
  // However it closes, the table holds the choice; closed without one, the
  // import stops as its Cancel would (the global code, not the font's copy).
  if (!RunSubsetDialog(status, table)) vez::ErrorCode = kErrCancelled;
  if (status != 0 && IsWindow(status)) {
    InvalidateRect(status, nullptr, 1);
    UpdateWindow(status);
  }
}

}  // namespace vez
