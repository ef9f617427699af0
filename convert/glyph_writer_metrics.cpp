/*
 * Works out a glyph's advance width and side bearing shift from the raw hmtx bytes. The
 * constructor settles how many pairs can be read, and For relies on that limit when it indexes the
 * bytes. The object keeps a reference to the font for ScaleCoord and NumGlyphs, so the font must
 * outlive it.
 */
#include "convert/glyph_writer_metrics.h"

#include <algorithm>
#include <optional>

#include "truetype/table_records.h"

namespace vez {

namespace {

std::int16_t BigEndianInt16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::int16_t>((bytes[at] << 8) | bytes[at + 1]);
}

}  // namespace

THorizontalMetrics::THorizontalMetrics(TTrueTypeFile& font) : font_(font) {
  const int hmtx = font.TablePresent(kTagHmtx);
  if (hmtx != 0) hmtx_ = font.TableData(hmtx);
  if (const THheaRecord* hhea = font.TableRecord<THheaRecord>(font.TablePresent(kTagHhea)))
    declaredPairs_ = hhea->numberOfHMetrics;
  // With 10 pairs declared and 22 bytes of table, pairs_ is 5 while declaredPairs_ stays 10.
  pairs_ = std::min<std::uint32_t>(declaredPairs_, static_cast<std::uint32_t>(hmtx_.size() / kLongHorMetricSize));
}

TEntryMetrics THorizontalMetrics::For(std::uint16_t g, const TGlyphInfo* info, bool hasOutline) const {
  const bool boxCounts = hasOutline && info != nullptr;
  const std::int32_t xMin = boxCounts ? info->xMin : 0;
  TEntryMetrics metrics;
  if (pairs_ == 0) {
    if (boxCounts) metrics.advanceWidth = font_.ScaleCoord(std::max<std::int32_t>(0, xMin + info->xMax));
    return metrics;
  }

  // Only glyphs the font has own metrics; any other index shares the last
  // advance width and has no side bearing of its own.
  const bool ownGlyph = g < font_.NumGlyphs;
  std::optional<std::int16_t> lsb;
  std::int16_t advance = 0;
  if (ownGlyph && g < pairs_) {
    advance = BigEndianInt16(hmtx_, kLongHorMetricSize * g);
    lsb = BigEndianInt16(hmtx_, kLongHorMetricSize * g + 2);
  } else {
    advance = BigEndianInt16(hmtx_, kLongHorMetricSize * (pairs_ - 1));
    // Tests the declared count, not pairs_, because the lone bearings start after all declared
    // pairs. With 3 declared, glyph 5 reads at 12 + 4 = 16 and needs 18 bytes of table.
    if (ownGlyph && g >= declaredPairs_) {
      const std::size_t at = kLongHorMetricSize * std::size_t{declaredPairs_} +
                             kLeftSideBearingSize * std::size_t{g - declaredPairs_};
      // The first test keeps the subtraction from wrapping around.
      if (at <= hmtx_.size() && kLeftSideBearingSize <= hmtx_.size() - at) lsb = BigEndianInt16(hmtx_, at);
    }
  }
  if (lsb) metrics.sideBearingShift = font_.ScaleCoord(std::int32_t{*lsb} - xMin);
  metrics.advanceWidth = font_.ScaleCoord(advance);
  return metrics;
}

}  // namespace vez
