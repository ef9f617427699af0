// Field-code lists: how each record of table_records.h is converted between
// file order (big-endian) and host order by SWAPSTRUC, field by field (the
// codes are those of hostlib/byte_order.h: 3 USHORT, 4 SHORT,
// 5 ULONG, 7 Fixed, 8 FWORD, 9 UFWORD, 11 n bytes, 12 n t array, 13 PANOSE,
// 15 repeat marker, 14 n repeated record).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "platform/kernel/win_types.h"
#include "hostlib/byte_order.h"
#include "truetype/table_records.h"

namespace vez {

using FieldCodes = std::span<const WORD>;

inline constexpr WORD kOffsetTableCodes[] = {7, 3, 3, 3, 3};
inline constexpr WORD kTableEntryCodes[] = {11, 4, 5, 5, 5};
inline constexpr WORD kHeadCodes[] = {7, 7, 5, 5, 3, 3, 11, 8, 11, 8, 8, 8, 8, 8, 3, 3, 4, 4, 4};
inline constexpr WORD kHheaCodes[] = {7, 8, 8, 8, 9, 8, 8, 8, 4, 4, 4, 4, 4, 4, 4, 4, 3};
inline constexpr WORD kMaxpCodes[] = {7, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
inline constexpr WORD kOS2Codes[] = {3, 4, 3, 3, 4,                    // version to fsType
                                     4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,  // ySubscriptXSize to sFamilyClass
                                     13,                               // panose
                                     12, 4, 5,                         // ulCharRange
                                     11, 4,                            // achVendID
                                     3, 3, 3, 4, 4, 3, 4, 4};          // fsSelection to usWinDescent
inline constexpr WORD kPostHeaderCodes[] = {7, 7, 8, 8, 5, 5, 5, 5, 5};
inline constexpr WORD kCmapHeaderCodes[] = {3, 3, 15, 14, 3, 3, 3, 5};
inline constexpr WORD kNameHeaderCodes[] = {3, 3, 15, 3, 14, 6, 3, 3, 3, 3, 3, 3};
inline constexpr WORD kGlyphHeaderCodes[] = {4, 8, 8, 8, 8};

// The bytes that the fixed part of a code list covers, a repeated record
// counting as none: the size of the record's structure.
constexpr std::size_t FixedRecordSize(FieldCodes codes) {
  std::size_t size = 0;
  bool repeat_pending = false;
  for (std::size_t i = 0; i < codes.size();) {
    const WORD code = codes[i];
    const WORD arg1 = i + 1 < codes.size() ? codes[i + 1] : 0;
    const WORD arg2 = i + 2 < codes.size() ? codes[i + 2] : 0;
    if (code == fcBytes) {
      size += arg1;
      i += 2;
    } else if (code == fcArray) {
      size += arg1 * FieldSize(arg2);
      i += 3;
    } else if (code == fcRepeat) {
      repeat_pending = true;
      i += 1;
    } else if (code == fcRecord) {
      i += 2 + (repeat_pending ? arg1 : 0);
      repeat_pending = false;
    } else {
      size += FieldSize(code);
      i += 1;
    }
  }
  return size;
}

// Every list describes exactly the structure it converts, with the code
// count of the records' fields.
static_assert(FixedRecordSize(kOffsetTableCodes) == sizeof(TOffsetTable));
static_assert(FixedRecordSize(kTableEntryCodes) == sizeof(TTableEntry));
static_assert(FixedRecordSize(kHeadCodes) == sizeof(THeadRecord) && std::size(kHeadCodes) == 19);
static_assert(FixedRecordSize(kHheaCodes) == sizeof(THheaRecord) && std::size(kHheaCodes) == 17);
static_assert(FixedRecordSize(kMaxpCodes) == sizeof(TMaxpRecord) && std::size(kMaxpCodes) == 15);
static_assert(FixedRecordSize(kOS2Codes) == sizeof(TOS2Record) && std::size(kOS2Codes) == 30);
static_assert(FixedRecordSize(kPostHeaderCodes) == sizeof(TPostHeader) && std::size(kPostHeaderCodes) == 9);
static_assert(FixedRecordSize(kCmapHeaderCodes) == sizeof(TCmapHeader) && std::size(kCmapHeaderCodes) == 8);
static_assert(FixedRecordSize(kNameHeaderCodes) == sizeof(TNameHeader) && std::size(kNameHeaderCodes) == 12);
static_assert(FixedRecordSize(kGlyphHeaderCodes) == sizeof(TGlyphHeader));

// SWAPSTRUC over exactly these bytes: nothing outside them is touched.
inline bool SwapRecord(std::span<std::uint8_t> bytes, FieldCodes codes, int direction) {
  return SWAPSTRUC(bytes.data(), bytes.size(), codes.data(), static_cast<int>(codes.size()) - 1, direction);
}

// Where the number field that a record's bytes end inside begins, when the
// end of `length` bytes cuts one in two; `length` otherwise. Only the fixed
// fields before any repeat marker are looked at.
constexpr std::size_t CutNumberFieldStart(FieldCodes codes, std::size_t length) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < codes.size() && at < length;) {
    const WORD code = codes[i];
    const WORD arg1 = i + 1 < codes.size() ? codes[i + 1] : 0;
    const WORD arg2 = i + 2 < codes.size() ? codes[i + 2] : 0;
    if (code == fcRepeat || code == fcRecord) return length;
    if (code == fcBytes) {
      at += arg1;
      i += 2;
      continue;
    }
    const WORD field = code == fcArray ? arg2 : code;
    const std::size_t count = code == fcArray ? arg1 : 1;
    const std::size_t size = FieldSize(field);
    if (size == 0) return length;
    for (std::size_t n = 0; n < count && at < length; ++n, at += size) {
      if (field != fcPanose && length - at < size) return at;
    }
    i += code == fcArray ? 3 : 1;
  }
  return length;
}

// A fixed record converted to host order for good. A table shorter than
// its record reads its missing fields as 0 (the bytes behind a loaded table
// are zero); a number field that the table's end cuts in two reads as 0 as
// well, rather than as half a big-endian number.
inline void SwapRecordToHost(std::span<std::uint8_t> bytes, FieldCodes codes) {
  SwapRecord(bytes, codes, kFileToHost);
  const std::size_t cut = CutNumberFieldStart(codes, bytes.size());
  for (std::size_t i = cut; i < bytes.size(); ++i) bytes[i] = 0;
}

}  // namespace vez
