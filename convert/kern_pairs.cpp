/*
 * Turns the bytes of the kern table into pairs in host order. LoadKernPairs passes the table to
 * ReadKernPairs, which steps from subtable to subtable by their length fields and has
 * ReadPairRecords copy the records of one that qualifies.
 */
#include "convert/kern_pairs.h"

#include "convert/true_type_file.h"
#include "truetype/table_records.h"

namespace vez {
namespace {

std::uint16_t Word(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

// The pair records of the format 0 subtable at h that lie within the table.
std::vector<TKernPair> ReadPairRecords(std::span<const std::uint8_t> kern, std::size_t h) {
  std::vector<TKernPair> pairs;
  // The caller has checked that h lies within the table, so this subtraction cannot wrap around.
  if (kern.size() - h < kKernFormat0HeaderSize) return pairs;
  const std::size_t declared = Word(kern, h + 6);
  const std::size_t available = (kern.size() - h - kKernFormat0HeaderSize) / kKernPairRecordSize;
  // With nPairs 5 and 20 bytes after the header, 20 / 6 leaves 3 records to read.
  const std::size_t count = declared < available ? declared : available;
  pairs.resize(count);
  std::size_t at = h + kKernFormat0HeaderSize;
  for (TKernPair& pair : pairs) {
    pair.left = Word(kern, at);
    pair.right = Word(kern, at + 2);
    pair.value = static_cast<std::int16_t>(Word(kern, at + 4));
    at += kKernPairRecordSize;
  }
  return pairs;
}

}  // namespace

std::vector<TKernPair> ReadKernPairs(std::span<const std::uint8_t> kern) {
  std::vector<TKernPair> pairs;
  if (kern.size() < kKernTableHeaderSize) return pairs;
  const std::uint16_t n = Word(kern, 2);
  std::size_t h = kKernTableHeaderSize;
  for (std::uint16_t i = 0; i < n; ++i) {
    // A length field can carry h past the end, so h is compared before it is subtracted.
    if (h > kern.size() || kern.size() - h < kKernSubtableHeaderSize) break;
    const std::uint16_t length = Word(kern, h + 2);
    const std::uint16_t coverage = Word(kern, h + 4);
    const bool format0 = (coverage >> 8) == 0;
    if (format0 && (coverage & kKernHorizontal) != 0 && (coverage & kKernMinimum) == 0) {
      // This replaces the pairs of an earlier subtable, even when the new list is empty.
      pairs = ReadPairRecords(kern, h);
    }
    // A length shorter than the header would visit the same bytes again.
    if (length < kKernSubtableHeaderSize) break;
    h += length;
  }
  return pairs;
}

void TTrueTypeFile::LoadKernPairs() {
  KernPairs = ReadKernPairs(TableData(TablePresent(kTagKern)));
  // The cast loses nothing: the pairs come from one subtable, whose nPairs is a 16-bit word.
  KernPairCount = static_cast<std::uint16_t>(KernPairs.size());
}

}  // namespace vez
