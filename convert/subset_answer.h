// The subset question answered without a person at the screen: every
// listed block in list order (or, with a preselection, every named one),
// each as far as the selection rules accept it.
#pragma once

#include <functional>
#include <string>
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

// One line for a person who did not see the question: the blocks kept, the
// largest ones left out with their counts, and how to choose others:
// "Select Subset to Import: kept ASCII,Latin1 (95), Greek (80); left out CJK
// Unified Ideographs (6355), Hiragana (90) and 3 more blocks (120 values);
// choose others with vez-convert --select-block=NAME"
std::string SubsetChoiceLine(const TSubsetTable& table, const BlockTextLoader& load = LibraryBlockText);

// True when no entry of the table is selected.
bool SubsetNothingSelected(const TSubsetTable& table);

// Why a preselection selected nothing in this font: the names that match
// none of its listed blocks, those whose block holds too many values, and
// the font's blocks with their counts.
std::string SubsetPreselectionProblem(const TSubsetTable& table, const std::vector<std::string>& names,
                                      const BlockTextLoader& load = LibraryBlockText);

}  // namespace vez
