// The cmap, glyf and loca helpers of ttf_tables.h.
#include <algorithm>
#include <cmath>
#include <limits>

#include "tests/support/ttf_tables.h"

namespace vez::test {

namespace {
// Simple glyph flag bits (TrueType glyf table).
constexpr std::uint8_t kOnCurve = 0x01;
constexpr std::uint8_t kXShort = 0x02;
constexpr std::uint8_t kYShort = 0x04;
constexpr std::uint8_t kRepeat = 0x08;
// The meaning of this bit, and of its y twin, depends on the short bit. With short set it gives
// the sign (set is positive); without it, it says the coordinate is unchanged and no bytes are
// stored.
constexpr std::uint8_t kXSameOrPositive = 0x10;
constexpr std::uint8_t kYSameOrPositive = 0x20;

// Composite glyph flag bits.
constexpr std::uint16_t kArgsAreWords = 0x0001;
constexpr std::uint16_t kArgsAreXY = 0x0002;
constexpr std::uint16_t kHaveScale = 0x0008;
constexpr std::uint16_t kMoreComponents = 0x0020;
constexpr std::uint16_t kHaveXYScale = 0x0040;

// Picks the smallest storage for one delta. 0 gives the same bit alone and no bytes, 50 gives
// short plus same, -50 gives short alone, and 300 gives no bits and a full word. The limit is 255
// because a short delta is an unsigned byte with its sign in the flag.
std::uint8_t AxisFlag(int delta, std::uint8_t short_bit, std::uint8_t same_bit) {
  if (delta == 0) return same_bit;
  if (delta >= -255 && delta <= 255) return static_cast<std::uint8_t>(short_bit | (delta > 0 ? same_bit : 0));
  return 0;
}

// Follows the choice AxisFlag made for each point, so flags and deltas must run in parallel and
// the bits must be those of the same axis. A zero delta has the same bit without the short bit and
// writes nothing.
void WriteDeltas(BeWriter& w, const std::vector<int>& deltas, const std::vector<std::uint8_t>& flags,
                 std::uint8_t short_bit, std::uint8_t same_bit) {
  for (std::size_t i = 0; i < deltas.size(); ++i) {
    if (flags[i] & short_bit) {
      w.U8(static_cast<std::uint8_t>(std::abs(deltas[i])));
    } else if (!(flags[i] & same_bit)) {
      w.S16(static_cast<std::int16_t>(deltas[i]));
    }
  }
}

// Signed 2.14 fixed point: 1.0 becomes 0x4000, 0.5 becomes 0x2000 and -1.0 becomes 0xC000. Values
// must lie from -2 to just under 2 to fit.
std::uint16_t F2Dot14(double v) { return static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 16384))); }
}  // namespace

Bytes CmapTable(const std::vector<CmapEncoding>& encodings) {
  constexpr std::size_t kHeaderSize = 4;
  constexpr std::size_t kRecordSize = 8;
  BeWriter w;
  w.U16(0);                                              // version
  w.U16(static_cast<std::uint16_t>(encodings.size()));  // numTables
  // The first subtable starts right after the last record. With two encodings that is 4 + 16 = 20;
  // if the first subtable has 262 bytes, the second starts at 282. The later append loop must keep
  // the same order.
  std::size_t offset = kHeaderSize + kRecordSize * encodings.size();
  for (const CmapEncoding& e : encodings) {
    w.U16(e.platformID);
    w.U16(e.encodingID);
    w.U32(static_cast<std::uint32_t>(offset));  // subtable offset from the cmap start
    offset += e.subtable.size();
  }
  for (const CmapEncoding& e : encodings) w.Append(e.subtable);
  return w.Take();
}

