// The subset question answered without a person at the screen: every
// listed block in list order (or, with a preselection, every named one),
// each as far as the selection rules accept it.
#pragma once

#include <vector>

#include "convert/subset_selection.h"
#include "convert/subset_table.h"

namespace vez {

// The table entries to select, in list order: the listed blocks, or those
// of them that the preselection names.
std::vector<int> SubsetEntriesToAnswer(const TSubsetTable& table, const BlockTextLoader& load = LibraryBlockText);

}  // namespace vez
