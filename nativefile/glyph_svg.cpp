/*
 * Writes a glyph as SVG text. GlyphSvg resolves the outline, widens its box to take in the guides,
 * and derives the view from that box. It then writes a label comment, the guide lines and the
 * path, whose data comes from SvgPathData. Numbers all pass through one formatter, so coordinates
 * read the same throughout.
 */
#include "nativefile/glyph_svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdio>


namespace vez {
namespace {

// Room around the glyph's box and the guides, in host units.
constexpr double kMargin = 50;
constexpr double kGuideWidth = 4;

std::string number(double v) {
  char buffer[32];
  // to_chars ignores the locale, so the decimal sign is always a point as SVG requires. It writes
  // no terminator, hence the end pointer; the shortest form of a double fits in 32 characters.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

std::string point(OutlinePoint p) { return number(p.x) + " " + number(p.y); }

// Printable ASCII for an XML comment; "--" may not appear in one.
std::string commentText(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c < 0x20 || c > 0x7E) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else if (c == '-' && !out.empty() && out.back() == '-') {
      out += " -";
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

std::string SvgPathData(const GlyphOutline& outline) {
  std::string d;
  for (const OutlineContour& c : outline.contours) {
    if (!d.empty()) d += ' ';
    d += "M" + point(c.start);
    for (const OutlineSegment& s : c.segments) {
      d += s.cubic ? " C" + point(s.c1) + " " + point(s.c2) + " " + point(s.end) : " L" + point(s.end);
    }
    d += " Z";
  }
  return d;
}

std::string GlyphSvg(const NativeFont& font, const NativeGlyph& glyph) {
  GlyphOutline outline = ResolveGlyphOutline(font, glyph);
  OutlineBounds box = BoundsOf(outline);
  // The origin and advance are added even for a glyph without contours, so the view always has
  // something to span.
  box.Add({0, 0});
  box.Add({static_cast<double>(glyph.advance), 0});
  if (font.ascender) box.Add({0, static_cast<double>(*font.ascender)});
  // The descender is accepted with either sign: 200 and -200 both put the point at y = -200.
  if (font.descender) box.Add({0, -static_cast<double>(std::abs(*font.descender))});
  const double left = box.xMin - kMargin, top = box.yMax + kMargin;
  const double width = box.xMax - box.xMin + 2 * kMargin, height = box.yMax - box.yMin + 2 * kMargin;

  std::string label = "code " + std::to_string(glyph.code);
  if (glyph.unicode) {
    char u[16];
    std::snprintf(u, sizeof u, " U+%04X", *glyph.unicode);
    label += u;
  }
  if (!glyph.name.empty()) label += " " + glyph.name;
  label += ", advance " + std::to_string(glyph.advance) + ", " + font.DisplayName();

  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<!-- " + commentText(label) + " -->\n";
  // The view is in y-down terms, so its upper edge is -top. With a box from -200 to 800, top is
  // 850 and height 1100: the view runs from -850 to 250 and is shown 550 pixels high.
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + number(left) + " " + number(-top) + " " +
         number(width) + " " + number(height) + "\" width=\"" + number(std::ceil(width / 2)) +
         "\" height=\"" + number(std::ceil(height / 2)) + "\">\n";
  svg += "  <g transform=\"scale(1 -1)\">\n";
  svg += "    <g stroke=\"#4a90d9\" stroke-width=\"" + number(kGuideWidth) + "\" fill=\"none\">\n";
  svg += "      <line x1=\"" + number(left) + "\" y1=\"0\" x2=\"" + number(left + width) + "\" y2=\"0\"/>\n";
  // Vertical guides at the origin and the advance, spanning the whole view from top - height up to
  // top.
  for (double x : {0.0, static_cast<double>(glyph.advance)}) {
    svg += "      <line x1=\"" + number(x) + "\" y1=\"" + number(top - height) + "\" x2=\"" + number(x) +
           "\" y2=\"" + number(top) + "\"/>\n";
  }
  svg += "    </g>\n";
  if (!outline.empty()) svg += "    <path fill=\"black\" d=\"" + SvgPathData(outline) + "\"/>\n";
  svg += "  </g>\n</svg>\n";
  return svg;
}

}  // namespace vez
