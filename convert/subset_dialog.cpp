#include "convert/subset_dialog.h"

#include "convert/subset_answer.h"
#include "convert/subset_selection.h"

namespace vez {

// FIXME: the dialog itself comes with the dialog toolkit; until then the
// question is answered as without a person at the screen.
void RunSubsetDialog(HWND, TSubsetTable& table) {
  TSubsetSelection selection(table);
  for (int entry : SubsetEntriesToAnswer(table)) selection.Select(entry);
}

}  // namespace vez
