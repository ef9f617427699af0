// Reading the character map: the encoding records of the cmap table, the
// Macintosh glyph arrays (formats 0 and 6) and the format 4 subtables of
// the Windows Unicode and symbol encodings, into the glyphs' code lists and,
// for Macintosh subtables, the code space.
//
// Leniency: nothing outside the cmap table is read, and the table itself is
// left in file order.
// - An encoding record that does not lie wholly in the table is not read.
// - A subtable whose start (its format word) lies outside the table is not
//   read: a Macintosh record is then ignored, a Unicode or symbol one is of
//   no supported format (103).
// - A Macintosh glyph array is cut at the end of the table.
// - A format 4 subtable whose four segment arrays do not fit in the table
//   is an invalid mapping (107); a glyph index array entry outside the table
//   reads as glyph 0.
// - A map that lists far more codes than any real one (overlapping segments
//   in several subtables) stops adding them after kMaxMappedCodes, so such a
//   font cannot make the conversion run for ever.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "convert/char_map_code_list.h"
#include "convert/true_type_file.h"
#include "truetype/error_state.h"
#include "truetype/field_codes.h"
#include "truetype/table_records.h"

namespace vez {

namespace {

constexpr std::uint16_t kPlatformMacintosh = 1;
constexpr std::uint16_t kPlatformWindows = 3;
constexpr std::uint16_t kEncodingSymbol = 0;
constexpr std::uint16_t kEncodingUnicode = 1;
constexpr std::uint16_t kEncodingMacRoman = 0;
constexpr std::uint16_t kEncodingMacJapanese = 1;

constexpr std::uint16_t kFormatByteArray = 0;
constexpr std::uint16_t kFormatSegments = 4;
constexpr std::uint16_t kFormatTrimmed = 6;

constexpr std::size_t kCmapRecordsStart = 4;
constexpr std::size_t kMacGlyphArrayOffset = 6;  // after format, length, language
constexpr std::size_t kMacGlyphArrayLength = 256;
constexpr std::size_t kTrimmedFirstCode = 6;
constexpr std::size_t kTrimmedEntryCount = 8;
constexpr std::size_t kTrimmedGlyphs = 10;

constexpr std::size_t kSegCountX2Offset = 6;
constexpr std::size_t kEndCountOffset = 14;
constexpr std::size_t kReservedPadSize = 2;
constexpr std::uint16_t kLastCode = 0xFFFF;

// Four full Unicode subtables' worth of codes.
constexpr std::uint32_t kMaxMappedCodes = 4 * 65536;

// The big-endian word at `at`, or nothing when it is not wholly in bytes.
std::optional<std::uint16_t> WordAt(std::span<const std::uint8_t> bytes, std::size_t at) {
  if (at > bytes.size() || bytes.size() - at < 2) return std::nullopt;
  return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

std::uint16_t WordOrZero(std::span<const std::uint8_t> bytes, std::size_t at) {
  return WordAt(bytes, at).value_or(0);
}

}  // namespace

void TTrueTypeFile::AddCode(std::uint16_t glyph, std::uint16_t value) {
  TBlockNode* node = GlyphStore.FindOrAppend(static_cast<std::int16_t>(glyph));
  if (node == nullptr || node->info == nullptr) return;
  AppendCodeEntry(node->info->codes, value);
}

std::optional<std::uint16_t> TTrueTypeFile::CodeListEntry(const TBlockNode* node, int k) const {
  if (node == nullptr || node->info == nullptr) return std::nullopt;
  return vez::CodeListEntry(node->info->codes, k);
}

void TTrueTypeFile::ReadCharMap() {
  const int cmap = TablePresent(kTagCmap);
  if (cmap == 0) return;
  mapped_codes_ = 0;

  // The header and the encoding records in host order, converted in a copy:
  // a numTables that claims more records than there are would otherwise
  // turn the subtables behind the records around as well.
  const std::span<const std::uint8_t> table = TableData(cmap);
  const std::size_t claimed = kCmapRecordsStart + std::size_t{WordOrZero(table, 2)} * sizeof(TCmapEncodingRecord);
  std::vector<std::uint8_t> records(table.begin(), table.begin() + std::min(claimed, table.size()));
  SwapRecord(records, kCmapHeaderCodes, kFileToHost);
  const std::size_t count = records.size() < kCmapRecordsStart
                                ? 0
                                : (records.size() - kCmapRecordsStart) / sizeof(TCmapEncodingRecord);
  std::optional<std::uint32_t> symbolSubtable;
  for (std::size_t i = 0; i < count; ++i) {
    TCmapEncodingRecord record;
    std::memcpy(&record, records.data() + kCmapRecordsStart + i * sizeof record, sizeof record);
    const std::uint32_t s = record.offset;

    if (record.platformID == kPlatformMacintosh &&
        (record.encodingID == kEncodingMacRoman || record.encodingID == kEncodingMacJapanese)) {
      if (!WordAt(table, s)) continue;
      MacGlyphArray = s + kMacGlyphArrayOffset;
      HasMacCmap = true;
      if (!TranslateMacCopy) ReadMacGlyphArray(s);
    } else if (record.platformID == kPlatformWindows && record.encodingID == kEncodingSymbol) {
      symbolSubtable = s;
      HasSymbolCmap = true;
    } else if (record.platformID == kPlatformWindows && record.encodingID == kEncodingUnicode) {
      ReadFormat4(s);
      HasUnicodeCmap = true;  // even when the subtable was refused
    }
  }
  if (!HasUnicodeCmap && symbolSubtable) ReadFormat4(*symbolSubtable);
}

void TTrueTypeFile::ReadMacGlyphArray(std::uint32_t s) {
  const std::span<const std::uint8_t> table = TableData(TablePresent(kTagCmap));
  const std::uint16_t format = WordOrZero(table, s);
  if (format == kFormatByteArray) {
    const std::size_t start = std::size_t{s} + kMacGlyphArrayOffset;
    for (std::size_t x = 0; x < kMacGlyphArrayLength && start + x < table.size(); ++x) {
      GlyphByCode[x] = table[start + x];
    }
  } else if (format == kFormatTrimmed) {
    const std::uint16_t firstCode = WordOrZero(table, std::size_t{s} + kTrimmedFirstCode);
    const std::uint16_t entryCount = WordOrZero(table, std::size_t{s} + kTrimmedEntryCount);
    for (std::uint32_t k = 0; k < entryCount; ++k) {
      std::optional<std::uint16_t> g = WordAt(table, std::size_t{s} + kTrimmedGlyphs + 2 * k);
      if (!g) break;
      const std::uint32_t code = std::uint32_t{firstCode} + k;
      if (*g <= kMaxCode && code <= kMaxCode) GlyphByCode[code] = *g;
    }
  }
}

bool TTrueTypeFile::ReadFormat4(std::uint32_t s) {
  const std::span<const std::uint8_t> table = TableData(TablePresent(kTagCmap));
  const std::optional<std::uint16_t> format = WordAt(table, s);
  if (!format || *format != kFormatSegments) {
    SetError(kErrMappingData, "");
    return false;
  }
  const std::uint16_t segCountX2 = WordOrZero(table, std::size_t{s} + kSegCountX2Offset);
  if (segCountX2 % 2 != 0) return false;
  const std::size_t endCount = std::size_t{s} + kEndCountOffset;
  const std::size_t startCount = endCount + segCountX2 + kReservedPadSize;
  const std::size_t idDelta = startCount + segCountX2;
  const std::size_t idRangeOffset = idDelta + segCountX2;
  const std::size_t arraysEnd = idRangeOffset + segCountX2;
  if (segCountX2 == 0 || arraysEnd > table.size()) {
    SetError(kErrFontMapping, "");
    return false;
  }

  const std::size_t segCount = segCountX2 / 2;
  for (std::size_t i = 0; i + 1 < segCount; ++i) {
    const std::uint16_t start = WordOrZero(table, startCount + 2 * i);
    const std::uint16_t end = WordOrZero(table, endCount + 2 * i);
    const std::uint16_t delta = WordOrZero(table, idDelta + 2 * i);
    const std::size_t rangeAt = idRangeOffset + 2 * i;
    const std::uint16_t range = WordOrZero(table, rangeAt);
    for (std::uint32_t x = start; x <= end; ++x) {
      if (mapped_codes_ >= kMaxMappedCodes) break;
      std::uint16_t g;
      if (range == 0) {
        g = static_cast<std::uint16_t>(x + delta);
      } else {
        g = WordOrZero(table, rangeAt + range + 2 * (x - start));
        if (g != 0) g = static_cast<std::uint16_t>(g + delta);
      }
      AddCode(g, static_cast<std::uint16_t>(x));
      ++mapped_codes_;
    }
  }

  const std::uint16_t lastStart = WordOrZero(table, startCount + 2 * (segCount - 1));
  const std::uint16_t lastEnd = WordOrZero(table, endCount + 2 * (segCount - 1));
  if (lastStart == kLastCode && lastEnd == kLastCode) return true;
  SetError(kErrFontMapping, "");
  return false;
}

}  // namespace vez
