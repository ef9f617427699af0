// The font-level records of the native file: the names, the font box, the
// underline and italic-angle records, the OS/2 classification records, the
// ascender and descender, and the fixed encoding section. Each writer takes
// its values from the font object's tables and writes its records in file
// order; the metric ones scale their table fields to host units in place
// (so they run once per font object).
#pragma once

#include <cstdint>
#include <string>

#include "convert/true_type_file.h"
#include "nativefile/tag_stream.h"

namespace vez {

// Family values of the host's font-family classification (record 1055).
constexpr std::uint16_t kFamilyNone = 0;  // no record
constexpr std::uint16_t kFamilyRoman = 16;
constexpr std::uint16_t kFamilySwiss = 32;
constexpr std::uint16_t kFamilyModern = 48;
constexpr std::uint16_t kFamilyScript = 64;
constexpr std::uint16_t kFamilyDecorative = 80;
// Symbol value (record 1054).
constexpr std::uint16_t kSymbolCharset = 200;
constexpr std::uint16_t kTextCharset = 0;

// Panose bytes and values the classification reads.
constexpr int kPanoseFamilyType = 0;
constexpr int kPanoseSerifStyle = 1;
constexpr int kPanoseProportion = 3;
constexpr std::uint8_t kPanoseLatinText = 2;
constexpr std::uint8_t kPanoseHandWritten = 3;
constexpr std::uint8_t kPanoseDecorative = 4;
constexpr std::uint8_t kPanoseSymbol = 5;
constexpr std::uint8_t kPanoseMonospaced = 9;        // bProportion
constexpr std::uint8_t kPanoseFirstSansSerif = 11;   // bSerifStyle 11 to 13
constexpr std::uint8_t kPanoseLastSansSerif = 13;

constexpr int kEncodingEntries = 256;   // codes 0 to 255
constexpr int kSpaceCode = 32;

// Record 1055: 80 for a symbol-only cmap, else by the panose family type.
std::uint16_t FamilyValue(const std::uint8_t* panose, bool hasSymbolCmap, bool hasUnicodeCmap);
// Record 1054: 200 for a symbol font, else 0.
std::uint16_t SymbolValue(std::uint8_t familyType, bool hasSymbolCmap, bool hasUnicodeCmap);
// Record 1029: minus the absolute value of the integer part (the high 16
// bits, signed) of a 16.16 angle; 0 gives +0.0.
float ItalicAngleValue(std::uint32_t fixedAngle);
// The name of encoding entry `code`: "space" for 32, else "KRV" and the code.
std::string EncodingName(int code);

// Records 1027, 1025, 1026, 1056, 1028, 1038, 1046: the naming-table texts
// that exist, each with a terminating zero byte.
void WriteNameRecords(TTrueTypeFile& font, TTagStream& out);
// Record 1033 from head's box (scaled in place); nothing without head.
void WriteFontBox(TTrueTypeFile& font, TTagStream& out);
// Records 1030, 1031 (scaled in place) and 1029; nothing without post.
void WritePostRecords(TTrueTypeFile& font, TTagStream& out);
// Records 1121 to 1120 (vendor, panose, family, symbol, class, subclass)
// when OS/2 is present, then 1040 and 1041 from OS/2 or else hhea, scaled
// in place; neither of the last two without both tables.
void WriteClassRecords(TTrueTypeFile& font, TTagStream& out);
void WriteAscentDescent(TTrueTypeFile& font, TTagStream& out);
// Records 262, the 256 entries 1500, 518: the same for every font.
void WriteEncodingSection(TTagStream& out);

}  // namespace vez
