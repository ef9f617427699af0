/*
 * Turns the tables of a loaded font into tagged records on a TTagStream: names, bounding box,
 * underline and slant, classification, ascent and descent, and an encoding list. Small helpers fix
 * the byte order and pick the values, and the Write functions fetch a table, convert its fields
 * and emit them. A missing table means its records are left out, not written as zeros. The box,
 * underline and ascent fields are scaled in place, so each of those writers should run once per
 * loaded font, and later readers of these fields see host units.
 */
#include "convert/font_records.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>

#include "nativefile/native_records.h"

namespace vez {

namespace {

// The naming-table entries of records 1027 to 1046, in file order.
struct NameRecordSource {
  std::uint16_t tag;
  std::uint16_t nameID;
};
// Name ID 1 is listed twice, so the family name goes out under two tags. Reordering the entries
// reorders the records in the file.
constexpr std::array<NameRecordSource, 7> kNameRecords{{
    {kTagFamilyName, 1},
    {kTagFullName, 4},
    {kTagPostScriptName, 6},
    {kTagFamilyNameAgain, 1},
    {kTagSubfamilyName, 2},
    {kTagLegalNotice, 0},
    {kTagVersionString, 5},
}};

constexpr char kEncodingPrefix[] = "KRV";
constexpr char kSpaceName[] = "space";
// Three letters of prefix and up to three digits. It sizes the payload buffer in
// WriteEncodingSection, so codes of 1000 and above would need a larger value.
constexpr std::size_t kLongestEncodingName = 6;  // "KRV255"
static_assert(sizeof kSpaceName - 1 <= kLongestEncodingName);

// The cast keeps the two's complement bits: -100 is passed on as 0xFF9C.
void WriteInt16Record(TTagStream& out, std::uint16_t tag, std::int16_t value) {
  out.WriteWordRecord(tag, static_cast<std::uint16_t>(value));
}

// Low byte first whatever the machine's own order: -2 is stored as FE FF.
void PutInt16(std::uint8_t* p, std::int16_t value) {
  const auto v = static_cast<std::uint16_t>(value);
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

// The bits of the float, lowest byte first: -12.0 is 0xC1400000 and goes out as 00 00 40 C1.
void WriteFloatRecord(TTagStream& out, std::uint16_t tag, float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                                 static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
  out.WriteRecord(tag, bytes, sizeof bytes);
}

// Font-unit fields are read as signed 16-bit values, whatever their type in
// the table, before they are scaled.
std::int16_t Scaled(const TTrueTypeFile& font, std::uint16_t fontUnits) {
  // An unsigned field above 32767 turns negative here: 40000 is scaled as -25536.
  return font.ScaleCoord(static_cast<std::int16_t>(fontUnits));
}

}  // namespace

std::uint16_t FamilyValue(const std::uint8_t* panose, bool hasSymbolCmap, bool hasUnicodeCmap) {
  // A font with only a symbol map is decorative whatever its PANOSE bytes say, so this test comes
  // before them.
  if (hasSymbolCmap && !hasUnicodeCmap) return kFamilyDecorative;
  switch (panose[kPanoseFamilyType]) {
    case kPanoseLatinText:
      // Tested before the serif style, so a monospaced sans serif is modern, not swiss.
      if (panose[kPanoseProportion] == kPanoseMonospaced) return kFamilyModern;
      if (panose[kPanoseSerifStyle] >= kPanoseFirstSansSerif && panose[kPanoseSerifStyle] <= kPanoseLastSansSerif)
        return kFamilySwiss;
      return kFamilyRoman;
    case kPanoseHandWritten:
      return kFamilyScript;
    case kPanoseDecorative:
    case kPanoseSymbol:
      return kFamilyDecorative;
    default:
      // Tells WriteClassRecords to leave the family record out.
      return kFamilyNone;
  }
}

std::uint16_t SymbolValue(std::uint8_t familyType, bool hasSymbolCmap, bool hasUnicodeCmap) {
  if (familyType == kPanoseSymbol || (hasSymbolCmap && !hasUnicodeCmap)) return kSymbolCharset;
  return kTextCharset;
}

float ItalicAngleValue(std::uint32_t fixedAngle) {
  // The angle is 16.16 fixed point and only its upper half is used, which rounds down: -12.5
  // (0xFFF38000) gives -13, while +12.5 gives 12. The result is then made negative or zero, so
  // both slant directions come out alike.
  const int integerPart = static_cast<std::int16_t>(fixedAngle >> 16);
  // Negating the integer (not the real) keeps an angle of 0 at +0.0.
  return static_cast<float>(-std::abs(integerPart));
}

std::string EncodingName(int code) {
  if (code == kSpaceCode) return kSpaceName;
  return kEncodingPrefix + std::to_string(code);
}

void WriteNameRecords(TTrueTypeFile& font, TTagStream& out) {
  for (const NameRecordSource& source : kNameRecords) {
    const std::optional<std::string> text = font.NameString(source.nameID);
    // A name the font lacks is skipped without a placeholder, so the number of records varies.
    if (text) out.WriteStringRecord(source.tag, text->c_str());
  }
}

void WriteFontBox(TTrueTypeFile& font, TTagStream& out) {
  THeadRecord* head = font.TableRecord<THeadRecord>(font.TablePresent(kTagHead));
  if (head == nullptr) return;
  head->xMin = font.ScaleCoord(head->xMin);
  head->yMin = font.ScaleCoord(head->yMin);
  head->xMax = font.ScaleCoord(head->xMax);
  head->yMax = font.ScaleCoord(head->yMax);
  std::uint8_t box[8];
  PutInt16(box, head->xMin);
  PutInt16(box + 2, head->yMin);
  PutInt16(box + 4, head->xMax);
  PutInt16(box + 6, head->yMax);
  out.WriteRecord(kTagFontBox, box, sizeof box);
}

void WritePostRecords(TTrueTypeFile& font, TTagStream& out) {
  TPostHeader* post = font.TableRecord<TPostHeader>(font.TablePresent(kTagPost));
  if (post == nullptr) return;
  post->underlinePosition = font.ScaleCoord(post->underlinePosition);
  post->underlineThickness = font.ScaleCoord(post->underlineThickness);
  WriteInt16Record(out, kTagUnderlinePosition, post->underlinePosition);
  WriteInt16Record(out, kTagUnderlineThickness, post->underlineThickness);
  // An angle does not depend on the em size, so it is not scaled like the two fields above.
  WriteFloatRecord(out, kTagItalicAngle, ItalicAngleValue(post->italicAngle));
}

void WriteClassRecords(TTrueTypeFile& font, TTagStream& out) {
  const TOS2Record* os2 = font.TableRecord<TOS2Record>(font.TablePresent(kTagOS2));
  if (os2 == nullptr) return;
  // A first byte of 0 counts as no vendor; otherwise the whole fixed-size field is written,
  // without a terminator.
  if (os2->achVendID[0] != 0) out.WriteRecord(kTagVendorId, os2->achVendID, sizeof os2->achVendID);
  out.WriteRecord(kTagPanose, os2->panose, kNativePanoseSize);
  const std::uint16_t family = FamilyValue(os2->panose, font.HasSymbolCmap, font.HasUnicodeCmap);
  if (family != kFamilyNone) out.WriteWordRecord(kTagFamilyValue, family);
  out.WriteWordRecord(kTagSymbolValue,
                      SymbolValue(os2->panose[kPanoseFamilyType], font.HasSymbolCmap, font.HasUnicodeCmap));
  // Made unsigned before the split into class (high byte) and subclass (low byte): 0x0805 gives 8
  // and 5.
  const auto familyClass = static_cast<std::uint16_t>(os2->sFamilyClass);
  const std::uint8_t classByte = static_cast<std::uint8_t>(familyClass >> 8);
  const std::uint8_t subclassByte = static_cast<std::uint8_t>(familyClass & 0xFF);
  out.WriteRecord(kTagFamilyClass, &classByte, 1);
  out.WriteRecord(kTagFamilySubclass, &subclassByte, 1);
}

void WriteAscentDescent(TTrueTypeFile& font, TTagStream& out) {
  std::int16_t ascender = 0;
  std::int16_t descender = 0;
  // hhea is consulted only when there is no OS/2 table, not when the OS/2 values are 0.
  if (TOS2Record* os2 = font.TableRecord<TOS2Record>(font.TablePresent(kTagOS2))) {
    // All four fields are scaled before the choice below, so its test for 0 looks at scaled
    // values.
    os2->sTypoAscender = font.ScaleCoord(os2->sTypoAscender);
    os2->usWinAscent = static_cast<std::uint16_t>(Scaled(font, os2->usWinAscent));
    os2->sTypoDescender = font.ScaleCoord(os2->sTypoDescender);
    os2->usWinDescent = static_cast<std::uint16_t>(Scaled(font, os2->usWinDescent));
    // The typographic values win unless they are 0; the Windows ones are
    // written as they come (usWinDescent is positive).
    ascender = os2->sTypoAscender != 0 ? os2->sTypoAscender : static_cast<std::int16_t>(os2->usWinAscent);
    descender = os2->sTypoDescender != 0 ? os2->sTypoDescender : static_cast<std::int16_t>(os2->usWinDescent);
  } else if (THheaRecord* hhea = font.TableRecord<THheaRecord>(font.TablePresent(kTagHhea))) {
    hhea->ascender = font.ScaleCoord(hhea->ascender);
    hhea->descender = font.ScaleCoord(hhea->descender);
    ascender = hhea->ascender;
    descender = hhea->descender;
  } else {
    return;
  }
  WriteInt16Record(out, kTagAscender, ascender);
  WriteInt16Record(out, kTagDescender, descender);
}

void WriteEncodingSection(TTagStream& out) {
  // Open and close are bare headers of length 0 that bracket the entries.
  out.WriteRecordHeader(kTagEncodingOpen, 0);
  for (int code = 0; code < kEncodingEntries; ++code) {
    const std::string name = EncodingName(code);
    // The code, then the name with its terminating zero byte: one record,
    // handed to the stream in one piece.
    std::uint8_t payload[2 + kLongestEncodingName + 1] = {static_cast<std::uint8_t>(code & 0xFF),
                                                          static_cast<std::uint8_t>(code >> 8)};
    // The cap keeps the copy and the zero byte after it inside payload.
    const std::size_t nameBytes = std::min(name.size(), kLongestEncodingName);
    std::memcpy(payload + 2, name.data(), nameBytes);
    payload[2 + nameBytes] = 0;
    // Only the used part is written: code 65 gives 41 00, "KRV65" and a zero byte, 8 bytes in all.
    out.WriteRecord(kTagEncodingEntry, payload, static_cast<std::uint32_t>(2 + nameBytes + 1));
  }
  out.WriteRecordHeader(kTagEncodingClose, 0);
}

}  // namespace vez
