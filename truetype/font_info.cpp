/*
 * Reads a font's descriptive data from its tables and turns most of it into text for display.
 * OpenForInfo comes first: it opens the file and loads the tables into the reader, from which
 * ReadFontInfo and FullNameOf then take their values. ReadFontInfo looks at each table only if it
 * is present, so missing ones leave the defaults of TFontInfo. NameOfFile stands apart, with a
 * reader of its own and only the name table loaded.
 */
#include "truetype/font_info.h"

#include <cstdio>

#include "truetype/field_codes.h"
#include "truetype/table_records.h"

namespace vez {
namespace {

constexpr std::uint16_t kNameFullName = 4;
constexpr std::uint16_t kNameStyle = 2;
constexpr std::uint16_t kNamePostScript = 6;
constexpr std::uint16_t kNameVersion = 5;
constexpr std::uint8_t kPanoseMonospaced = 9;  // bProportion of a fixed-pitch font
constexpr int kPanoseProportion = 3;
constexpr std::uint16_t kSelectionItalic = 0x0001;
constexpr std::uint16_t kSelectionBold = 0x0020;
constexpr std::uint16_t kMacStyleBold = 0x0001;
constexpr std::uint16_t kMacStyleItalic = 0x0002;
constexpr std::uint16_t kPlatformWindows = 3;
constexpr std::uint16_t kEncodingUnicodeBmp = 1;
constexpr std::size_t kCmapHeaderSize = 4;
constexpr std::size_t kCmapRecordSize = 8;

// A missing name and an empty one look the same to the user: both become kBlankField.
std::string OrBlank(std::optional<std::string> text) {
  return text && !text->empty() ? std::move(*text) : std::string(kBlankField);
}

std::string Number(long value) { return std::to_string(value); }

// The caller makes sure that at + 1 lies within the bytes; nothing is checked here.
std::uint16_t BigEndian16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

// The cmap's encoding records, read in place within the table's bytes.
bool HasWindowsUnicodeRecord(std::span<const std::uint8_t> cmap) {
  if (cmap.size() < kCmapHeaderSize) return false;
  const std::size_t count = BigEndian16(cmap, 2);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = kCmapHeaderSize + i * kCmapRecordSize;
    // The first test keeps the subtraction from wrapping below zero. A count larger than the table
    // is cut short: 20 bytes hold records at 4 and 12, and the one at 20 ends the loop even if the
    // count says 5.
    if (at > cmap.size() || kCmapRecordSize > cmap.size() - at) break;
    if (BigEndian16(cmap, at) == kPlatformWindows && BigEndian16(cmap, at + 2) == kEncodingUnicodeBmp) return true;
  }
  return false;
}

void ReadOS2(const TOS2Record& os2, TFontInfo& info) {
  info.FixedPitch = os2.panose[kPanoseProportion] == kPanoseMonospaced;
  info.Italic = (os2.fsSelection & kSelectionItalic) != 0;
  info.Bold = (os2.fsSelection & kSelectionBold) != 0;
  info.Weight = Number(os2.usWeightClass);
  // The four bytes need not end in a zero, so the loop stops at the first zero or at the array's
  // end. If the first byte is zero, Vendor keeps its default.
  if (os2.achVendID[0] != 0) {
    std::string vendor;
    for (char c : os2.achVendID) {
      if (c == 0) break;
      vendor += c;
    }
    info.Vendor = vendor;
  }
  info.Panose = PanoseText(os2.panose);
  // Made unsigned before the shift so that a negative class is not sign-extended: 0x0805 gives 8
  // and 5, 0xFF01 gives 255 and 1.
  const auto familyClass = static_cast<std::uint16_t>(os2.sFamilyClass);
  info.FamilyClass = Number(familyClass >> 8);
  info.FamilySubclass = Number(familyClass & 0xFF);
}

}  // namespace

