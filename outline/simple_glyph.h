// Reading a simple TrueType glyph: contour end points, skipped instructions,
// flags and coordinate deltas into point buffers.
//
// Every read is checked against the end of the glyph's data first. Limits:
// at most kMaxContours contours and kMaxPoints points (error 105), and at
// most PointBudget points in all the glyphs read with one parse state
// (error 105); a flag repeat run may end one past the last point, no
// further (error 106); any read past the data fails without a code (the
// caller reports 101).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vez {

// TrueType simple-glyph flag bits.
constexpr std::uint8_t kFlagOnCurve = 0x01;
constexpr std::uint8_t kFlagXShort = 0x02;
constexpr std::uint8_t kFlagYShort = 0x04;
constexpr std::uint8_t kFlagRepeat = 0x08;
constexpr std::uint8_t kFlagXSame = 0x10;  // with XShort: positive
constexpr std::uint8_t kFlagYSame = 0x20;  // with YShort: positive

constexpr std::int16_t kMaxContours = 1000;
constexpr std::uint32_t kMaxPoints = 5000;
constexpr std::size_t kGlyphHeaderSize = 10;
// The points of one font's simple glyphs together. A real outline point
// costs at least a flag byte unless its flag repeats, and a coordinate byte
// unless it stays put: the fonts we know hold at most a third of a point
// per byte of glyf data. Repeat runs and coordinates that stay put let a
// few bytes claim thousands of points, each of which costs its conversion,
// so a font may have kPointsPerGlyfByte points per byte of its glyf table
// (and kFontPointFloor in any case); past that it is refused instead of
// taking minutes.
constexpr std::uint32_t kFontPointFloor = 1u << 20;
constexpr std::uint32_t kPointsPerGlyfByte = 2;
constexpr std::uint32_t FontPointBudget(std::uint64_t glyfLength) {
  const std::uint64_t budget = kFontPointFloor + kPointsPerGlyfByte * glyfLength;
  return budget > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(budget);
}

struct TPoint16 {
  std::int16_t x = 0;
  std::int16_t y = 0;
};

// The parse state of one glyph.
struct TGlyphParseState {
  std::int16_t ContourCount = 0;
  std::vector<std::uint16_t> EndPts;  // host order
  std::uint16_t LastPoint = 0;        // last entry of EndPts
  std::uint32_t PointCount = 0;       // LastPoint + 1, without wrapping
  std::size_t ReadPos = 0;            // offset into the glyph's data
  std::vector<std::uint8_t> FlagBuf;  // PointCount + 1 entries
  std::vector<TPoint16> PointBuf;     // PointCount + 1 entries: deltas, then positions
  std::uint32_t FontPoints = 0;       // points of every glyph read so far (Forget keeps it)
  std::uint32_t PointBudget = kFontPointFloor;  // the most FontPoints may reach

  // Forgets the buffers of an earlier glyph (keeping their memory).
  void Forget();
};

// Fills EndPts, FlagBuf and PointBuf (deltas) from data, starting at
// state.ReadPos with state.ContourCount set. On false, error is 105 or 106,
// or 0 for a read past the data.
bool ReadPoints(TGlyphParseState& state, std::span<const std::uint8_t> data, std::int16_t& error);

// As ReadPoints, with the same result and errors, but the coordinates are
// only counted, not read: FlagBuf and PointBuf stay empty. For a glyph whose
// outline is built later from its bytes.
bool CheckPoints(TGlyphParseState& state, std::span<const std::uint8_t> data, std::int16_t& error);

// The point count ReadPoints would find in a glyph's data (header
// included), taken from its last end point alone; 0 when the data is too
// short to tell.
std::uint32_t PeekPointCount(std::span<const std::uint8_t> data, std::int16_t contourCount);

// Turns the deltas into positions (16-bit arithmetic; point 0 keeps its delta).
void AccumulatePoints(TGlyphParseState& state);

}  // namespace vez
