// TTrueTypeReader: the reading layer of the font object. It opens one
// TrueType file, reads and checks the offset table and the table directory,
// finds tables by tag and loads them into memory on demand, converting the
// records that the program reads as structures (field_codes.h).
//
// Leniency, decided here once:
// - Nothing is read outside the file: a table whose length runs past the end
//   of the file fails its load with code 2 before anything is allocated.
// - Nothing is read outside a loaded table: every block is allocated at
//   least kMinTableBlock bytes, zero-filled beyond the table, so a record
//   laid over a table shorter than itself reads its missing fields as 0;
//   conversions touch only the table's own bytes.
// - An entry with offset 0 or length 0 is never loaded and is not present.
// - Checksums and the sfnt version are not tested.
//
// The import's font object derives from this class (the glyph layer, then
// TTrueTypeFile); Open calls the virtual Clear so that a derived class
// prepares its own state, and Done releases everything.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "truetype/field_codes.h"
#include "truetype/file_object.h"
#include "truetype/glyph_locations.h"
#include "truetype/table_records.h"

namespace vez {

constexpr std::uint16_t kMaxTables = 50;              // a larger directory is refused (code 14)
constexpr std::uint32_t kMaxTableLength = 0xFFF0;     // 65520: longest table LoadTable takes
constexpr std::size_t kMinTableBlock = 128;           // least bytes allocated for a table
constexpr std::uint16_t kMaxNameRecords = 5000;       // NameString gives up above this count
constexpr std::uint16_t kMaxNameLength = 255;         // longer name strings are skipped

// The "LargeTables" setting: when on, LoadTable takes a table of any length
// (glyf included) instead of refusing those above kMaxTableLength. Off by
// default; the shell sets it at start-up from the settings file or the
// batch converter's command line.
void SetLargeTables(bool on);
bool LargeTablesAllowed();

class TTrueTypeReader : public TFileObject {
 public:
  TTrueTypeReader() = default;
  // Runs this class's Done if it has not run. A derived class that adds to
  // Done calls its own Done from its destructor, which ends in this one.
  ~TTrueTypeReader() override;

  // The constructor: opens the file at path and reads the
  // directory. The caller tests ErrorCode: 0 means the directory is in
  // memory and maxp, head and hhea exist.
  void Open(HWND owner, std::string_view path);

  // The destructor: frees every loaded table, the directory
  // and the glyph locations, closes the file and the progress window.
  // Running it again does nothing.
  virtual void Done();
  // Sets the directory, flags, path and glyph locations to absent, the file
  // to closed, ErrorCode and NumGlyphs to 0.
  virtual void Clear();

  // 1-based index of the first entry whose tag equals `tag` (four
  // characters, case-sensitive, stopping at a zero byte), or 0.
  int FindTable(std::string_view tag) const;
  // The entry's tag as a zero-terminated text in TagBuffer; nullptr when
  // the index is 0 or beyond the directory.
  const char* TagText(int index);
  bool IsTableLoaded(std::string_view tag) const;
  // The index when the table is loaded with bytes and a length; else 0.
  int TablePresent(std::string_view tag) const;

  // Loads a table's bytes unchanged (big-endian). Gives the index or 0;
  // a table above 65520 bytes sets code 23, except glyf, which is then
  // left in the file (unless LargeTables is on).
  int LoadTable(std::string_view tag);
  // Loads a table and converts the record at its start to host order for
  // good. Gives the index or 0; an absent table sets no error.
  int LoadTableSwapped(std::string_view tag, FieldCodes codes);

  // The text of the first naming-table entry for nameID that gives one,
  // in the 8-bit Windows character set; nothing when there is none. The
  // name table must have been loaded with LoadTable; it is in file order
  // again when this returns.
  std::optional<std::string> NameString(std::uint16_t nameID);

  // Access for the layers above. Indices are 1-based as FindTable gives
  // them; an index outside the directory gives an empty result.
  const TTableEntry* Entry(int index) const;
  std::uint16_t Flags(int index) const;
  void SetFlags(int index, std::uint16_t flags);
  // The loaded bytes of a table, exactly its length; empty when not loaded.
  std::span<std::uint8_t> TableData(int index);
  std::span<const std::uint8_t> TableData(int index) const;
  // A record laid over the start of a loaded table (nullptr when not
  // loaded). Fields the table is too short to hold read as 0.
  template <class Record>
  Record* TableRecord(int index) {
    static_assert(sizeof(Record) <= kMinTableBlock);
    std::span<std::uint8_t> data = TableData(index);
    return data.empty() ? nullptr : reinterpret_cast<Record*>(data.data());
  }
  // Converts the record at the start of a loaded table, within its bytes.
  bool ConvertTable(int index, FieldCodes codes, int direction);

  char TagBuffer[5] = {};
  TOffsetTable OffsetTable{};                 // host order; NumTables is its second field
  std::vector<std::uint16_t> TableFlags;      // per entry: tfLoaded, tfSwapped
  std::vector<TTableEntry> Directory;         // host order, file order of entries
  std::uint16_t NumGlyphs = 0;                // set from maxp by the conversion pass
  std::vector<TGlyphLocation> GlyphLocations; // built by the conversion pass

 protected:
  // Reads and checks the offset table, the directory and the required tables.
  void ReadDirectory();
  // Reads a found table's bytes into memory; the shared part of the loads.
  bool ReadTable(int index);

 private:
  // The loaded bytes of each entry, beside the directory (a 32-bit offset
  // field cannot hold an address here); empty until the table is loaded.
  struct TableBlock {
    std::unique_ptr<std::uint8_t[]> bytes;
    bool empty() const { return bytes == nullptr; }
    std::uint8_t* data() const { return bytes.get(); }
  };
  std::vector<TableBlock> table_blocks_;
  std::int64_t file_size_ = 0;
  bool done_ = false;
};

}  // namespace vez
