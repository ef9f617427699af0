// The TrueType records that the program reads as structures, in host byte
// order once converted (see field_codes.h for the conversion). Offsets are
// bytes from the start of the table; field names are TrueType's. All other
// TrueType data stays big-endian and is read value by value.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vez {

// Per-table state bits of TTrueTypeReader::TableFlags.
constexpr std::uint16_t tfLoaded = 0x0001;   // the table's bytes are in memory
constexpr std::uint16_t tfSwapped = 0x0002;  // its record is in host byte order

// The program's table tags.
inline constexpr char kTagPost[] = "post";
inline constexpr char kTagHead[] = "head";
inline constexpr char kTagMaxp[] = "maxp";
inline constexpr char kTagHhea[] = "hhea";
inline constexpr char kTagOS2[] = "OS/2";
inline constexpr char kTagCmap[] = "cmap";
inline constexpr char kTagGlyf[] = "glyf";
inline constexpr char kTagKern[] = "kern";
inline constexpr char kTagLoca[] = "loca";
inline constexpr char kTagName[] = "name";
inline constexpr char kTagHmtx[] = "hmtx";

struct TOffsetTable {
  std::uint32_t sfntVersion;  //  0 Fixed
  std::uint16_t NumTables;    //  4 numTables
  std::uint16_t searchRange;  //  6
  std::uint16_t entrySelector;  // 8
  std::uint16_t rangeShift;   // 10
};
static_assert(sizeof(TOffsetTable) == 12);

struct TTableEntry {
  char tag[4];             //  0 four characters, not terminated
  std::uint32_t checkSum;  //  4 never verified
  std::uint32_t offset;    //  8 file offset of the table (kept after loading: the
                           //    loaded bytes live beside the entry)
  std::uint32_t length;    // 12 byte length of the table
};
static_assert(sizeof(TTableEntry) == 16);

// Records keep their TrueType layout with natural alignment; the two whose
// 32-bit fields do not all fall on multiples of 4 are packed to 2.
#pragma pack(push, 2)
struct THeadRecord {
  std::uint32_t version;             //  0 Fixed
  std::uint32_t fontRevision;        //  4 Fixed
  std::uint32_t checkSumAdjustment;  //  8
  std::uint32_t magicNumber;         // 12
  std::uint16_t flags;               // 16
  std::uint16_t unitsPerEm;          // 18
  std::uint8_t created[8];           // 20 file order
  std::uint8_t modified[8];          // 28 file order
  std::int16_t xMin;                 // 36
  std::int16_t yMin;                 // 38
  std::int16_t xMax;                 // 40
  std::int16_t yMax;                 // 42
  std::uint16_t macStyle;            // 44
  std::uint16_t lowestRecPPEM;       // 46
  std::int16_t fontDirectionHint;    // 48
  std::int16_t indexToLocFormat;     // 50 0 = short loca, 1 = long loca
  std::int16_t glyphDataFormat;      // 52
};
static_assert(sizeof(THeadRecord) == 54);
#pragma pack(pop)
static_assert(offsetof(THeadRecord, created) == 20 && offsetof(THeadRecord, xMin) == 36);

struct THheaRecord {
  std::uint32_t version;             //  0 Fixed
  std::int16_t ascender;             //  4
  std::int16_t descender;            //  6
  std::int16_t lineGap;              //  8
  std::uint16_t advanceWidthMax;     // 10
  std::int16_t minLeftSideBearing;   // 12
  std::int16_t minRightSideBearing;  // 14
  std::int16_t xMaxExtent;           // 16
  std::int16_t caretSlopeRise;       // 18
  std::int16_t caretSlopeRun;        // 20
  std::int16_t reserved[5];          // 22 to 30 (caretOffset and four reserved words)
  std::int16_t metricDataFormat;     // 32
  std::uint16_t numberOfHMetrics;    // 34
};
static_assert(sizeof(THheaRecord) == 36);

struct TMaxpRecord {
  std::uint32_t version;                //  0 Fixed: 0x00005000 has only numGlyphs
  std::uint16_t numGlyphs;              //  4
  std::uint16_t maxPoints;              //  6
  std::uint16_t maxContours;            //  8
  std::uint16_t maxCompositePoints;     // 10
  std::uint16_t maxCompositeContours;   // 12
  std::uint16_t maxZones;               // 14
  std::uint16_t maxTwilightPoints;      // 16
  std::uint16_t maxStorage;             // 18
  std::uint16_t maxFunctionDefs;        // 20
  std::uint16_t maxInstructionDefs;     // 22
  std::uint16_t maxStackElements;       // 24
  std::uint16_t maxSizeOfInstructions;  // 26
  std::uint16_t maxComponentElements;   // 28
  std::uint16_t maxComponentDepth;      // 30
};
static_assert(sizeof(TMaxpRecord) == 32);

