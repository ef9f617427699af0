/*
 * Decides which blocks of a font are imported and puts the outcome into words. ChooseSubset hands
 * the table to the installed chooser or, without one, to AnswerSubsetByRules, which offers the
 * entries of SubsetEntriesToAnswer to a TSubsetSelection. The choice is passed on through the
 * selected flags in the table. The values must be counted beforehand, because a block with a count
 * of 0 is not listed.
 */
#include "convert/subset_answer.h"

#include <algorithm>
#include <utility>

namespace vez {

namespace {

// Created on first use, so a chooser can be installed even while other static objects are being
// initialised.
SubsetChooser& Chooser() {
  static SubsetChooser chooser;
  return chooser;
}

constexpr std::size_t kLeftOutShown = 5;  // the largest blocks left out that the line names

// "Name (count)" of a listed entry.
std::string NamedCount(const TSubsetTable& table, int entry, const BlockTextLoader& load) {
  const std::string label = SubsetBlockLabel(entry, load).value_or("");
  return std::string(SubsetBlockName(label)) + " (" + std::to_string(table[entry].count) + ")";
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

}  // namespace

std::vector<int> SubsetEntriesToAnswer(const TSubsetTable& table, const BlockTextLoader& load) {
  const std::vector<std::string>* names = SubsetPreselection();
  std::vector<int> entries;
  for (int entry = 0; entry < kSubsetEntries; ++entry) {
    if (!SubsetBlockListed(table, entry, load)) continue;
    // The label can be dereferenced because SubsetBlockListed has just found one with the same
    // loader.
    if (names != nullptr && !SubsetLabelMatches(*SubsetBlockLabel(entry, load), *names)) continue;
    entries.push_back(entry);
  }
  return entries;
}

// A refused block does not end the loop, as a smaller one after it may still fit. With counts 95,
// 6355 and 80, the first and third are taken, 175 values in all.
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

namespace vez {

std::string SubsetChoiceLine(const TSubsetTable& table, const BlockTextLoader& load) {
  std::vector<std::string> kept;
  std::vector<int> leftOut;
  for (int entry = 0; entry < kSubsetEntries; ++entry) {
    if (!SubsetBlockListed(table, entry, load)) continue;
    if (table[entry].selected != 0) {
      kept.push_back(NamedCount(table, entry, load));
    } else {
      leftOut.push_back(entry);
    }
  }
  // The largest first; blocks of the same size in list order.
  std::stable_sort(leftOut.begin(), leftOut.end(),
                   [&](int a, int b) { return table[a].count > table[b].count; });
  std::string line = "Select Subset to Import: kept " + (kept.empty() ? std::string("nothing") : Joined(kept));
  if (!leftOut.empty()) {
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < leftOut.size() && i < kLeftOutShown; ++i)
      shown.push_back(NamedCount(table, leftOut[i], load));
    line += "; left out " + Joined(shown);
    if (leftOut.size() > kLeftOutShown) {
      std::uint32_t values = 0;
      // Starts where the named blocks stop: with seven left out and the last two holding 70 and
      // 50, the line ends in "and 2 more blocks (120 values)". The sum has 32 bits because a
      // single count can already reach 65535.
      for (std::size_t i = kLeftOutShown; i < leftOut.size(); ++i) values += table[leftOut[i]].count;
      const std::size_t more = leftOut.size() - kLeftOutShown;
      line += " and " + std::to_string(more) + " more block" + (more == 1 ? "" : "s") + " (" +
              std::to_string(values) + " values)";
    }
    line += "; choose others with vez-convert --select-block=NAME";
  }
  return line;
}

bool SubsetNothingSelected(const TSubsetTable& table) {
  return std::none_of(table.begin(), table.end(), [](const TSubsetBlock& b) { return b.selected != 0; });
}

std::string SubsetPreselectionProblem(const TSubsetTable& table, const std::vector<std::string>& names,
                                      const BlockTextLoader& load) {
  std::vector<std::string> unmatched, tooLarge, blocks;
  for (const std::string& name : names) {
    std::optional<int> found;
    // Each name is tried alone, so that the message can tell which ones failed; the first listed
    // entry that matches settles it.
    for (int entry = 0; entry < kSubsetEntries && !found; ++entry) {
      if (SubsetBlockListed(table, entry, load) && SubsetLabelMatches(*SubsetBlockLabel(entry, load), {name}))
        found = entry;
    }
    if (!found) {
      // The range is cut from the name as given, so "0400-04FF Cyrillic" is reported as
      // "Cyrillic".
      unmatched.push_back("\"" + std::string(SubsetBlockName(name)) + "\"");
    } else if (table[*found].count >= kSubsetRefusedTotal) {
      // Only a block that could not be taken even on its own counts as too large. A matching block
      // below that limit appears in neither list, just among the font's blocks at the end.
      tooLarge.push_back(NamedCount(table, *found, load));
    }
  }
  for (int entry = 0; entry < kSubsetEntries; ++entry) {
    if (SubsetBlockListed(table, entry, load)) blocks.push_back(NamedCount(table, entry, load));
  }
  std::string text = "--select-block selects nothing in this font:";
  if (!unmatched.empty()) text += " no block of it is " + Joined(unmatched) + ";";
  if (!tooLarge.empty()) text += " more values than the 639 codes: " + Joined(tooLarge) + ";";
  return text + " its blocks are " + Joined(blocks);
}

}  // namespace vez
