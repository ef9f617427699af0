// A tiny TrueType builder for test fixtures: tables are added by tag with
// their raw bytes (see ttf_tables.h for helpers that make the common ones),
// and Build() lays out the offset table, the table directory and the table
// data the way a font file does. Each directory entry can be given a false
// offset or length, and the table count can be overridden, so a fixture can
// show exactly the fault it is about.
//
//   Bytes font = FontBuilder()
//                    .Add("maxp", MaxpTable({.numGlyphs = 1}))
//                    .Add("head", HeadTable({}))
//                    .Build();
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/be_writer.h"

namespace vez::test {

// Replaces what the directory entry says about a table; the table's bytes
// are still written to the file.
struct EntryOverride {
  std::optional<std::uint32_t> offset{};
  std::optional<std::uint32_t> length{};
  std::optional<std::uint32_t> checkSum{};
};

class FontBuilder {
 public:
  struct Table {
    std::string tag;
    Bytes bytes{};
    EntryOverride entry;
  };

  // Appends a directory entry; entries keep the order of the calls and the
  // same tag may appear more than once.
  FontBuilder& Add(std::string_view tag, Bytes bytes, EntryOverride entry = {});
  // Replaces the bytes of the first table with this tag (adds it if absent).
  FontBuilder& Replace(std::string_view tag, Bytes bytes);
  // Removes every table with this tag.
  FontBuilder& Remove(std::string_view tag);
  // The table count written into the offset table instead of the real one.
  FontBuilder& NumTables(std::uint16_t count);
  FontBuilder& SfntVersion(std::uint32_t version);

  bool Has(std::string_view tag) const;
  const std::vector<Table>& tables() const { return tables_; }

  // The whole file: offset table, directory, then the tables in directory
  // order, each starting on a 4-byte boundary.
  Bytes Build() const;

 private:
  std::vector<Table> tables_{};
  std::optional<std::uint16_t> num_tables_{};
  std::uint32_t sfnt_version_ = 0x00010000;
};

// TrueType table checksum: the sum of the big-endian 32-bit words of the
// table, padded with zeros to a multiple of 4.
std::uint32_t TableChecksum(const Bytes& bytes);

}  // namespace vez::test
