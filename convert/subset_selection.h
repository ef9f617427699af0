// The rules of the subset choice, apart from the dialog that shows them:
// a block is taken whole or not at all, and the blocks taken together may
// hold at most 639 values (codes 1 to 639; code 0 is no code).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/subset_table.h"

namespace vez {

constexpr std::int16_t kSubsetFreeCodes = 639;
constexpr std::int32_t kSubsetRefusedTotal = 640;  // a selection reaching this is refused

class TSubsetSelection {
 public:
  enum class Outcome { kTaken, kAlreadySelected, kRefused };

  explicit TSubsetSelection(TSubsetTable& table) : Table(table) {}

  // Takes entry e unless it is taken already or the total would reach 640.
  Outcome Select(int e);
  // Gives a taken entry's count back; false when it was not taken.
  bool Deselect(int e);
  // Continue closes the dialog only with something selected.
  bool CanContinue() const { return SelectedCount != 0; }

  TSubsetTable& Table;
  std::int16_t FreeCount = kSubsetFreeCodes;
  std::int16_t SelectedCount = 0;
};

// Blocks to select without asking, for the batch converter: each name is a
// block's list text ("ASCII,Latin1", "0400-04FF Cyrillic") or the name after
// a library block's range ("Cyrillic"), compared without regard to case.
// While set, the subset question is answered without a dialog: the named
// blocks in list order, each one the rules accept.
void SetSubsetPreselection(std::vector<std::string> names);
void ClearSubsetPreselection();
const std::vector<std::string>* SubsetPreselection();

// True when a list text answers to one of the names above.
bool SubsetLabelMatches(const std::string& label, const std::vector<std::string>& names);

// The name of a list text: for a library block "XXXX-YYYY Name" the name
// after its range, otherwise the whole text.
std::string_view SubsetBlockName(std::string_view label);

}  // namespace vez
