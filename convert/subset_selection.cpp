/*
 * Keeps the account of selected blocks and the list of preselected names. Select and Deselect set
 * a block's flag in the caller's table and move its count between FreeCount and SelectedCount,
 * whose sum stays 639.
 */
#include "convert/subset_selection.h"

#include <cctype>
#include <optional>
#include <string_view>

namespace vez {

namespace {

// No list and an empty list differ: without one every listed block is a candidate, while an empty
// one matches none.
std::optional<std::vector<std::string>>& PreselectionStore() {
  static std::optional<std::vector<std::string>> names;
  return names;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts are needed because tolower is undefined for negative char values other than EOF.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

TSubsetSelection::Outcome TSubsetSelection::Select(int e) {
  TSubsetBlock& block = Table[e];
  if (block.selected != 0) return Outcome::kAlreadySelected;
  // Added in 32 bits, since a count can reach 65535. With 600 selected, a block of 39 is taken and
  // one of 40 refused; whatever passes fits the 16-bit totals below.
  if (static_cast<std::int32_t>(SelectedCount) + block.count >= kSubsetRefusedTotal) {
    return Outcome::kRefused;
  }
  block.selected = 1;
  SelectedCount = static_cast<std::int16_t>(SelectedCount + block.count);
  FreeCount = static_cast<std::int16_t>(FreeCount - block.count);
  return Outcome::kTaken;
}

bool TSubsetSelection::Deselect(int e) {
  TSubsetBlock& block = Table[e];
  if (block.selected == 0) return false;
  block.selected = 0;
  SelectedCount = static_cast<std::int16_t>(SelectedCount - block.count);
  FreeCount = static_cast<std::int16_t>(FreeCount + block.count);
  return true;
}

std::string_view SubsetBlockName(std::string_view label) {
  constexpr std::size_t kNameStart = 10;
  // The result is a view into label and lasts no longer than its text.
  if (label.size() > kNameStart && label[4] == '-' && label[9] == ' ') return label.substr(kNameStart);
  return label;
}

void SetSubsetPreselection(std::vector<std::string> names) { PreselectionStore() = std::move(names); }

void ClearSubsetPreselection() { PreselectionStore().reset(); }

const std::vector<std::string>* SubsetPreselection() {
  const auto& names = PreselectionStore();
  return names ? &*names : nullptr;
}

bool SubsetLabelMatches(const std::string& label, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (SameText(label, name) || SameText(SubsetBlockName(label), name)) return true;
  }
  return false;
}

}  // namespace vez
