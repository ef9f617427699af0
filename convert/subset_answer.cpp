#include "convert/subset_answer.h"

#include <utility>

namespace vez {

namespace {

SubsetChooser& Chooser() {
  static SubsetChooser chooser;
  return chooser;
}

}  // namespace

std::vector<int> SubsetEntriesToAnswer(const TSubsetTable& table, const BlockTextLoader& load) {
  const std::vector<std::string>* names = SubsetPreselection();
  std::vector<int> entries;
  for (int entry = 0; entry < kSubsetEntries; ++entry) {
    if (!SubsetBlockListed(table, entry, load)) continue;
    if (names != nullptr && !SubsetLabelMatches(*SubsetBlockLabel(entry, load), *names)) continue;
    entries.push_back(entry);
  }
  return entries;
}

void AnswerSubsetByRules(TSubsetTable& table) {
  TSubsetSelection selection(table);
  for (int entry : SubsetEntriesToAnswer(table)) selection.Select(entry);
}

void SetSubsetChooser(SubsetChooser chooser) { Chooser() = std::move(chooser); }

void ChooseSubset(TSubsetTable& table) {
  if (Chooser()) {
    Chooser()(table);
  } else {
    AnswerSubsetByRules(table);
  }
}

}  // namespace vez
