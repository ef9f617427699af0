#include "convert/subset_answer.h"

namespace vez {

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

}  // namespace vez
