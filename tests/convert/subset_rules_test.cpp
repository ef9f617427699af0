// The subset table and the selection rules, without the dialog.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "convert/char_map_code_list.h"
#include "convert/subset_answer.h"
#include "convert/subset_selection.h"
#include "convert/subset_table.h"
#include "platform/kernel/resources.h"

namespace vez {
namespace {

// Block texts by string number, as the library would give them.
BlockTextLoader Texts(std::map<std::uint16_t, std::string> texts) {
  // The map is moved into the closure, so the loader still has its texts after this function
  // returns. A number without a text gives nullopt rather than an empty string.
  return [texts = std::move(texts)](std::uint16_t id) -> std::optional<std::string> {
    auto it = texts.find(id);
    if (it == texts.end()) return std::nullopt;
    return it->second;
  };
}

// The first range overlaps entry 0 (0000-00FF) from 0080 to 00FF, and 0250-036F belongs to neither
// text. The tests below use both the overlap and the gaps.
const BlockTextLoader kTwoBlocks = Texts({
    {21100, "0080-024F Latin Extended"},
    {21101, "0370-03FF Greek"},
});

// An entry as "FIRST-LAST count selected" (the fields are packed, so they
// are read by value).
std::string Describe(const TSubsetBlock& b) {
  char text[32];
  // The braces turn each field into a plain unsigned value, which is what %X and %u read from a
  // variable argument list, and they reject a narrowing conversion.
  std::snprintf(text, sizeof text, "%04X-%04X %u %u", unsigned{b.first}, unsigned{b.last}, unsigned{b.count},
                unsigned{b.selected});
  return text;
}

TEST(SubsetTable, FixedEntriesAndLibraryRanges) {
  TSubsetTable table;
  BuildSubsetTable(table, kTwoBlocks);
  EXPECT_EQ(Describe(table[0]), "0000-00FF 0 0");
  // Library entries start at 1, so string 21100 fills entry 1 and 21101 fills entry 2.
  EXPECT_EQ(Describe(table[1]), "0080-024F 0 0");
  EXPECT_EQ(Describe(table[2]), "0370-03FF 0 0");
  EXPECT_EQ(Describe(table[3]), "0000-0000 0 0");  // no text: empty
  EXPECT_EQ(Describe(table[kUserZoneBlock]), "F000-FFFF 0 0");
  EXPECT_EQ(Describe(table[kUnknownBlock]), "0000-EFFF 0 0");
  EXPECT_EQ(Describe(table[kUnmappedBlock]), "0000-0000 0 0");
}

// The G in 04G0 is no hex digit, so entry 2 stays empty. Entry 3 stays empty too, although its own
// text is well formed, because reading does not resume after a bad text.
TEST(SubsetTable, MalformedTextEndsTheReading) {
  TSubsetTable table;
  BuildSubsetTable(table, Texts({
                              {21100, "0370-03FF Greek"},
                              {21101, "04G0-04FF Broken"},
                              {21102, "0530-058F Armenian"},
                          }));
  EXPECT_EQ(Describe(table[1]), "0370-03FF 0 0");
  EXPECT_EQ(Describe(table[2]), "0000-0000 0 0");
  EXPECT_EQ(Describe(table[3]), "0000-0000 0 0");
}

TEST(SubsetTable, TheLibraryTextsLoad) {
  TSubsetTable table;
  BuildSubsetTable(table);
  EXPECT_EQ(Describe(table[1]), "0100-017F 0 0");
  EXPECT_EQ(SubsetBlockLabel(7), "0400-04FF Cyrillic");
  EXPECT_EQ(Describe(table[48]), "FF00-FFEF 0 0");
  // The texts are the library module's strings, one for one.
  for (UINT id = kFirstBlockString - 1; id <= kFirstBlockString + kBlockStringCount; ++id) {
    // The loop runs from one number before the first block string to one past the last, so both
    // sources must also agree just outside the range.
    EXPECT_EQ(LibraryBlockText(static_cast<std::uint16_t>(id)), FindString(HostLibraryModule(), id)) << id;
  }
}

TEST(SubsetTable, BlockOfValueTakesTheFirstEntryThatHoldsIt) {
  TSubsetTable table;
  BuildSubsetTable(table, kTwoBlocks);
  const std::vector<std::pair<std::uint16_t, int>> cases = {
      {0x0041, kLatinBlock},  // entry 0 before the overlapping library block
      {0x00FF, kLatinBlock},
      {0x0100, 1},
      {0x0391, 2},
      {0x0416, kUnknownBlock},
      {0xF020, kUserZoneBlock},
      {0xFFFF, kUserZoneBlock},
  };
  for (auto [value, entry] : cases) EXPECT_EQ(SubsetBlockOf(table, value), entry) << std::hex << value;
  // With 2 as the last entry the search does not get as far as kUnknownBlock, which took 0416
  // above, so there is no entry to return.
  EXPECT_EQ(SubsetBlockOf(table, 0x0416, 2), -1);  // a search that stops early
}

TEST(SubsetTable, TheIndexAnswersAsTheSearchForEveryValue) {
  // The library's blocks, overlapping ones, a reversed range and gaps.
  TSubsetTable table;
  BuildSubsetTable(table);
  table[3] = TSubsetBlock{0x0300, 0x02FF, 0, 0};  // first > last holds nothing
  table[4] = TSubsetBlock{0x0000, 0x0000, 0, 0};  // an empty entry
  // A value such as 0410 lies both here and in entry 7 (0400-04FF). The lower entry has to win in
  // the index as it does in the search.
  table[5] = TSubsetBlock{0x03A0, 0x0500, 0, 0};  // overlaps later blocks
  TSubsetBlockIndex index;
  // Build comes after the entries are replaced, because the index and the search must work from
  // the same ranges to be comparable.
  index.Build(table);
  for (int last : {0, 2, 5, kUserZoneBlock, kUnknownBlock, kUnmappedBlock}) {
    // Mismatches are counted and checked once per limit, so a broken index gives one failure for
    // each limit instead of thousands.
    int differing = 0;
    // The counter is wider than 16 bits because a 16-bit one would wrap from FFFF to 0 and the
    // loop would not end.
    for (std::uint32_t v = 0; v <= 0xFFFF; ++v) {
      if (index.Of(static_cast<std::uint16_t>(v), last) != SubsetBlockOf(table, static_cast<std::uint16_t>(v), last))
        ++differing;
    }
    EXPECT_EQ(differing, 0) << "last entry " << last;
  }
}

// A store whose glyph g holds the given code list (absent: unmapped).
void AddGlyph(TGlyphStore& store, std::int16_t key, std::vector<std::uint16_t> values) {
  // The node is made even when the value list is empty, so a glyph can be unmapped with a node (4
  // and 5 below) as well as without one.
  TBlockNode* node = store.FindOrAppend(key);
  for (std::uint16_t v : values) AppendCodeEntry(node->info->codes, v);
}

TEST(SubsetTable, CountsValuesPerBlockAndUnmappedGlyphs) {
  TSubsetTable table;
  BuildSubsetTable(table, kTwoBlocks);
  TGlyphStore store;
  AddGlyph(store, 0, {0x0020});  // glyph 0 counts as unmapped whatever it maps
  AddGlyph(store, 1, {0x0041, 0x0061});
  AddGlyph(store, 2, {0x0391});
  AddGlyph(store, 3, {0x0416, 0xF020});
  AddGlyph(store, 4, {});
  AddGlyph(store, 5, {});
  CountSubsetValues(table, store);
  // Values are counted, not glyphs: glyph 1 alone gives 2 here, while glyph 3 adds one value to
  // each of two blocks.
  EXPECT_EQ(Describe(table[kLatinBlock]), "0000-00FF 2 0");
  EXPECT_EQ(Describe(table[2]), "0370-03FF 1 0");
  EXPECT_EQ(Describe(table[kUnknownBlock]), "0000-EFFF 1 0");
  EXPECT_EQ(Describe(table[kUserZoneBlock]), "F000-FFFF 1 0");
  // The three are glyphs 0, 4 and 5.
  EXPECT_EQ(Describe(table[kUnmappedBlock]), "0000-0000 3 0");

  // Glyphs 6 to 9 have no node yet: unmapped as well.
  CountSubsetValues(table, store, 10);
  // Counting adds to what the table already holds: 3 from the first call, then 7 more for glyphs
  // 0, 4, 5 and 6 to 9, makes 10. A caller wanting fresh counts must start from a fresh table.
  EXPECT_EQ(Describe(table[kUnmappedBlock]), "0000-0000 10 0");
}

TEST(SubsetTable, ListPositionsSkipEmptyEntries) {
  TSubsetTable table;
  BuildSubsetTable(table, kTwoBlocks);
  table[0].count = 5;
  table[2].count = 1;
  table[kUnmappedBlock].count = 3;
  EXPECT_EQ(SubsetEntryOfPosition(table, 0), 0);
  // Entry 1 has a count of 0 and takes no list position, so position 1 is entry 2.
  EXPECT_EQ(SubsetEntryOfPosition(table, 1), 2);
  EXPECT_EQ(SubsetEntryOfPosition(table, 2), kUnmappedBlock);
  EXPECT_EQ(SubsetEntryOfPosition(table, 3), -1);
  EXPECT_EQ(SubsetEntryOfPosition(table, -1), -1);
  EXPECT_TRUE(SubsetBlockListed(table, 2, kTwoBlocks));
  EXPECT_FALSE(SubsetBlockListed(table, 1, kTwoBlocks));
  EXPECT_EQ(SubsetBlockLabel(2, kTwoBlocks), "0370-03FF Greek");
  EXPECT_EQ(SubsetBlockLabel(kUnmappedBlock, kTwoBlocks), "Unmapped");
}

TEST(SubsetSelection, BlocksAreTakenWholeUpTo639Values) {
  // No ranges are built here, since the selection rules work on the counts alone.
  TSubsetTable table{};
  table[0].count = 600;
  table[2].count = 100;
  table[3].count = 39;
  table[4].count = 639;
  TSubsetSelection selection(table);

  EXPECT_EQ(selection.Select(0), TSubsetSelection::Outcome::kTaken);
  // 639 - 600 = 39. FreeCount and SelectedCount add up to 639 after each step below.
  EXPECT_EQ(selection.FreeCount, 39);
  EXPECT_EQ(selection.SelectedCount, 600);
  EXPECT_EQ(selection.Select(2), TSubsetSelection::Outcome::kRefused);  // 700 >= 640
  EXPECT_EQ(Describe(table[2]), "0000-0000 100 0");
  EXPECT_EQ(selection.Select(3), TSubsetSelection::Outcome::kTaken);    // exactly 639
  EXPECT_EQ(selection.FreeCount, 0);
  // Nothing is free now, yet the answer is not kRefused: an entry already selected is recognised
  // before its count is tested, and it is not added twice.
  EXPECT_EQ(selection.Select(3), TSubsetSelection::Outcome::kAlreadySelected);
  EXPECT_EQ(selection.SelectedCount, 639);

  EXPECT_TRUE(selection.Deselect(0));
  EXPECT_FALSE(selection.Deselect(0));
  EXPECT_EQ(selection.FreeCount, 600);
  EXPECT_EQ(selection.SelectedCount, 39);
  EXPECT_TRUE(selection.Deselect(3));
  EXPECT_FALSE(selection.CanContinue());
  EXPECT_EQ(selection.Select(4), TSubsetSelection::Outcome::kTaken);  // 639 < 640 alone
  // 639 + 39 = 678 is over the limit.
  EXPECT_EQ(selection.Select(3), TSubsetSelection::Outcome::kRefused);
  EXPECT_TRUE(selection.CanContinue());
}

TEST(SubsetSelection, PreselectionNamesMatchTextOrBlockName) {
  // A name may be the whole label or the part after the range, and case does not matter.
  const std::vector<std::string> names = {"cyrillic", "Unmapped", "ASCII,Latin1"};
  EXPECT_TRUE(SubsetLabelMatches("0400-04FF Cyrillic", names));
  EXPECT_TRUE(SubsetLabelMatches("Unmapped", names));
  EXPECT_TRUE(SubsetLabelMatches("ascii,latin1", names));
  EXPECT_FALSE(SubsetLabelMatches("0370-03FF Greek", names));
  EXPECT_TRUE(SubsetLabelMatches("0370-03FF Greek", {"0370-03ff greek"}));
}

// The line for a person who did not see the question: kept blocks in list
// order, left-out ones largest first (five at most, the rest summed up).
TEST(SubsetSelection, ChoiceLineNamesKeptAndLargestLeftOutBlocks) {
  const BlockTextLoader texts = Texts({
      {21100, "0100-017F Latin Extended-A"}, {21101, "0370-03FF Greek"},  {21102, "0400-04FF Cyrillic"},
      {21103, "0590-05FF Hebrew"},           {21104, "0600-06FF Arabic"}, {21105, "3040-309F Hiragana"},
      {21106, "30A0-30FF Katakana"},
  });
  TSubsetTable table{};
  BuildSubsetTable(table, texts);
  const std::pair<int, std::uint16_t> counts[] = {{0, 95}, {1, 100}, {2, 70}, {3, 200}, {4, 30},
                                                 {5, 250}, {6, 80}, {7, 90}, {kUnmappedBlock, 20}};
  for (const auto& [entry, count] : counts) table[entry].count = count;
  // The flags are set directly, without the selection rules. Kept are Latin with 95 and Greek with
  // 70.
  table[0].selected = table[2].selected = 1;
  // The five largest left-out blocks are named without their ranges. Hebrew (30) and Unmapped (20)
  // remain, which gives the 2 more blocks with 50 values.
  EXPECT_EQ(SubsetChoiceLine(table, texts),
            "Select Subset to Import: kept ASCII,Latin1 (95), Greek (70); left out Arabic (250), Cyrillic (200), "
            "Latin Extended-A (100), Katakana (90), Hiragana (80) and 2 more blocks (50 values); choose others "
            "with vez-convert --select-block=NAME");

  // The counts add up to 935, more than a selection could take, but the line reports the flags as
  // it finds them.
  for (TSubsetBlock& block : table) block.selected = block.count != 0 ? 1 : 0;
  EXPECT_EQ(SubsetChoiceLine(table, texts).find("left out"), std::string::npos);
  for (TSubsetBlock& block : table) block.selected = 0;
  EXPECT_TRUE(SubsetNothingSelected(table));
  // Searching backwards from position 0 can match at the start alone, so this tests a prefix.
  EXPECT_EQ(SubsetChoiceLine(table, texts).rfind("Select Subset to Import: kept nothing; left out Arabic (250)", 0),
            0u);
}

}  // namespace
}  // namespace vez
