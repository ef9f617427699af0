/*
 * Opens a font file, reads its table directory into memory and then brings in single tables on
 * request. Directory, TableFlags and table_blocks_ run in parallel, one element per entry, and are
 * sized together once the table count is known. Callers hold 1-based indices, so 0 can mean
 * absent, while the arrays are reached with index - 1. A load goes from tag to index to ReadTable,
 * and tfLoaded is set only when the bytes have arrived. Failures found here go to SetError, and
 * the caller sees 0 or false.
 */
#include "truetype/truetype_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "hostlib/text_ops.h"
#include "truetype/error_state.h"
#include "truetype/status_link.h"

namespace vez {

namespace {

bool large_tables = false;

// Tables that every font must have, reported in this order when missing.
constexpr std::array<const char*, 3> kRequiredTables = {kTagMaxp, kTagHead, kTagHhea};

std::span<std::uint8_t> BytesOf(void* record, std::size_t size) {
  return {static_cast<std::uint8_t*>(record), size};
}

}  // namespace

void SetLargeTables(bool on) { large_tables = on; }
bool LargeTablesAllowed() { return large_tables; }

TTrueTypeReader::~TTrueTypeReader() { TTrueTypeReader::Done(); }

void TTrueTypeReader::Open(HWND owner, std::string_view path) {
  Init(owner);
  done_ = false;
  // Comes before the path is stored, because Clear empties FilePath.
  Clear();
  FilePath.assign(path);
  Input.Open(FilePath.c_str(), StreamMode::ReadShared, kInputBufferSize);
  if (Input.Status != stOk) {
    SetError(kErrOpenFile, "");
    return;
  }
  FileOpen = true;
  // A stream that cannot tell its size has failed; the first read says so.
  file_size_ = Input.GetSize();
  ReadDirectory();
}

void TTrueTypeReader::ReadDirectory() {
  if (!ReadBytes(&OffsetTable, sizeof OffsetTable)) return;
  SwapRecord(BytesOf(&OffsetTable, sizeof OffsetTable), kOffsetTableCodes, kFileToHost);
  const std::uint16_t count = OffsetTable.NumTables;
  if (count == 0 || count > kMaxTables) {
    SetError(kErrBadHeader, "");
    return;
  }
  Directory.assign(count, TTableEntry{});
  TableFlags.assign(count, 0);
  table_blocks_.clear();
  // TableBlock holds a unique_ptr and cannot be copied, so the list is emptied and resized rather
  // than assigned like the other two.
  table_blocks_.resize(count);
  // The entries follow the offset table directly; no seeking.
  for (TTableEntry& entry : Directory) {
    if (!ReadBytes(&entry, sizeof entry)) return;
    SwapRecord(BytesOf(&entry, sizeof entry), kTableEntryCodes, kFileToHost);
  }
  for (const char* tag : kRequiredTables) {
    if (FindTable(tag) == 0) {
      SetError(kErrMissingTable, tag);
      return;
    }
  }
}

void TTrueTypeReader::Done() {
  if (done_) return;
  done_ = true;
  table_blocks_.clear();
  TableFlags.clear();
  Directory.clear();
  if (FileOpen) {
    Input.Close();
    FileOpen = false;
  }
  FilePath.clear();
  // The import's progress window goes with its font object.
  CloseStatusWindow();
  GlyphLocations.clear();
}

void TTrueTypeReader::Clear() {
  Directory.clear();
  TableFlags.clear();
  table_blocks_.clear();
  FilePath.clear();
  GlyphLocations.clear();
  FileOpen = false;
  ErrorCode = kErrNone;
  NumGlyphs = 0;
}

int TTrueTypeReader::FindTable(std::string_view tag) const {
  for (std::size_t i = 0; i < Directory.size(); ++i) {
    const char* entry_tag = Directory[i].tag;
    bool equal = true;
    // A tag shorter than four characters is ended with a zero byte, so "cvt" does not match an
    // entry stored as "cvt" plus a space. Characters after the fourth are ignored, and of
    // duplicate tags the first entry wins.
    for (std::size_t k = 0; k < 4; ++k) {
      const char wanted = k < tag.size() ? tag[k] : '\0';
      if (entry_tag[k] != wanted) {
        equal = false;
        break;
      }
      if (wanted == '\0') break;
    }
    if (equal) return static_cast<int>(i + 1);
  }
  return 0;
}

// The text lives in TagBuffer and the next call overwrites it; the fifth byte stays zero and ends
// the text.
const char* TTrueTypeReader::TagText(int index) {
  std::memset(TagBuffer, 0, sizeof TagBuffer);
  const TTableEntry* entry = Entry(index);
  if (entry == nullptr) return nullptr;
  std::memcpy(TagBuffer, entry->tag, 4);
  return TagBuffer;
}

bool TTrueTypeReader::IsTableLoaded(std::string_view tag) const {
  const int index = FindTable(tag);
  return index != 0 && (Flags(index) & tfLoaded) != 0;
}

int TTrueTypeReader::TablePresent(std::string_view tag) const {
  if (!IsTableLoaded(tag)) return 0;
  const int index = FindTable(tag);
  return !TableData(index).empty() ? index : 0;
}

int TTrueTypeReader::LoadTable(std::string_view tag) {
  const int index = FindTable(tag);
  if (index == 0) return 0;
  const TTableEntry& entry = Directory[index - 1];
  if (entry.offset == 0 || entry.length == 0) return 0;
  // 65520 bytes still pass, 65521 do not. For glyf the refusal is silent, so a result of 0 there
  // need not come with an ErrorCode.
  if (entry.length > kMaxTableLength && !large_tables) {
    // The glyph code reads the glyphs of a long glyf table from the file.
    if (tag == kTagGlyf) return 0;
    SetError(kErrTableTooBig, std::string(TagText(index)) + " " + LHEX(entry.length));
    return 0;
  }
  if (Flags(index) & tfLoaded) return index;
  if (!ReadTable(index)) return 0;
  TableFlags[index - 1] |= tfLoaded;
  return index;
}

int TTrueTypeReader::LoadTableSwapped(std::string_view tag, FieldCodes codes) {
  const int index = FindTable(tag);
  if (index == 0) return 0;
  const TTableEntry& entry = Directory[index - 1];
  if (entry.offset == 0 || entry.length == 0) return 0;
  // Returning here also keeps a second call from converting the record again, which would put it
  // back into file order.
  if (Flags(index) & tfLoaded) return index;
  if (!ReadTable(index)) return 0;
  TableFlags[index - 1] |= tfLoaded;
  SwapRecordToHost(TableData(index), codes);
  TableFlags[index - 1] |= tfSwapped;
  return index;
}

bool TTrueTypeReader::ReadTable(int index) {
  const TTableEntry& entry = Directory[index - 1];
  // The sum is made in 64 bits: offset 0xFFFFFFF0 with length 0x20 would wrap to 0x10 in 32 bits
  // and pass the test.
  if (std::int64_t{entry.offset} + entry.length > file_size_) {
    SetError(kErrReadFile, "");
    return false;
  }
  if (!SeekTo(entry.offset)) return false;
  // Only the bytes beyond the table need clearing: the read fills the rest.
  const std::size_t size = std::max<std::size_t>(entry.length, kMinTableBlock);
  TableBlock block{std::unique_ptr<std::uint8_t[]>(new std::uint8_t[size])};
  std::memset(block.data() + entry.length, 0, size - entry.length);
  if (!ReadBytes(block.data(), entry.length)) return false;
  // Stored only after a full read; on failure the block is freed and the entry keeps what it had.
  table_blocks_[index - 1] = std::move(block);
  return true;
}

const TTableEntry* TTrueTypeReader::Entry(int index) const {
  if (index < 1 || static_cast<std::size_t>(index) > Directory.size()) return nullptr;
  return &Directory[index - 1];
}

std::uint16_t TTrueTypeReader::Flags(int index) const {
  return Entry(index) != nullptr ? TableFlags[index - 1] : 0;
}

void TTrueTypeReader::SetFlags(int index, std::uint16_t flags) {
  if (Entry(index) != nullptr) TableFlags[index - 1] = flags;
}

std::span<std::uint8_t> TTrueTypeReader::TableData(int index) {
  if (Entry(index) == nullptr || table_blocks_[index - 1].empty()) return {};
  // The span has the table's own length, not the block's, so the zero padding stays outside it.
  return {table_blocks_[index - 1].data(), Directory[index - 1].length};
}

std::span<const std::uint8_t> TTrueTypeReader::TableData(int index) const {
  if (Entry(index) == nullptr || table_blocks_[index - 1].empty()) return {};
  return {table_blocks_[index - 1].data(), Directory[index - 1].length};
}

bool TTrueTypeReader::ConvertTable(int index, FieldCodes codes, int direction) {
  std::span<std::uint8_t> data = TableData(index);
  // Leaves TableFlags alone, so tfSwapped does not follow a conversion made through here.
  return !data.empty() && SwapRecord(data, codes, direction);
}

}  // namespace vez
