// The Import Subset dialog: the Unicode blocks that occur in a font, in a
// list of multiple selection, with the number of free and selected codes.
// A click takes a block whole, or gives it back; a block that would bring
// the selection to 640 values is refused (with a beep when "Beep" is
// checked). Continue closes the dialog only with something selected.
//
// Without a person at the screen the dialog answers itself: it selects the
// listed blocks in list order, each one its rule accepts, and continues.
// With a preselection (SetSubsetPreselection) no dialog is shown: the named
// blocks are selected in list order by the same rule.
#pragma once

#include <cstdint>

#include "convert/subset_selection.h"
#include "convert/subset_table.h"
#include "platform/kernel/win_types.h"
#include "ui/base_dialog.h"

namespace vez {

class TSubsetDialog : public TBaseDialog {
 public:
  TSubsetDialog(TWindowsObject* parent, TSubsetTable& table, BlockTextLoader load = LibraryBlockText);

  void SetupWindow() override;

  std::int16_t FreeCount() const { return selection_.FreeCount; }
  std::int16_t SelectedCount() const { return selection_.SelectedCount; }

 private:
  void ListNotified(TMessage& msg);
  void ContinueClicked(TMessage& msg);
  void AutoAnswer(TMessage& msg);

  void FillList();
  // A change of list item p (the caret item) as the user made it.
  void ItemChanged(int p);
  // Selects list item p the way a click would.
  void ClickItem(int p);
  void ShowCounters();
  void ShowBlock(int entry);
  bool BeepChecked() const;

  TSubsetTable& table_;
  BlockTextLoader load_;
  TSubsetSelection selection_;
};

// Runs the dialog modally over parent (0: none) on the table; the choice
// stays in the table's flags, however the dialog is closed. A process
// without any window system to answer it, one whose windows nobody sees
// or answers (an unattended backend that defers painting), and a
// preselection get the answer given without a person, reported on
// standard error. False when the dialog was closed without Continue and
// with nothing selected: the person chose no import (unwatched: the rules
// selected nothing, as the dialog's own answer would then be cancelled).
bool RunSubsetDialog(HWND parent, TSubsetTable& table);

// The listed (or preselected) blocks in list order, each as the rules
// accept it, without a dialog.
void AnswerSubsetWithoutDialog(TSubsetTable& table);

// The import run's chooser (SetSubsetChooser): the dialog over the status
// window, which is painted as it stands before and at once after it.
void AskSubsetOverStatusWindow(TSubsetTable& table);

}  // namespace vez
