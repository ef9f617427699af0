/*
 * Collects tables in tables_ and serialises them into one font image. Build works in two steps: it
 * first computes where each table's data will land, then writes header, directory and data in the
 * same order. Overrides from EntryOverride and NumTables change what is written about the tables,
 * never where their bytes go.
 */
#include "tests/support/font_builder.h"

#include <algorithm>

namespace vez::test {

namespace {
constexpr std::size_t kOffsetTableSize = 12;
constexpr std::size_t kEntrySize = 16;

// searchRange, entrySelector and rangeShift of the offset table.
struct SearchFields {
  std::uint16_t searchRange = 0;
  std::uint16_t entrySelector = 0;
  std::uint16_t rangeShift = 0;
};

// Finds the largest power of two not above count. For 10 tables power is 8, giving entrySelector
// 3, searchRange 128 and rangeShift 160 - 128 = 32.
SearchFields SearchFieldsFor(std::uint16_t count) {
  SearchFields s;
  std::uint32_t power = 1;
  while (power * 2 <= count) {
    power *= 2;
    ++s.entrySelector;
  }
  s.searchRange = static_cast<std::uint16_t>(power * 16);
  s.rangeShift = static_cast<std::uint16_t>(count * 16 > s.searchRange ? count * 16 - s.searchRange : 0);
  return s;
}
}  // namespace

FontBuilder& FontBuilder::Add(std::string_view tag, Bytes bytes, EntryOverride entry) {
  tables_.push_back(Table{std::string(tag), std::move(bytes), entry});
  return *this;
}

// A replaced table keeps its place in the directory and its EntryOverride.
FontBuilder& FontBuilder::Replace(std::string_view tag, Bytes bytes) {
  for (Table& t : tables_) {
    if (t.tag == tag) {
      t.bytes = std::move(bytes);
      return *this;
    }
  }
  return Add(tag, std::move(bytes));
}

FontBuilder& FontBuilder::Remove(std::string_view tag) {
  std::erase_if(tables_, [&](const Table& t) { return t.tag == tag; });
  return *this;
}

FontBuilder& FontBuilder::NumTables(std::uint16_t count) {
  num_tables_ = count;
  return *this;
}

FontBuilder& FontBuilder::SfntVersion(std::uint32_t version) {
  sfnt_version_ = version;
  return *this;
}

bool FontBuilder::Has(std::string_view tag) const {
  return std::any_of(tables_.begin(), tables_.end(), [&](const Table& t) { return t.tag == tag; });
}

Bytes FontBuilder::Build() const {
  const auto count = static_cast<std::uint16_t>(tables_.size());
  // Uses the real table count even when num_tables_ overrides the written one.
  const SearchFields search = SearchFieldsFor(count);
  BeWriter w;
  w.Fixed(sfnt_version_);             // sfntVersion
  w.U16(num_tables_.value_or(count));  // numTables
  w.U16(search.searchRange);          // searchRange
  w.U16(search.entrySelector);        // entrySelector
  w.U16(search.rangeShift);           // rangeShift

  std::size_t data_offset = kOffsetTableSize + kEntrySize * tables_.size();
  std::vector<std::size_t> offsets;
  for (const Table& t : tables_) {
    offsets.push_back(data_offset);
    // Rounds up to 4 to match Align below: with tables of 5 and 8 bytes the data starts at 12 + 32
    // = 44 and the second table at 52.
    data_offset += (t.bytes.size() + 3) / 4 * 4;
  }
  for (std::size_t i = 0; i < tables_.size(); ++i) {
    const Table& t = tables_[i];
    w.Tag(t.tag);                                                              // tag
    w.U32(t.entry.checkSum.value_or(TableChecksum(t.bytes)));                  // checkSum
    w.U32(t.entry.offset.value_or(static_cast<std::uint32_t>(offsets[i])));    // offset
    w.U32(t.entry.length.value_or(static_cast<std::uint32_t>(t.bytes.size())));  // length
  }
  for (const Table& t : tables_) {
    w.Append(t.bytes);
    w.Align(4);
  }
  return w.Take();
}

std::uint32_t TableChecksum(const Bytes& bytes) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    std::uint32_t word = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      // Bytes past the end count as zero: 00 00 00 01 02 sums 0x00000001 and 0x02000000 to
      // 0x02000001.
      word = (word << 8) | (i + k < bytes.size() ? bytes[i + k] : 0);
    }
    sum += word;
  }
  return sum;
}

}  // namespace vez::test
