// The subset selection of a font with more glyphs than codes: the block
// table is built and counted, the chooser answers (the user in the Import
// Subset dialog, where the program shows one), and the choice stays in
// SubsetTable for the code assignment and the writer.
#include <memory>

#include "convert/subset_answer.h"
#include "convert/subset_table.h"
#include "convert/true_type_file.h"

namespace vez {

int TTrueTypeFile::BlockOfValue(std::uint16_t v) const {
  return SubsetTable ? SubsetBlockOfValue(v, kUnknownBlock) : -1;
}

int TTrueTypeFile::SubsetBlockOfValue(std::uint16_t v, int lastEntry) const {
  if (subset_index_for_ == SubsetTable.get() && subset_index_.Built()) return subset_index_.Of(v, lastEntry);
  return SubsetBlockOf(*SubsetTable, v, lastEntry);
}

void TTrueTypeFile::SelectSubset() {
  SubsetTable = std::make_unique<TSubsetTable>();
  BuildSubsetTable(*SubsetTable);
  // The ranges are final now; the counts and the choice are not.
  subset_index_.Build(*SubsetTable);
  subset_index_for_ = SubsetTable.get();
  CountSubsetValues(*SubsetTable, subset_index_, GlyphStore, NumGlyphs);
  ChooseSubset(*SubsetTable);  // however it is answered, the table holds the choice
}

}  // namespace vez
