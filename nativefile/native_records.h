// The records of the native font file that the import writes, by tag, and
// what their payloads hold. All numbers in payloads are little-endian; texts
// are 8-bit Windows characters.
#pragma once

#include <cstdint>

namespace vez {

// Records without payload that open and close the file and the font.
constexpr std::uint16_t kTagFileStart = 1;
constexpr std::uint16_t kTagFontStart = 4;
constexpr std::uint16_t kTagFontEnd = 5;
// (tag 2 is the end record, kEndRecordTag)

// Section brackets: no payload. An opening tag 0x01nn is closed by 0x02nn.
constexpr std::uint16_t kTagInfoOpen = 257;
constexpr std::uint16_t kTagInfoClose = 513;
constexpr std::uint16_t kTagGlyphsOpen = 259;
constexpr std::uint16_t kTagGlyphsClose = 515;
constexpr std::uint16_t kTagEncodingOpen = 262;
constexpr std::uint16_t kTagEncodingClose = 518;
constexpr std::uint16_t kTagKerningOpen = 263;
constexpr std::uint16_t kTagKerningClose = 519;
constexpr std::uint16_t kTagEmptyOpen = 266;    // a section that stays empty
constexpr std::uint16_t kTagEmptyClose = 522;
constexpr std::uint16_t kTagEmptyMarker = 1603;  // no payload, inside 266/522

// Font information (inside 257/513).
constexpr std::uint16_t kTagFullName = 1025;            // text, zero-terminated
constexpr std::uint16_t kTagPostScriptName = 1026;      // text
constexpr std::uint16_t kTagFamilyName = 1027;          // text
constexpr std::uint16_t kTagSubfamilyName = 1028;       // text
constexpr std::uint16_t kTagItalicAngle = 1029;         // float32, degrees
constexpr std::uint16_t kTagUnderlinePosition = 1030;   // int16
constexpr std::uint16_t kTagUnderlineThickness = 1031;  // int16
constexpr std::uint16_t kTagFontBox = 1033;             // 4 x int16: xMin yMin xMax yMax
constexpr std::uint16_t kTagLegalNotice = 1038;         // text
constexpr std::uint16_t kTagAscender = 1040;            // int16
constexpr std::uint16_t kTagDescender = 1041;           // int16
constexpr std::uint16_t kTagVersionString = 1046;       // text
constexpr std::uint16_t kTagSymbolValue = 1054;         // uint16: 200 symbol, 0 text
constexpr std::uint16_t kTagFamilyValue = 1055;         // uint16, see FamilyValueName
constexpr std::uint16_t kTagFamilyNameAgain = 1056;     // text
constexpr std::uint16_t kTagPanose = 1118;              // 10 bytes
constexpr std::uint16_t kTagFamilyClass = 1119;         // 1 byte
constexpr std::uint16_t kTagFamilySubclass = 1120;      // 1 byte
constexpr std::uint16_t kTagVendorId = 1121;            // 4 characters

// Encoding (inside 262/518): uint16 code, then its name, zero-terminated.
constexpr std::uint16_t kTagEncodingEntry = 1500;

// One glyph entry (inside 259/515, bracketed by 1230/1231).
constexpr std::uint16_t kTagGlyphCode = 1200;         // uint16 host code
constexpr std::uint16_t kTagOutline = 1201;           // 5-byte nodes, see below
constexpr std::uint16_t kTagGlyphField1210 = 1210;    // uint16, written 0
constexpr std::uint16_t kTagGlyphField1211 = 1211;    // uint16, written 0
constexpr std::uint16_t kTagGlyphField1212 = 1212;    // uint16, written 0
constexpr std::uint16_t kTagSideBearingShift = 1216;  // int16
constexpr std::uint16_t kTagAdvanceWidth = 1217;      // int16
constexpr std::uint16_t kTagComponents = 1224;        // 26-byte component references
constexpr std::uint16_t kTagGlyphOpen = 1230;
constexpr std::uint16_t kTagGlyphClose = 1231;
constexpr std::uint16_t kTagGlyphName = 1232;         // characters, no terminator
constexpr std::uint16_t kTagGlyphUnicode = 1250;      // 4 upper-case hex digits

// Kerning (inside 263/519): uint16 left code, uint16 right code, int16 value.
constexpr std::uint16_t kTagKernPair = 1400;

// Outline node: int16 x, int16 y (host units, absolute), uint8 type.
constexpr std::uint32_t kOutlineNodeSize = 5;
constexpr std::uint8_t ntLineTo = 0x00;
constexpr std::uint8_t ntMoveTo = 0x10;
constexpr std::uint8_t ntCurveCtl1 = 0x41;
constexpr std::uint8_t ntCurveCtl2 = 0x42;
constexpr std::uint8_t ntCurveTo = 0x43;

// Component reference: float32 m1 m2 m3 m4 (1 0 1 0), float32 dx dy, int16
// glyph (the component's host code in the file).
constexpr std::uint32_t kNativeComponentRefSize = 26;
constexpr std::uint32_t kNativeKernPairSize = 6;
constexpr std::uint32_t kNativePanoseSize = 10;

enum class PayloadKind {
  None,           // brackets and markers
  Text,           // characters and one terminating zero byte
  Chars,          // characters without terminator
  UnicodeHex,     // 4 upper-case hexadecimal digits
  UInt16,
  Int16,
  Byte,
  Float32,
  FontBox,        // 4 x int16
  Panose,         // 10 bytes
  FamilyValue,    // uint16 with a named value
  EncodingEntry,  // uint16 code, zero-terminated name
  Outline,        // 5-byte nodes
  Components,     // 26-byte component references
  KernPair,       // uint16, uint16, int16
};

struct RecordInfo {
  std::uint16_t tag;
  const char* name;
  PayloadKind kind;
  std::uint16_t pairedWith;  // the closing tag of an opening one and back, else 0
  bool opens;                // opens a bracket that pairedWith closes
};

// Null for a tag the import never writes.
const RecordInfo* FindRecordInfo(std::uint16_t tag);

// "roman" for 16 and so on; null for other values.
const char* FamilyValueName(std::uint16_t value);

}  // namespace vez
