// Horizontal kerning pairs from the kern table (TrueType version 0 layout:
// version, nTables, then subtables each with version, length, coverage; a
// format 0 subtable holds nPairs, three search words and the pair records).
//
// Leniency: nothing is read past the kern table. A subtable whose header
// does not fit ends the walk; a subtable whose length field is shorter than
// its header also ends it (it would not advance). Pair records that the
// table does not hold are cut: the pairs are those the bytes back.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vez {

// One pair in host order: glyph indices and a value in font units until the
// writer replaces them by codes and host units.
struct TKernPair {
  std::uint16_t left = 0;
  std::uint16_t right = 0;
  std::int16_t value = 0;
};
static_assert(sizeof(TKernPair) == 6);

constexpr std::uint16_t kKernHorizontal = 0x0001;  // coverage bits
constexpr std::uint16_t kKernMinimum = 0x0002;
constexpr std::size_t kKernTableHeaderSize = 4;       // version, nTables
constexpr std::size_t kKernSubtableHeaderSize = 6;   // version, length, coverage
constexpr std::size_t kKernFormat0HeaderSize = 14;   // subtable header + nPairs and search words
constexpr std::size_t kKernPairRecordSize = 6;

// The pairs of the last subtable that is format 0, horizontal and not
// minimum values, in file order; empty when none qualifies.
std::vector<TKernPair> ReadKernPairs(std::span<const std::uint8_t> kern);

}  // namespace vez
