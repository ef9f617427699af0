// The Unicode block table of the subset selection: which blocks a font's
// values fall into, how many values each holds, and which the user chose.
//
// Entry 0 is Basic Latin with Latin-1, entries 1 to 48 come from the host
// library's block texts ("XXXX-YYYY Name"), 49 to 51 catch the rest: the
// private-use zone, everything else below it, and glyphs without a value.
// The block of a value is the first entry, in table order, whose range holds
// it, so entry 0 wins over any library block that overlaps it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hostlib/library_module.h"
#include "truetype/glyph_store.h"

namespace vez {

#pragma pack(push, 1)
struct TSubsetBlock {
  std::uint16_t first = 0;   // first Unicode value of the block
  std::uint16_t last = 0;    // last value
  std::uint16_t count = 0;   // values of the font in the block (glyphs, for "Unmapped")
  std::uint8_t selected = 0; // 0 or 1
};
#pragma pack(pop)
static_assert(sizeof(TSubsetBlock) == 7);

constexpr int kSubsetEntries = 52;
constexpr int kLatinBlock = 0;
constexpr int kFirstLibraryBlock = 1;
constexpr int kLibraryBlocks = kBlockStringCount;  // strings kFirstBlockString and on
constexpr int kUserZoneBlock = 49;
constexpr int kUnknownBlock = 50;
constexpr int kUnmappedBlock = 51;  // range 0 to 0: never matched by a value

using TSubsetTable = std::array<TSubsetBlock, kSubsetEntries>;
static_assert(sizeof(TSubsetTable) == 364);

// The text of one library string entry, absent when the library has none.
using BlockTextLoader = std::function<std::optional<std::string>(std::uint16_t id)>;

// The host library's block text of entry 1 to 48 (string 21100 + entry - 1).
std::optional<std::string> LibraryBlockText(std::uint16_t id);

// A zero-filled table with entries 1 to 48 read from the block texts
// (a missing text leaves its entry empty, a malformed one also ends the
// reading) and the fixed entries 0, 49, 50, 51.
void BuildSubsetTable(TSubsetTable& table, const BlockTextLoader& load = LibraryBlockText);

// The first entry from 0 to lastEntry whose range holds v, or -1.
int SubsetBlockOf(const TSubsetTable& table, std::uint16_t v, int lastEntry = kUnknownBlock);

// SubsetBlockOf for every value at once, for a table whose ranges no longer
// change (they are fixed when the table is built; only counts and choices
// change later): a font asks for the block of each of its values several
// times over, tens of thousands of them.
class TSubsetBlockIndex {
 public:
  // Empty: Of answers nothing until Build.
  TSubsetBlockIndex() = default;
  void Build(const TSubsetTable& table);
  void Clear() { entry_of_value_.clear(); }
  bool Built() const { return !entry_of_value_.empty(); }
  // What SubsetBlockOf (table, v, lastEntry) gives for the table it was
  // built from.
  int Of(std::uint16_t v, int lastEntry = kUnknownBlock) const {
    const int entry = entry_of_value_[v] == kNone ? -1 : entry_of_value_[v];
    return entry <= lastEntry ? entry : -1;
  }

 private:
  static constexpr std::uint8_t kNone = 0xFF;
  std::vector<std::uint8_t> entry_of_value_;  // by value: the first entry that holds it
};

// Counts every glyph of the store: each value of a mapped glyph in its block,
// key 0 and each glyph without a code list in "Unmapped". Glyph indices
// below numGlyphs that have no node yet (a post table without names creates
// none before the outlines are read) are unmapped glyphs too.
void CountSubsetValues(TSubsetTable& table, const TGlyphStore& store, std::uint16_t numGlyphs = 0);
// The same, with the blocks taken from an index built from this table.
void CountSubsetValues(TSubsetTable& table, const TSubsetBlockIndex& index, const TGlyphStore& store,
                       std::uint16_t numGlyphs);

// What the list shows for an entry: the fixed name, or the library's text
// (absent when it cannot be loaded).
std::optional<std::string> SubsetBlockLabel(int entry, const BlockTextLoader& load = LibraryBlockText);

// True when the dialog's list shows the entry: its count is not 0 and, for a
// library block, its text loads.
bool SubsetBlockListed(const TSubsetTable& table, int entry,
                       const BlockTextLoader& load = LibraryBlockText);

// The entry of list position p: the entry e with a non-zero count for which
// exactly p earlier entries have a non-zero count; -1 when there is none.
int SubsetEntryOfPosition(const TSubsetTable& table, int p);

}  // namespace vez
