// The subset selection of a font with more glyphs than codes: the block
// table is built and counted, the user chooses in the Import Subset dialog,
// and the choice stays in SubsetTable for the code assignment and the writer.
#include <memory>

#include "convert/subset_dialog.h"
#include "convert/subset_table.h"
#include "convert/true_type_file.h"
#include "platform/user/user.h"

namespace vez {

int TTrueTypeFile::BlockOfValue(std::uint16_t v) const {
  return SubsetTable ? SubsetBlockOf(*SubsetTable, v, kUnknownBlock) : -1;
}

void TTrueTypeFile::SelectSubset() {
  SubsetTable = std::make_unique<TSubsetTable>();
  BuildSubsetTable(*SubsetTable);
  CountSubsetValues(*SubsetTable, GlyphStore, NumGlyphs);
  // The status window is the active one while a font is converted.
  const HWND status = GetActiveWindow();
  if (status != 0) UpdateWindow(status);  // the counts so far, before the dialog covers them
  RunSubsetDialog(status, *SubsetTable);  // however it closes, the table holds the choice
  if (status != 0 && IsWindow(status)) {
    InvalidateRect(status, nullptr, 1);
    UpdateWindow(status);
  }
}

}  // namespace vez
