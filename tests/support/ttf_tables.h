// Helpers that make the bytes of common TrueType tables for test fixtures.
// Each takes a plain struct whose members carry the TrueType field names
// and sensible defaults, so a fixture names only what it is about:
//
//   HeadTable({.unitsPerEm = 1000, .indexToLocFormat = 1})
//
// The results are ordinary byte vectors: cut them (resize) or patch them to
// make damaged tables.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/be_writer.h"

namespace vez::test {

// ---- head, hhea, maxp -------------------------------------------------

struct HeadFields {
  std::uint32_t version = 0x00010000;
  std::uint32_t fontRevision = 0x00010000;
  std::uint32_t checkSumAdjustment = 0;
  std::uint32_t magicNumber = 0x5F0F3CF5;
  std::uint16_t flags = 0x000B;
  std::uint16_t unitsPerEm = 2048;
  std::uint64_t created = 0;   // seconds since 1904, written big-endian
  std::uint64_t modified = 0;
  std::int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::uint16_t macStyle = 0;
  std::uint16_t lowestRecPPEM = 8;
  std::int16_t fontDirectionHint = 2;
  std::int16_t indexToLocFormat = 0;  // 0 short loca, 1 long loca
  std::int16_t glyphDataFormat = 0;
};
Bytes HeadTable(const HeadFields& f);  // 54 bytes

struct HheaFields {
  std::uint32_t version = 0x00010000;
  std::int16_t ascender = 0, descender = 0, lineGap = 0;
  std::uint16_t advanceWidthMax = 0;
  std::int16_t minLeftSideBearing = 0, minRightSideBearing = 0, xMaxExtent = 0;
  std::int16_t caretSlopeRise = 1, caretSlopeRun = 0, caretOffset = 0;
  std::int16_t metricDataFormat = 0;
  std::uint16_t numberOfHMetrics = 1;
};
Bytes HheaTable(const HheaFields& f);  // 36 bytes

struct MaxpFields {
  std::uint32_t version = 0x00010000;  // 0x00005000 writes only the 6-byte form
  std::uint16_t numGlyphs = 1;
  std::uint16_t maxPoints = 0, maxContours = 0;
  std::uint16_t maxCompositePoints = 0, maxCompositeContours = 0;
  std::uint16_t maxZones = 2, maxTwilightPoints = 0, maxStorage = 0;
  std::uint16_t maxFunctionDefs = 0, maxInstructionDefs = 0, maxStackElements = 0;
  std::uint16_t maxSizeOfInstructions = 0, maxComponentElements = 0, maxComponentDepth = 0;
};
Bytes MaxpTable(const MaxpFields& f);  // 32 bytes, or 6 for version 0.5

// ---- OS/2 -------------------------------------------------------------

struct Os2Fields {
  std::uint16_t version = 0;  // decides the length: 0 = 78, 1 = 86, 2 to 4 = 96, 5 = 100 bytes
  std::int16_t xAvgCharWidth = 0;
  std::uint16_t usWeightClass = 400, usWidthClass = 5;
  std::int16_t fsType = 0;
  std::int16_t ySubscriptXSize = 0, ySubscriptYSize = 0, ySubscriptXOffset = 0, ySubscriptYOffset = 0;
  std::int16_t ySuperscriptXSize = 0, ySuperscriptYSize = 0, ySuperscriptXOffset = 0,
               ySuperscriptYOffset = 0;
  std::int16_t yStrikeoutSize = 0, yStrikeoutPosition = 0;
  std::int16_t sFamilyClass = 0;
  std::uint8_t panose[10] = {};
  std::uint32_t ulUnicodeRange[4] = {};
  char achVendID[4] = {'T', 'E', 'S', 'T'};
  std::uint16_t fsSelection = 0x0040;
  std::uint16_t usFirstCharIndex = 0x20, usLastCharIndex = 0x7E;
  std::int16_t sTypoAscender = 0, sTypoDescender = 0, sTypoLineGap = 0;
  std::uint16_t usWinAscent = 0, usWinDescent = 0;
  std::uint32_t ulCodePageRange1 = 0, ulCodePageRange2 = 0;  // version 1 and later
  std::int16_t sxHeight = 0, sCapHeight = 0;                   // version 2 and later
  std::uint16_t usDefaultChar = 0, usBreakChar = 0x20, usMaxContext = 0;
  std::uint16_t usLowerOpticalPointSize = 0, usUpperOpticalPointSize = 0xFFFF;  // version 5
};
Bytes Os2Table(const Os2Fields& f);

// ---- post -------------------------------------------------------------

struct PostFields {
  std::uint32_t formatType = 0x00030000;  // 1.0, 2.0 or 3.0 as 16.16
  std::uint32_t italicAngle = 0;           // 16.16 raw
  std::int16_t underlinePosition = -100, underlineThickness = 50;
  std::uint32_t isFixedPitch = 0;
  std::uint32_t minMemType42 = 0, maxMemType42 = 0, minMemType1 = 0, maxMemType1 = 0;
  // Format 2.0 only: one index per glyph (below 258 a standard Macintosh
  // name, else 258 + index into `names`) and the names of the file.
  std::vector<std::uint16_t> glyphNameIndex{};
  std::vector<std::string> names{};
};
Bytes PostTable(const PostFields& f);  // 32-byte header, then the format 2.0 data

// ---- name -------------------------------------------------------------

struct NameRecordSpec {
  std::uint16_t platformID = 3, encodingID = 1, languageID = 0x0409, nameID = 1;
  Bytes text{};  // the string's bytes as stored
  // A false length or offset (relative to the string storage) in the record.
  std::optional<std::uint16_t> length{};
  std::optional<std::uint16_t> offset{};
};
NameRecordSpec MacName(std::uint16_t nameID, std::string_view text, std::uint16_t languageID = 0);
NameRecordSpec WinName(std::uint16_t nameID, std::u16string_view text,
                       std::uint16_t languageID = 0x0409, std::uint16_t encodingID = 1);

struct NameTableOptions {
  std::optional<std::uint16_t> count{};  // a false record count
  std::size_t gapBeforeStorage = 0;    // extra bytes between the records and the strings
};
// Records are written in the order given (no sorting).
Bytes NameTable(const std::vector<NameRecordSpec>& records, const NameTableOptions& options = {});

// ---- cmap -------------------------------------------------------------

struct CmapEncoding {
  std::uint16_t platformID = 3, encodingID = 1;
  Bytes subtable{};
};
// Encoding records in the given order; subtables follow, each once.
Bytes CmapTable(const std::vector<CmapEncoding>& encodings);
// Format 4: one segment per run of consecutive codes with consecutive glyph
// indices (idDelta), plus the closing 0xFFFF segment.
Bytes CmapFormat4(const std::map<std::uint16_t, std::uint16_t>& glyphByCode);
// Format 0: the 256-entry byte array of glyph indices.
Bytes CmapFormat0(const std::map<std::uint8_t, std::uint8_t>& glyphByCode);

// ---- glyf and loca ----------------------------------------------------

struct GlyphPoint {
  std::int16_t x = 0, y = 0;
  bool onCurve = true;
};
using Contour = std::vector<GlyphPoint>;

// A simple glyph; the bounding box is computed from the points. Flags use
// the short forms and repeat runs where they apply.
Bytes SimpleGlyph(const std::vector<Contour>& contours, const Bytes& instructions = {});

struct ComponentSpec {
  std::uint16_t glyphIndex = 0;
  std::int16_t arg1 = 0, arg2 = 0;  // x, y offsets (or point numbers without ARGS_ARE_XY_VALUES)
  bool argsAreXY = true;
  std::optional<double> scale{};                    // WE_HAVE_A_SCALE
  std::optional<std::pair<double, double>> xyScale{};  // WE_HAVE_AN_X_AND_Y_SCALE
  std::uint16_t extraFlags = 0;                   // ORed in (ROUND_XY_TO_GRID, USE_MY_METRICS, ...)
};
// A composite glyph with the given bounding box; arguments are written as
// words; MORE_COMPONENTS is set on all but the last.
Bytes CompositeGlyph(const std::vector<ComponentSpec>& components, std::int16_t xMin, std::int16_t yMin,
                     std::int16_t xMax, std::int16_t yMax);

struct GlyfLoca {
  Bytes glyf{};
  Bytes loca{};
};
// Glyph data back to back (each padded to an even length) and the loca
// offsets: short format (offset / 2 as words) or long format (32-bit).
GlyfLoca BuildGlyfLoca(const std::vector<Bytes>& glyphs, bool longFormat = false);

// ---- hmtx, kern -------------------------------------------------------

struct HMetric {
  std::uint16_t advanceWidth = 0;
  std::int16_t lsb = 0;
};
Bytes HmtxTable(const std::vector<HMetric>& metrics, const std::vector<std::int16_t>& extraLsb = {});

struct KernPairSpec {
  std::uint16_t left = 0, right = 0;
  std::int16_t value = 0;
};
struct KernSubtableSpec {
  std::uint16_t coverage = 0x0001;  // high byte format, bit 0 horizontal, bit 1 minimum
  std::vector<KernPairSpec> pairs{};
};
// Version 0 kern table with format 0 subtables.
Bytes KernTable(const std::vector<KernSubtableSpec>& subtables);

}  // namespace vez::test
