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
  return SubsetTable ? SubsetBlockOf(*SubsetTable, v, kUnknownBlock) : -1;
}

void TTrueTypeFile::SelectSubset() {
  SubsetTable = std::make_unique<TSubsetTable>();
  BuildSubsetTable(*SubsetTable);
  CountSubsetValues(*SubsetTable, GlyphStore, NumGlyphs);
  ChooseSubset(*SubsetTable);  // however it is answered, the table holds the choice
}

}  // namespace vez