// Builds segments while walking the map, whose ascending codes give the sorted, non-overlapping
// segments the format needs for its search.
Bytes CmapFormat4(const std::map<std::uint16_t, std::uint16_t>& glyphByCode) {
  struct Segment {
    std::uint16_t start, end, delta;
  };
  std::vector<Segment> segments;
  for (const auto& [code, glyph] : glyphByCode) {
    // The closing segment covers this code, so a mapping given for it is dropped.
    if (code == 0xFFFF) continue;
    // Modulo 65536: code 0x41 with glyph 1 gives 0xFFC0, and a reader adding the code back with
    // the same wrap gets 1.
    const auto delta = static_cast<std::uint16_t>(glyph - code);
    // Equal deltas mean that glyphs advance in step with codes. 0x41 to 1, 0x42 to 2 and 0x43 to 5
    // give 0xFFC0, 0xFFC0 and 0xFFC2, thus two segments.
    if (!segments.empty() && segments.back().end + 1 == code && segments.back().delta == delta) {
      segments.back().end = code;
    } else {
      segments.push_back({code, code, delta});
    }
  }
  // 0xFFFF plus 1 wraps to glyph 0. This also leaves one segment for an empty map.
  segments.push_back({0xFFFF, 0xFFFF, 1});
  const auto seg_count = static_cast<std::uint16_t>(segments.size());
  // Finds the largest power of two not above seg_count, and its exponent. Three segments give 2
  // and 1, hence searchRange 4 and rangeShift 2.
  std::uint16_t search = 1, selector = 0;
  while (search * 2 <= seg_count) {
    search = static_cast<std::uint16_t>(search * 2);
    ++selector;
  }
  BeWriter w;
  w.U16(4);                                                   // format
  // Seven header words and the pad make 16 bytes, and each segment adds four words. The 16-bit
  // field holds the length of up to 8189 segments.
  w.U16(static_cast<std::uint16_t>(16 + 8 * seg_count));     // length
  w.U16(0);                                                   // language
  w.U16(static_cast<std::uint16_t>(seg_count * 2));          // segCountX2
  w.U16(static_cast<std::uint16_t>(search * 2));             // searchRange
  w.U16(selector);                                            // entrySelector
  w.U16(static_cast<std::uint16_t>((seg_count - search) * 2));  // rangeShift
  for (const Segment& s : segments) w.U16(s.end);            // endCode
  w.U16(0);                                                   // reservedPad
  for (const Segment& s : segments) w.U16(s.start);          // startCode
  for (const Segment& s : segments) w.U16(s.delta);          // idDelta
  // Zero makes the reader take the glyph from idDelta alone, so no glyph array follows.
  for (std::size_t i = 0; i < segments.size(); ++i) w.U16(0);  // idRangeOffset
  return w.Take();
}

Bytes CmapFormat0(const std::map<std::uint8_t, std::uint8_t>& glyphByCode) {
  BeWriter w;
  w.U16(0);    // format
  w.U16(262);  // length
  w.U16(0);    // language
  // An int counter, since an 8-bit one could never reach 256. Codes not in the map get glyph 0.
  for (int code = 0; code < 256; ++code) {
    auto it = glyphByCode.find(static_cast<std::uint8_t>(code));
    w.U8(it == glyphByCode.end() ? 0 : it->second);  // glyphIdArray
  }
  return w.Take();
}