// The version 0 layout; the bytes of later versions beyond offset 78 stay
// in file order. ulCharRange lies at offset 42, off the alignment of a
// 32-bit number: read its values by copy, never bind a reference to them.
#pragma pack(push, 2)
struct TOS2Record {
  std::uint16_t version;               //  0
  std::int16_t xAvgCharWidth;          //  2
  std::uint16_t usWeightClass;         //  4
  std::uint16_t usWidthClass;          //  6
  std::uint16_t fsType;                //  8
  std::int16_t ySubscriptXSize;        // 10
  std::int16_t ySubscriptYSize;        // 12
  std::int16_t ySubscriptXOffset;      // 14
  std::int16_t ySubscriptYOffset;      // 16
  std::int16_t ySuperscriptXSize;      // 18
  std::int16_t ySuperscriptYSize;      // 20
  std::int16_t ySuperscriptXOffset;    // 22
  std::int16_t ySuperscriptYOffset;    // 24
  std::int16_t yStrikeoutSize;         // 26
  std::int16_t yStrikeoutPosition;     // 28
  std::int16_t sFamilyClass;           // 30 high byte class, low byte subclass
  std::uint8_t panose[10];             // 32
  std::uint32_t ulCharRange[4];        // 42
  char achVendID[4];                   // 58
  std::uint16_t fsSelection;           // 62
  std::uint16_t usFirstCharIndex;      // 64
  std::uint16_t usLastCharIndex;       // 66
  std::int16_t sTypoAscender;          // 68
  std::int16_t sTypoDescender;         // 70
  std::int16_t sTypoLineGap;           // 72
  std::uint16_t usWinAscent;           // 74
  std::uint16_t usWinDescent;          // 76
};
#pragma pack(pop)
static_assert(sizeof(TOS2Record) == 78);
static_assert(offsetof(TOS2Record, panose) == 32 && offsetof(TOS2Record, achVendID) == 58);

struct TPostHeader {
  std::uint32_t formatType;          //  0 Fixed: 1.0, 2.0, 2.5, 3.0
  std::uint32_t italicAngle;         //  4 Fixed (signed 16.16)
  std::int16_t underlinePosition;    //  8
  std::int16_t underlineThickness;   // 10
  std::uint32_t isFixedPitch;        // 12
  std::uint32_t minMemType42;        // 16
  std::uint32_t maxMemType42;        // 20
  std::uint32_t minMemType1;         // 24
  std::uint32_t maxMemType1;         // 28
};
static_assert(sizeof(TPostHeader) == 32);

struct TCmapEncodingRecord {
  std::uint16_t platformID;  // 0
  std::uint16_t encodingID;  // 2
  std::uint32_t offset;      // 4 from the start of the cmap table
};
static_assert(sizeof(TCmapEncodingRecord) == 8);

// numTables encoding records follow from offset 4.
struct TCmapHeader {
  std::uint16_t version;    // 0
  std::uint16_t numTables;  // 2
};
static_assert(sizeof(TCmapHeader) == 4);

struct TNameRecord {
  std::uint16_t platformID;  //  0
  std::uint16_t encodingID;  //  2
  std::uint16_t languageID;  //  4
  std::uint16_t nameID;      //  6
  std::uint16_t length;      //  8 bytes of the string
  std::uint16_t offset;      // 10 from stringOffset
};
static_assert(sizeof(TNameRecord) == 12);

// count name records follow from offset 6; the strings lie at stringOffset.
struct TNameHeader {
  std::uint16_t format;        // 0
  std::uint16_t count;         // 2
  std::uint16_t stringOffset;  // 4 from the start of the name table
};
static_assert(sizeof(TNameHeader) == 6);

struct TGlyphHeader {
  std::int16_t numberOfContours;  // 0 negative: composite
  std::int16_t xMin;              // 2
  std::int16_t yMin;              // 4
  std::int16_t xMax;              // 6
  std::int16_t yMax;              // 8
};
static_assert(sizeof(TGlyphHeader) == 10);

}  // namespace vez
