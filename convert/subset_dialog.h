// The Import Subset dialog.
#pragma once

#include "convert/subset_table.h"
#include "platform/kernel/win_types.h"

namespace vez {

// Runs the dialog modally over parent on the table; the selection is left
// in the table's flags.
void RunSubsetDialog(HWND parent, TSubsetTable& table);

}  // namespace vez