std::string PanoseText(const std::uint8_t (&panose)[10]) {
  std::string text;
  for (std::uint8_t byte : panose) {
    char group[8];
    // Each byte takes a blank and at least two places, so 2 and 11 give "  2 11". The longest
    // group, " 255", fits the buffer with its ending zero.
    std::snprintf(group, sizeof group, " %2u", static_cast<unsigned>(byte));
    text += group;
  }
  return text;
}

std::string ItalicAngleText(std::uint32_t italicAngle) {
  // The high 16 bits of the signed 16.16 value: -12.5 (0xFFF38000) is -13.
  const auto whole = static_cast<std::int16_t>(italicAngle >> 16);
  // The fraction is dropped, so the text ends in ".0" for every angle; -12.5 reads "-13.0".
  return Number(whole) + ".0";
}

bool OpenForInfo(TTrueTypeReader& reader, std::string_view path) {
  reader.Open(kNoHandle, path);
  if (reader.ErrorCode != 0) return false;
  // The name and head tables are required, so a result of 0 for either ends the opening.
  if (reader.LoadTable(kTagName) == 0) return false;
  if (reader.LoadTableSwapped(kTagHead, kHeadCodes) == 0) return false;
  // The results of these three loads are not tested; only an error code left in the reader makes
  // the opening fail. The cmap is loaded unswapped because HasWindowsUnicodeRecord reads it in
  // file order.
  reader.LoadTableSwapped(kTagOS2, kOS2Codes);
  reader.LoadTableSwapped(kTagPost, kPostHeaderCodes);
  reader.LoadTable(kTagCmap);
  return reader.ErrorCode == 0;
}

std::optional<std::string> FullNameOf(TTrueTypeReader& reader) { return reader.NameString(kNameFullName); }

TFontInfo ReadFontInfo(TTrueTypeReader& reader) {
  TFontInfo info;
  info.Style = OrBlank(reader.NameString(kNameStyle));
  info.PostScriptName = OrBlank(reader.NameString(kNamePostScript));
  info.Version = OrBlank(reader.NameString(kNameVersion));
  const int os2 = reader.TablePresent(kTagOS2);
  if (os2 != 0) ReadOS2(*reader.TableRecord<TOS2Record>(os2), info);
  if (const int head = reader.TablePresent(kTagHead); head != 0) {
    const THeadRecord& record = *reader.TableRecord<THeadRecord>(head);
    info.XMin = Number(record.xMin);
    info.YMin = Number(record.yMin);
    info.XMax = Number(record.xMax);
    info.YMax = Number(record.yMax);
    info.UnitsPerEm = Number(record.unitsPerEm);
    // The style bits of head count only when there is no OS/2 table; otherwise fsSelection alone
    // decides, which is why OS/2 is read first.
    if (os2 == 0) {
      info.Italic = info.Italic || (record.macStyle & kMacStyleItalic) != 0;
      info.Bold = info.Bold || (record.macStyle & kMacStyleBold) != 0;
    }
  }
  if (const int post = reader.TablePresent(kTagPost); post != 0)
    info.ItalicAngle = ItalicAngleText(reader.TableRecord<TPostHeader>(post)->italicAngle);
  if (const int cmap = reader.TablePresent(kTagCmap); cmap != 0)
    info.HasUnicodeMap = HasWindowsUnicodeRecord(reader.TableData(cmap));
  return info;
}

std::string NameOfFile(std::string_view path) {
  TTrueTypeReader reader;
  reader.Open(kNoHandle, path);
  std::optional<std::string> name;
  if (reader.ErrorCode == 0 && reader.LoadTable(kTagName) != 0) name = reader.NameString(kNameFullName);
  // Done runs after a failed opening too, and only once the name has been copied out of the
  // reader. A file that fails to open, has no name table or has an empty full name gives
  // kNotATrueTypeFont.
  reader.Done();
  return name && !name->empty() ? *name : std::string(kNotATrueTypeFont);
}

}  // namespace vez