// Works in two passes: the first collects bounds, deltas and flags for all points, the second
// writes them, because the format puts the bounds and all flags before the coordinates.
Bytes SimpleGlyph(const std::vector<Contour>& contours, const Bytes& instructions) {
  int x_min = std::numeric_limits<int>::max(), y_min = x_min;
  int x_max = std::numeric_limits<int>::min(), y_max = x_max;
  std::vector<std::uint8_t> flags;
  std::vector<int> dx, dy;
  // Carried across contours: a contour's first point is stored relative to the last point of the
  // one before, and the very first relative to the origin.
  int last_x = 0, last_y = 0;
  for (const Contour& c : contours) {
    for (const GlyphPoint& p : c) {
      x_min = std::min<int>(x_min, p.x);
      y_min = std::min<int>(y_min, p.y);
      x_max = std::max<int>(x_max, p.x);
      y_max = std::max<int>(y_max, p.y);
      dx.push_back(p.x - last_x);
      dy.push_back(p.y - last_y);
      last_x = p.x;
      last_y = p.y;
      // On-curve points (0,0), (100,0), (100,100), (0,100) get flags 0x31, 0x33, 0x35 and 0x23,
      // with x bytes 100, 100 and the single y byte 100.
      flags.push_back(static_cast<std::uint8_t>((p.onCurve ? kOnCurve : 0) |
                                                AxisFlag(dx.back(), kXShort, kXSameOrPositive) |
                                                AxisFlag(dy.back(), kYShort, kYSameOrPositive)));
    }
  }
  // Without points the bounds still hold the int limits, which mean nothing as a box.
  if (flags.empty()) x_min = y_min = x_max = y_max = 0;

  BeWriter w;
  w.S16(static_cast<std::int16_t>(contours.size()));  // numberOfContours
  w.S16(static_cast<std::int16_t>(x_min));             // xMin
  w.S16(static_cast<std::int16_t>(y_min));             // yMin
  w.S16(static_cast<std::int16_t>(x_max));             // xMax
  w.S16(static_cast<std::int16_t>(y_max));             // yMax
  // Starts at -1 because the format stores the index of each contour's last point: contours of 4
  // and 3 points give 3 and 6.
  int end_point = -1;
  for (const Contour& c : contours) {
    end_point += static_cast<int>(c.size());
    w.U16(static_cast<std::uint16_t>(end_point));  // endPtsOfContours
  }
  w.U16(static_cast<std::uint16_t>(instructions.size()));  // instructionLength
  w.Append(instructions);
  for (std::size_t i = 0; i < flags.size();) {  // flags, runs folded with REPEAT
    std::size_t run = 1;
    while (i + run < flags.size() && flags[i + run] == flags[i] && run < 256) ++run;
    if (run > 1) {
      // The count byte holds the repeats after the first flag, so four equal flags store 3 and the
      // cap of 256 stores 255.
      w.U8(flags[i] | kRepeat).U8(static_cast<std::uint8_t>(run - 1));
    } else {
      w.U8(flags[i]);
    }
    i += run;
  }
  WriteDeltas(w, dx, flags, kXShort, kXSameOrPositive);  // xCoordinates
  WriteDeltas(w, dy, flags, kYShort, kYSameOrPositive);  // yCoordinates
  return w.Take();
}

// The box is written as given, not worked out from the components. An empty list yields just the
// 10-byte header.
Bytes CompositeGlyph(const std::vector<ComponentSpec>& components, std::int16_t xMin, std::int16_t yMin,
                     std::int16_t xMax, std::int16_t yMax) {
  BeWriter w;
  w.S16(-1);  // numberOfContours: composite
  w.S16(xMin).S16(yMin).S16(xMax).S16(yMax);
  for (std::size_t i = 0; i < components.size(); ++i) {
    const ComponentSpec& c = components[i];
    // The words bit is always set because both arguments are written as 16-bit values; extraFlags
    // can add bits but not clear any.
    std::uint16_t flags = kArgsAreWords | c.extraFlags;
    if (c.argsAreXY) flags |= kArgsAreXY;
    if (i + 1 < components.size()) flags |= kMoreComponents;
    if (c.scale) flags |= kHaveScale;
    if (c.xyScale) flags |= kHaveXYScale;
    w.U16(flags);         // flags
    w.U16(c.glyphIndex);  // glyphIndex
    w.S16(c.arg1);        // argument1
    w.S16(c.arg2);        // argument2
    // Scale values must follow the arguments, in the form the flag bits announce, or a reader
    // would lose its place for the next component.
    if (c.scale) w.U16(F2Dot14(*c.scale));
    if (c.xyScale) w.U16(F2Dot14(c.xyScale->first)).U16(F2Dot14(c.xyScale->second));
  }
  return w.Take();
}

// Writes one loca offset more than there are glyphs, since a reader gets a glyph's length from the
// next offset. Glyphs of 15, 0 and 10 bytes give 0, 16, 16, 26, stored in short format as 0, 8, 8,
// 13; the equal pair marks the empty glyph.
GlyfLoca BuildGlyfLoca(const std::vector<Bytes>& glyphs, bool longFormat) {
  BeWriter glyf, loca;
  auto put_offset = [&](std::size_t offset) {
    if (longFormat) {
      loca.U32(static_cast<std::uint32_t>(offset));
    } else {
      // Halving loses nothing because each glyph is padded to an even length. A word reaches
      // offsets up to 131070; larger data needs the long format.
      loca.U16(static_cast<std::uint16_t>(offset / 2));
    }
  };
  for (const Bytes& g : glyphs) {
    put_offset(glyf.size());
    glyf.Append(g);
    glyf.Align(2);
  }
  put_offset(glyf.size());
  return {glyf.Take(), loca.Take()};
}

}  // namespace vez::test
