// The horizontal metrics of a glyph entry (records 1216 and 1217) from the
// hmtx table, which stays in file order (big-endian).
//
// TrueType: glyphs below hhea.numberOfHMetrics have a (advanceWidth, lsb)
// pair each; a glyph at or beyond it takes the last advanceWidth and its
// own entry of the leftSideBearing array that follows the pairs.
//
// Nothing is read outside the table. Where the data is missing:
// - pairs the table is too short to hold do not count as pairs (a glyph
//   among them takes the last pair that is there);
// - a glyph without its own side bearing (beyond both arrays, or an index
//   the font does not have) keeps its outline where it is: its side
//   bearing is taken to be the outline's xMin, a shift of 0, as TrueType
//   renderers place such a glyph;
// - a font without hmtx (or without a single pair) has no advance widths:
//   the outline's box gives them, with a right side bearing equal to the
//   left one (advance xMin + xMax), 0 for a glyph without outline.
#pragma once

#include <cstdint>
#include <span>

#include "convert/true_type_file.h"

namespace vez {

constexpr std::size_t kLongHorMetricSize = 4;  // advanceWidth, lsb
constexpr std::size_t kLeftSideBearingSize = 2;

struct TEntryMetrics {
  std::int16_t sideBearingShift = 0;  // host units: lsb - xMin
  std::int16_t advanceWidth = 0;      // host units
};

class THorizontalMetrics {
 public:
  explicit THorizontalMetrics(TTrueTypeFile& font);

  // hasOutline: the glyph is written with an outline, so its box counts
  // (xMin is taken as 0 for a glyph without one).
  TEntryMetrics For(std::uint16_t g, const TGlyphInfo* info, bool hasOutline) const;

 private:
  const TTrueTypeFile& font_;
  std::span<const std::uint8_t> hmtx_;
  std::uint32_t declaredPairs_ = 0;  // hhea.numberOfHMetrics
  std::uint32_t pairs_ = 0;          // of those, the ones the table holds
};

}  // namespace vez
