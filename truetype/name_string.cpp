// NameString: one naming-table entry as 8-bit Windows text.
//
// The name table stays in file order: a lookup reads the header and the
// name records value by value, in table order, as converting them to host
// order and back would give them (the strings lie behind the records, so no
// text is ever read from converted bytes). The first record that matches
// and gives a non-empty text wins; platform 0 (Unicode) records are never
// used. Records or strings that lie outside the table give no text.
#include <algorithm>
#include <cstring>

#include "hostlib/byte_order.h"
#include "hostlib/text_ops.h"
#include "truetype/truetype_reader.h"

namespace vez {

namespace {

constexpr WORD kPlatformMacintosh = 1;
constexpr WORD kPlatformISO = 2;
constexpr WORD kPlatformMicrosoft = 3;
constexpr WORD kMacRoman = 0;
constexpr WORD kMacEnglish = 0;
constexpr WORD kISOAscii = 0;
constexpr WORD kMicrosoftSymbol = 0;
constexpr WORD kMicrosoftUnicode = 1;

constexpr std::size_t kCountOffset = 2;
constexpr std::size_t kStringOffsetOffset = 4;

// An 8-bit string is a zero-terminated text: it ends at its first zero.
std::string CopyText(std::span<const std::uint8_t> bytes) {
  const auto* begin = reinterpret_cast<const char*>(bytes.data());
  return std::string(begin, strnlen(begin, bytes.size()));
}

// The text of one record in host order, or empty when it gives none.
std::string RecordText(const TNameRecord& record, std::span<const std::uint8_t> table,
                       std::size_t string_offset) {
  const std::size_t start = string_offset + record.offset;
  if (start > table.size() || record.length > table.size() - start) return {};
  const std::span<const std::uint8_t> bytes = table.subspan(start, record.length);
  if (record.platformID == kPlatformMacintosh) {
    if (record.encodingID != kMacRoman || record.languageID != kMacEnglish) return {};
    return CopyText(bytes);
  }
  if (record.platformID == kPlatformISO) {
    return record.encodingID == kISOAscii ? CopyText(bytes) : std::string();
  }
  if (record.platformID == kPlatformMicrosoft &&
      (record.encodingID == kMicrosoftUnicode || record.encodingID == kMicrosoftSymbol)) {
    return U2WIN(bytes.data(), bytes.size());
  }
  return {};
}

// Record i of the table in host order, read from the file-order bytes;
// absent when it does not lie wholly in the records' area.
std::optional<TNameRecord> RecordAt(std::span<const std::uint8_t> records, std::size_t i) {
  const std::size_t at = sizeof(TNameHeader) + i * sizeof(TNameRecord);
  if (at > records.size() || sizeof(TNameRecord) > records.size() - at) return std::nullopt;
  const std::uint8_t* p = records.data() + at;
  return TNameRecord{FVSWAPWORD(p), FVSWAPWORD(p + 2), FVSWAPWORD(p + 4),
                     FVSWAPWORD(p + 6), FVSWAPWORD(p + 8), FVSWAPWORD(p + 10)};
}

}  // namespace

std::optional<std::string> TTrueTypeReader::NameString(std::uint16_t nameID) {
  const int index = TablePresent(kTagName);
  if (index == 0) return std::nullopt;
  const std::span<const std::uint8_t> table = TableData(index);
  // The block behind a loaded table holds at least kMinTableBlock bytes, so
  // the count of a table cut short reads as 0.
  const std::uint8_t* head = TableRecord<std::uint8_t>(index);
  const std::size_t count = FVSWAPWORD(head + kCountOffset);
  if (count > kMaxNameRecords) return std::nullopt;

  // The records end where the strings begin: a count that claims more
  // records than fit before stringOffset ends at the strings.
  const std::size_t string_offset = FVSWAPWORD(head + kStringOffsetOffset);
  const std::span<const std::uint8_t> records =
      table.first(std::min(table.size(), std::max(string_offset, sizeof(TNameHeader))));
  for (std::size_t i = 0; i < count; ++i) {
    const std::optional<TNameRecord> record = RecordAt(records, i);
    if (!record) break;
    if (record->length > kMaxNameLength || record->nameID != nameID) continue;
    std::string text = RecordText(*record, table, string_offset);
    if (!text.empty()) return text;
  }
  return std::nullopt;
}

}  // namespace vez
