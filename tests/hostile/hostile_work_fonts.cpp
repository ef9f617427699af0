// Fonts made to cost as much work and memory as a few bytes can ask for:
// points that take no bytes at all, points of one byte each filling 16 MB,
// one composite of millions of records, and every table at 16 MB.
#include <random>

#include "tests/hostile/hostile_fonts.h"

namespace vez::test {

namespace {

constexpr std::size_t kSixteenMegabytes = 16u << 20;
constexpr std::uint16_t kMostGlyphs = 65535;
constexpr std::uint16_t kMostPoints = 5000;
constexpr std::uint16_t kMostPointsWithBytes = 4000;  // more would overfill the glyph's payload
constexpr std::uint8_t kOnCurve = 0x01;
constexpr std::uint8_t kRepeat = 0x08;
constexpr std::uint8_t kXShort = 0x02;
constexpr std::uint8_t kSameXY = 0x10 | 0x20;  // no x or y bytes (with kXShort: x positive)
constexpr std::uint16_t kMoreComponents = 0x0020;

// One contour of `points` points whose flags are repeat runs. Without
// `xBytes` every point lies on the origin and the glyph takes 54 bytes;
// with it each point has an x byte of its own.
Bytes RepeatedPointGlyph(std::uint16_t points, bool onCurve, bool xBytes) {
  BeWriter w;
  w.S16(1).S16(0).S16(0).S16(250).S16(0);         // numberOfContours, bounding box
  w.U16(static_cast<std::uint16_t>(points - 1));  // endPtsOfContours
  w.U16(0);                                       // instructionLength
  const auto flag = static_cast<std::uint8_t>(kSameXY | (xBytes ? kXShort : 0) | (onCurve ? kOnCurve : 0));
  for (int left = points; left > 0; left -= 256)
    w.U8(flag | kRepeat).U8(static_cast<std::uint8_t>(std::min(left, 256) - 1));  // flags
  if (xBytes) {
    for (std::uint16_t i = 0; i < points; ++i) w.U8(static_cast<std::uint8_t>(i * 7 % 250));  // xCoordinates
  }
  return w.Take();
}

// The good font's tables around other glyphs, with a long loca.
Bytes WithManyGlyphs(const std::vector<Bytes>& glyphs) {
  FontBuilder font = GoodFontBuilder();
  GlyfLoca gl = BuildGlyfLoca(glyphs, true);
  font.Replace("glyf", gl.glyf).Replace("loca", gl.loca);
  font.Replace("maxp", MaxpTable({.numGlyphs = static_cast<std::uint16_t>(glyphs.size())}));
  font.Replace("head", HeadTable({.indexToLocFormat = 1}));
  return font.Build();
}

// As many glyphs of that kind as fit in `size` bytes (65535 at most), or
// `count` of them.
Bytes ManyPointGlyphs(bool onCurve, bool xBytes, std::size_t size, std::size_t count = kMostGlyphs) {
  std::vector<Bytes> glyphs = GoodGlyphs();
  const Bytes glyph = RepeatedPointGlyph(xBytes ? kMostPointsWithBytes : kMostPoints, onCurve, xBytes);
  while (glyphs.size() < count && (glyphs.size() + 1) * glyph.size() < size) glyphs.push_back(glyph);
  return WithManyGlyphs(glyphs);
}

// One composite glyph of 16 MB: nearly three million records, each
// placing glyph 2.
Bytes MillionsOfComponents() {
  std::vector<Bytes> glyphs = GoodGlyphs();
  BeWriter w;
  w.S16(-1).S16(0).S16(0).S16(500).S16(500);  // numberOfContours, bounding box
  constexpr std::size_t kRecord = 6;
  const std::size_t records = (kSixteenMegabytes - 8192) / kRecord;
  for (std::size_t i = 0; i < records; ++i) {
    w.U16(i + 1 < records ? kMoreComponents : 0);  // flags: byte arguments
    w.U16(2);                                      // glyphIndex
    w.U8(static_cast<std::uint8_t>(i)).U8(0);      // argument1, argument2
  }
  glyphs[4] = w.Take();
  return WithManyGlyphs(glyphs);
}

// The good font with one table replaced by nearly 16 MB of junk.
Bytes WithJunkTable(const std::string& tag, std::uint32_t seed) {
  std::mt19937 random(seed);
  Bytes junk(kSixteenMegabytes - 8192);
  for (std::uint8_t& b : junk) b = static_cast<std::uint8_t>(random());
  return GoodFontBuilder().Replace(tag, std::move(junk)).Build();
}

}  // namespace

std::vector<HostileCase> CostlyFonts() {
  std::vector<HostileCase> cases;
  cases.push_back(
      Costly(Survives("65535 glyphs of 5000 points on one spot", ManyPointGlyphs(false, false, kSixteenMegabytes))));
  cases.push_back(
      Costly(Survives("16 MB of points, one byte each", ManyPointGlyphs(false, true, kSixteenMegabytes - 65536))));
  cases.push_back(Survives("a composite of millions of records", MillionsOfComponents()));
  std::uint32_t seed = 10;
  for (const char* tag : {"cmap", "name", "post", "kern", "hmtx", "loca", "glyf", "OS/2"})
    cases.push_back(Survives(std::string("16 MB ") + tag + " of junk", WithJunkTable(tag, seed++)));
  return cases;
}

std::vector<HostileCase> PointBudgetFonts() {
  // On the curve, so that each point costs little: the budget, not the
  // time, is what these show. A font whose points each take a byte, as real
  // outlines do, converts with more points than any fixed budget of 8 Mi
  // allowed; points that take no bytes at all stop once they pass the
  // budget their few bytes of glyf data buy.
  constexpr std::size_t kNineMillion = 2250;  // glyphs of 4000 points of a byte each
  constexpr std::size_t kNoBytes = 1700;      // glyphs of 54 bytes and 5000 points: 8.5 million
  return {Converts("9 million points of a byte each", ManyPointGlyphs(true, true, kSixteenMegabytes, 8 + kNineMillion)),
          Fails("points that take no bytes", ManyPointGlyphs(true, false, kSixteenMegabytes, 8 + kNoBytes), kTooBig)};
}

}  // namespace vez::test
