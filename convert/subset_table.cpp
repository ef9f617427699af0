#include "convert/subset_table.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "convert/char_map_code_list.h"
#include "hostlib/host_tables.h"
#include "hostlib/library_module.h"

namespace vez {

namespace {

struct FixedBlock {
  int entry;
  std::uint16_t first;
  std::uint16_t last;
  const char* label;
};

constexpr FixedBlock kFixedBlocks[] = {
    {kLatinBlock, 0x0000, 0x00FF, "ASCII,Latin1"},
    {kUserZoneBlock, 0xF000, 0xFFFF, "User Zone"},
    {kUnknownBlock, 0x0000, 0xEFFF, "Unknown"},
    {kUnmappedBlock, 0x0000, 0x0000, "Unmapped"},
};

// A block text starts "XXXX?YYYY": the first and last value, four
// hexadecimal digits each, around any one separator character.
constexpr std::size_t kRangeTextLength = 9;
constexpr std::size_t kLastValueStart = 5;
constexpr std::size_t kMaxBlockText = 255;  // what a string load takes

std::optional<std::uint16_t> ParseHex4(std::string_view digits) {
  std::uint16_t value = 0;
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else {
      return std::nullopt;
    }
    value = static_cast<std::uint16_t>((value << 4) | d);
  }
  return value;
}

void CountOne(TSubsetBlock& block) {
  // Several Unicode subtables may list the same values again; a count that
  // wrapped around would make a huge block look small.
  if (block.count < 0xFFFF) ++block.count;
}

}  // namespace

std::optional<std::string> LibraryBlockText(std::uint16_t id) {
  // The library's block strings are its table of Unicode blocks, entry by
  // entry, as its module registers them: read from the table, a batch
  // conversion need not set up the library's dialogs to get them.
  const auto blocks = GetHostTables().unicodeBlocks;
  const std::size_t strings = std::min<std::size_t>(blocks.size(), kBlockStringCount);
  if (id < kFirstBlockString || std::size_t{id} - kFirstBlockString >= strings) return std::nullopt;
  std::string text(blocks[id - kFirstBlockString]);
  if (text.size() > kMaxBlockText) text.resize(kMaxBlockText);
  return text;
}

void BuildSubsetTable(TSubsetTable& table, const BlockTextLoader& load) {
  table.fill(TSubsetBlock{});
  for (int entry = kFirstLibraryBlock; entry < kFirstLibraryBlock + kLibraryBlocks; ++entry) {
    std::optional<std::string> text = load(static_cast<std::uint16_t>(kFirstBlockString + entry - 1));
    if (!text) continue;  // a missing text leaves its entry empty
    std::string_view view = *text;
    if (view.size() < kRangeTextLength) break;
    std::optional<std::uint16_t> first = ParseHex4(view.substr(0, kCodeEntryDigits));
    std::optional<std::uint16_t> last = ParseHex4(view.substr(kLastValueStart, kCodeEntryDigits));
    if (!first || !last) break;  // a malformed text ends the reading
    table[entry].first = *first;
    table[entry].last = *last;
  }
  for (const FixedBlock& fixed : kFixedBlocks) {
    table[fixed.entry] = TSubsetBlock{fixed.first, fixed.last, 0, 0};
  }
}

int SubsetBlockOf(const TSubsetTable& table, std::uint16_t v, int lastEntry) {
  int end = std::min(lastEntry, kSubsetEntries - 1);
  for (int entry = 0; entry <= end; ++entry) {
    if (table[entry].first <= v && v <= table[entry].last) return entry;
  }
  return -1;
}

void TSubsetBlockIndex::Build(const TSubsetTable& table) {
  static_assert(kSubsetEntries < kNone);
  entry_of_value_.assign(std::size_t{1} << 16, kNone);
  // From the last entry to the first, so that the first that holds a value
  // is the one left standing.
  for (int entry = kSubsetEntries - 1; entry >= 0; --entry) {
    const TSubsetBlock& block = table[entry];
    if (block.first > block.last) continue;
    std::fill(entry_of_value_.begin() + block.first, entry_of_value_.begin() + block.last + 1,
              static_cast<std::uint8_t>(entry));
  }
}

void CountSubsetValues(TSubsetTable& table, const TGlyphStore& store, std::uint16_t numGlyphs) {
  TSubsetBlockIndex index;
  index.Build(table);
  CountSubsetValues(table, index, store, numGlyphs);
}

void CountSubsetValues(TSubsetTable& table, const TSubsetBlockIndex& index, const TGlyphStore& store,
                       std::uint16_t numGlyphs) {
  std::vector<bool> hasNode(numGlyphs, false);
  for (const TBlockNode* node = store.head; node != nullptr; node = node->next) {
    const auto g = static_cast<std::uint16_t>(node->key);
    if (g < numGlyphs) hasNode[g] = true;
    const std::optional<std::string>* codes = node->info ? &node->info->codes : nullptr;
    if (node->key == 0 || codes == nullptr || !codes->has_value()) {
      CountOne(table[kUnmappedBlock]);
      continue;
    }
    CodeListCursor cursor(**codes);
    while (!cursor.AtEnd()) {
      std::uint16_t value = cursor.Next();
      if (value == 0) break;  // the end of the list
      int block = index.Of(value);
      if (block >= 0) CountOne(table[block]);
    }
  }
  for (bool counted : hasNode) {
    if (!counted) CountOne(table[kUnmappedBlock]);
  }
}

std::optional<std::string> SubsetBlockLabel(int entry, const BlockTextLoader& load) {
  for (const FixedBlock& fixed : kFixedBlocks) {
    if (fixed.entry == entry) return std::string(fixed.label);
  }
  if (entry < kFirstLibraryBlock || entry >= kFirstLibraryBlock + kLibraryBlocks) return std::nullopt;
  return load(static_cast<std::uint16_t>(kFirstBlockString + entry - 1));
}

bool SubsetBlockListed(const TSubsetTable& table, int entry, const BlockTextLoader& load) {
  if (entry < 0 || entry >= kSubsetEntries || table[entry].count == 0) return false;
  return SubsetBlockLabel(entry, load).has_value();
}

int SubsetEntryOfPosition(const TSubsetTable& table, int p) {
  if (p < 0) return -1;
  int seen = 0;
  for (int entry = 0; entry < kSubsetEntries; ++entry) {
    if (table[entry].count == 0) continue;
    if (seen == p) return entry;
    ++seen;
  }
  return -1;
}

}  // namespace vez
