/*
 * Derives a consistent small font from a short recipe. SampleFont walks the glyphs once,
 * collecting outline bytes, metrics, character codes and the limits for head and maxp, and after
 * that loop fills hhea and builds the tables from the results. RequiredTables supplies the first
 * three tables, and the rest are added to its builder.
 */
#include "tests/support/sample_font.h"

#include <algorithm>

namespace vez::test {

FontBuilder RequiredTables(const MaxpFields& maxp, const HeadFields& head, const HheaFields& hhea) {
  FontBuilder b;
  b.Add("maxp", MaxpTable(maxp));
  b.Add("head", HeadTable(head));
  b.Add("hhea", HheaTable(hhea));
  return b;
}

// Corners run clockwise with y upward: Square(100, 0, 500) gives (100, 0), (100, 500), (600, 500),
// (600, 0).
Contour Square(std::int16_t x, std::int16_t y, std::int16_t size) {
  const auto x2 = static_cast<std::int16_t>(x + size);
  const auto y2 = static_cast<std::int16_t>(y + size);
  return {{x, y, true}, {x, y2, true}, {x2, y2, true}, {x2, y, true}};
}

FontBuilder SampleFont(const SampleFontSpec& recipe) {
  std::vector<Bytes> glyph_bytes;
  std::vector<HMetric> metrics;
  std::map<std::uint16_t, std::uint16_t> cmap;
  // indexToLocFormat must agree with the longLoca given to BuildGlyfLoca below, or readers would
  // misread the loca entries.
  HeadFields head{.unitsPerEm = recipe.unitsPerEm, .indexToLocFormat = recipe.longLoca ? std::int16_t{1} : std::int16_t{0}};
  MaxpFields maxp{.numGlyphs = static_cast<std::uint16_t>(recipe.glyphs.size())};
  bool any_points = false;
  for (std::size_t g = 0; g < recipe.glyphs.size(); ++g) {
    const SampleGlyph& glyph = recipe.glyphs[g];
    glyph_bytes.push_back(glyph.contours.empty() ? Bytes{} : SimpleGlyph(glyph.contours));
    std::int16_t lsb = 0;
    std::size_t points = 0;
    for (const Contour& c : glyph.contours) {
      points += c.size();
      for (const GlyphPoint& p : c) {
        // The first point seeds the box; starting from the defaults could stretch it to values no
        // point has.
        if (!any_points) {
          head.xMin = head.xMax = p.x;
          head.yMin = head.yMax = p.y;
          any_points = true;
        }
        head.xMin = std::min(head.xMin, p.x);
        head.yMin = std::min(head.yMin, p.y);
        head.xMax = std::max(head.xMax, p.x);
        head.yMax = std::max(head.yMax, p.y);
      }
    }
    if (!glyph.contours.empty()) {
      // A glyph with contours needs a point in its first one, since that point seeds lsb.
      lsb = glyph.contours[0][0].x;
      for (const Contour& c : glyph.contours)
        for (const GlyphPoint& p : c) lsb = std::min(lsb, p.x);
    }
    maxp.maxPoints = std::max<std::uint16_t>(maxp.maxPoints, static_cast<std::uint16_t>(points));
    maxp.maxContours =
        std::max<std::uint16_t>(maxp.maxContours, static_cast<std::uint16_t>(glyph.contours.size()));
    metrics.push_back({glyph.advanceWidth, lsb});
    // A code listed by two glyphs goes to the later one.
    for (std::uint16_t u : glyph.unicodes) cmap[u] = static_cast<std::uint16_t>(g);
  }
  // Must follow the glyph loop, which completes head's box and the metrics.
  HheaFields hhea{.ascender = head.yMax, .descender = head.yMin,
                  .numberOfHMetrics = static_cast<std::uint16_t>(metrics.size())};
  for (const HMetric& m : metrics) hhea.advanceWidthMax = std::max(hhea.advanceWidthMax, m.advanceWidth);

  GlyfLoca gl = BuildGlyfLoca(glyph_bytes, recipe.longLoca);
  const std::u16string full_name = recipe.familyName + u" " + recipe.styleName;
  std::u16string ps_name;
  // Drops blanks: "Sample Regular" becomes "SampleRegular".
  for (char16_t c : full_name)
    if (c != u' ') ps_name += c;

  FontBuilder b = RequiredTables(maxp, head, hhea);
  b.Add("OS/2", Os2Table({}));
  b.Add("cmap", CmapTable({{3, 1, CmapFormat4(cmap)}}));
  b.Add("loca", gl.loca);
  b.Add("glyf", gl.glyf);
  b.Add("name", NameTable({WinName(1, recipe.familyName), WinName(2, recipe.styleName), WinName(4, full_name),
                           WinName(6, ps_name)}));
  b.Add("post", PostTable({}));
  b.Add("hmtx", HmtxTable(metrics));
  if (!recipe.kernPairs.empty()) b.Add("kern", KernTable({{0x0001, recipe.kernPairs}}));
  return b;
}

}  // namespace vez::test
