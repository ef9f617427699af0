// The subset question answered without a person at the screen: every
// listed block in list order (or, with a preselection, every named one),
// each as far as the selection rules accept it.
#pragma once

#include <functional>
#include <vector>

#include "convert/subset_selection.h"
#include "convert/subset_table.h"

namespace vez {

// The table entries to select, in list order: the listed blocks, or those
// of them that the preselection names.
std::vector<int> SubsetEntriesToAnswer(const TSubsetTable& table, const BlockTextLoader& load = LibraryBlockText);

// Selects those entries, each as far as the rules accept it.
void AnswerSubsetByRules(TSubsetTable& table);

// Who answers when the conversion asks which blocks to import. Without a
// chooser the rules answer, as the batch converter wants; a program that
// shows windows installs its dialog (an empty function removes it).
using SubsetChooser = std::function<void(TSubsetTable&)>;
void SetSubsetChooser(SubsetChooser chooser);
// Asks the chooser; the choice is left in the table's flags.
void ChooseSubset(TSubsetTable& table);

}  // namespace vez
