// The subset selection of a font with more glyphs than codes: the block
// table is built and counted, the user chooses in the Import Subset dialog,
// and the choice stays in SubsetTable for the code assignment and the writer.
#include <memory>

#include "convert/subset_dialog.h"
#include "convert/subset_table.h"
#include "convert/true_type_file.h"
#include "platform/user/user.h"
#include "truetype/error_state.h"
#include "truetype/status_link.h"

namespace vez {

int TTrueTypeFile::BlockOfValue(std::uint16_t v) const {
  return SubsetTable ? SubsetBlockOf(*SubsetTable, v, kUnknownBlock) : -1;
}

void TTrueTypeFile::SelectSubset() {
  SubsetTable = std::make_unique<TSubsetTable>();
  BuildSubsetTable(*SubsetTable);
  CountSubsetValues(*SubsetTable, GlyphStore, NumGlyphs);
  // Over the status window, wherever the keyboard is.
  const HWND status = StatusWindowHandle();
  // However it closes, the table holds the choice; closed without one,
  // the import stops as its Cancel would (the global code, not the
  // font's copy).
  if (!RunSubsetDialog(status, *SubsetTable)) vez::ErrorCode = kErrCancelled;
  if (status != 0 && IsWindow(status)) {
    InvalidateRect(status, nullptr, 1);
    UpdateWindow(status);
  }
}

}  // namespace vez
