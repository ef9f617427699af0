// One glyph large: the outline filled lightly and stroked, the on-curve
// points, control points and handles, the baseline, origin and advance
// width, and with a TrueType font its glyph beneath and the differences.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "nativefile/glyph_outline.h"
#include "proof/canvas.h"
#include "proof/glyph_layers.h"
#include "proof/proof_sheet.h"
#include "proof/proof_style.h"

namespace vez {

namespace style = proof_style;

namespace {

constexpr int kMargin = 24;
constexpr int kMinWidth = 560;
constexpr double kNativeOpacityView = 0.35;  // light, so that the points show
constexpr double kStrokeWidth = 1.5;
constexpr double kHandleWidth = 1.0;
constexpr double kPointHalf = 3.5;
constexpr double kControlRadius = 3.5;
constexpr double kRingWidth = 1.5;

// originX and baseline are canvas pixels with y down. transform() measures the baseline from the
// bottom edge instead: height 600 and baseline 450 give an offset of 150.
struct ViewGeometry {
  double scale = 0;
  int originX = 0, baseline = 0, width = 0, height = 0, headerHeight = 0;
  // From host units to the canvas' y-up pixels.
  PixelTransform transform() const { return {scale, static_cast<double>(originX), static_cast<double>(height - baseline)}; }
};

// Sizes the picture around the outline's box, widened to take in the origin, the advance width and
// the font's room above and below the baseline. The guides therefore fit even when the glyph is
// blank or much smaller than its advance.
ViewGeometry geometryFor(const NativeFont& font, const NativeGlyph& g, const GlyphOutline& outline,
                         const ProofOptions& o) {
  ViewGeometry v;
  const double hostEm = HostEmOf(o);
  v.scale = o.size / hostEm;
  VerticalRoom room = VerticalRoomOf(font, hostEm, false);
  OutlineBounds box = BoundsOf(outline);
  box.Add({0, room.above});
  box.Add({static_cast<double>(g.advance), -room.below});
  // Holds the title and the three text lines of DrawGlyphView. Their last baseline is at kMargin +
  // kTitleSize + 3 * kLineHeight + 4, which leaves 4 pixels; another line needs a larger header.
  v.headerHeight = kMargin + style::kTitleSize + 3 * style::kLineHeight + 8;
  const int glyphWidth = static_cast<int>(std::ceil((box.xMax - box.xMin) * v.scale));
  v.width = std::max(kMinWidth, glyphWidth + 2 * kMargin);
  // Centres the box, not the origin: with width 560, glyphWidth 400 and a left edge at -20 pixels,
  // originX is 80 + 20 = 100 and the box starts at 80.
  v.originX = (v.width - glyphWidth) / 2 - static_cast<int>(std::lround(box.xMin * v.scale));
  v.baseline = v.headerHeight + kMargin + static_cast<int>(std::lround(box.yMax * v.scale));
  // yMin is at or below the baseline, so its negation is the depth under it. The second margin
  // leaves space for the labels that drawGuides puts below the bottom line.
  v.height = v.baseline + static_cast<int>(std::lround(-box.yMin * v.scale)) + 2 * kMargin;
  return v;
}

// Works in canvas rows with y down, so the room above is subtracted from the baseline and the room
// below is added.
void drawGuides(Canvas& c, const NativeGlyph& g, const ViewGeometry& v, const VerticalRoom& room) {
  const int advanceX = v.originX + static_cast<int>(std::lround(g.advance * v.scale));
  const int top = v.baseline - static_cast<int>(std::lround(room.above * v.scale));
  const int bottom = v.baseline + static_cast<int>(std::lround(room.below * v.scale));
  c.FillRect(0, v.baseline, c.width(), v.baseline + 1, style::kGuide);
  // Dashes of 4 pixels with gaps of 4 set these two lines apart from the solid baseline.
  for (int y : {top, bottom}) {
    for (int x = 0; x < c.width(); x += 8) c.FillRect(x, y, x + 4, y + 1, style::kGuide);
  }
  for (int x : {v.originX, advanceX}) c.FillRect(x, top - 8, x + 1, bottom + 8, style::kGuide);
  c.Text(v.originX + 4, bottom + 8 + style::kLineHeight, "0", style::kQuiet, style::kLabelSize);
  const std::string advance = "advance " + std::to_string(g.advance);
  const int advanceWidth = Canvas::TextWidth(advance, style::kLabelSize);
  // The label stands right of the advance line when it fits, else left of it. With advanceX 500, a
  // label 70 wide and a canvas of 560, 574 is too far, so it starts at 426 and ends 4 pixels
  // before the line.
  const int advanceLeft = advanceX + 4 + advanceWidth <= c.width() ? advanceX + 4 : advanceX - 4 - advanceWidth;
  c.Text(advanceLeft, bottom + 8 + style::kLineHeight, advance, style::kQuiet, style::kLabelSize);
}

// Points, control points and the handles between them, over the outline.
void drawPoints(Canvas& c, const Rasterizer& rasterizer, const GlyphOutline& outline, const PixelTransform& t) {
  // Each kind of mark is collected over all contours and filled in one go, so the stacking order
  // below holds for the whole glyph and not just within a contour.
  PixelOutline handles, controls, points, starts;
  for (const OutlineContour& contour : outline.contours) {
    OutlinePoint from = t.Apply(contour.start);
    for (const OutlineSegment& s : contour.segments) {
      OutlinePoint end = t.Apply(s.end);
      if (s.cubic) {
        OutlinePoint c1 = t.Apply(s.c1), c2 = t.Apply(s.c2);
        // A handle joins each control point to the on-curve point at its own end of the segment;
        // c1 and c2 are not joined to each other.
        AddLine(handles, from, c1, kHandleWidth);
        AddLine(handles, c2, end, kHandleWidth);
        AddRing(controls, c1, kControlRadius, kRingWidth);
        AddRing(controls, c2, kControlRadius, kRingWidth);
      }
      AddRectangle(points, {end.x - kPointHalf, end.y - kPointHalf}, {end.x + kPointHalf, end.y + kPointHalf});
      // A segment stores no start of its own, so the next one begins where this one ended.
      from = end;
    }
    OutlinePoint s = t.Apply(contour.start);
    // One pixel larger on each side than a normal point, 9 across against 7. Together with being
    // filled last, this keeps the start visible when the contour's final segment ends on it.
    AddRectangle(starts, {s.x - kPointHalf - 1, s.y - kPointHalf - 1}, {s.x + kPointHalf + 1, s.y + kPointHalf + 1});
  }
  c.Fill(rasterizer.Stroke(ToPixels(outline, t), kStrokeWidth), style::kNative);
  c.Fill(handles, style::kControl, 0.7);
  c.Fill(controls, style::kControl);
  c.Fill(points, style::kNative);
  c.Fill(starts, style::kStart);
}

// Counts the start of each contour, three nodes for a cubic and one for a line: two cubics and a
// line make 1 + 6 + 1 = 8. A final segment that returns to the start is still counted.
std::size_t nodeCount(const GlyphOutline& outline) {
  std::size_t n = 0;
  for (const OutlineContour& c : outline.contours) {
    n += 1;
    for (const OutlineSegment& s : c.segments) n += s.cubic ? 3 : 1;
  }
  return n;
}

}  // namespace

// Paints from back to front: guides, glyph layers, points, then the header text. The report
// receives its lines before the picture is saved, so they are there even when saving fails, which
// is the one case that sets error and returns false.
bool DrawGlyphView(const Rasterizer& rasterizer, const NativeFont& font, const NativeGlyph& g,
                   const ProofOptions& o, const std::string& outPath, ProofReport& r, std::string& error) {
  GlyphOutline outline = ResolveGlyphOutline(font, g);
  ViewGeometry v = geometryFor(font, g, outline, o);
  Canvas c(rasterizer, v.width, v.height, style::kBackground);
  VerticalRoom room = VerticalRoomOf(font, HostEmOf(o), false);
  drawGuides(c, g, v, room);

  std::optional<ComparedEntry> compared;
  // Has to come before RenderLayers, which takes the TrueType glyph index from it. The entry is
  // made with the address of g and is later added to the report, so g must live as long as the
  // report's entries are used.
  if (o.against) compared = ComparedEntry{&g, CompareGlyph(rasterizer, *o.against, font, g, o.size)};
  GlyphArea area{0, 0, v.width, v.height, v.originX, v.baseline};
  const bool matched = compared && compared->comparison.matched;
  // Without a match the face is passed as null, so the layers hold the native glyph alone.
  GlyphLayers layers = RenderLayers(rasterizer, font, g, v.scale, matched ? o.against : nullptr,
                                    matched ? compared->comparison.trueTypeGlyph : 0,
                                    o.against ? TrueTypeScale(*o.against, o.size) : 0, area);
  if (!layers.hasTrueType) {
    // PaintLayers would draw a lone native glyph solid and bury the points, so it is blended
    // lightly here instead.
    c.Blend(layers.native, 0, 0, style::kNative, kNativeOpacityView);
  } else {
    PaintLayers(c, layers, area, kNativeOpacityView);
  }
  drawPoints(c, rasterizer, outline, v.transform());

  int y = kMargin + style::kTitleSize;
  c.Text(kMargin, y, EntryLabel(g), style::kInk, style::kTitleSize, -1, true);
  y += style::kLineHeight + 4;
  // The component count and the problems appear only when there are some. The same text goes to
  // the picture and to the report.
  std::string facts = std::to_string(outline.contours.size()) + " contours, " + std::to_string(nodeCount(outline)) +
                      " nodes" + (g.components.empty() ? "" : ", " + std::to_string(g.components.size()) +
                                                                      " component references") +
                      "; advance " + std::to_string(g.advance) + ", side-bearing shift " +
                      std::to_string(g.sideBearingShift) + (outline.problems ? "; problems: " + std::to_string(outline.problems) : "");
  c.Text(kMargin, y, facts, style::kQuiet, style::kLabelSize);
  y += style::kLineHeight;
  c.Text(kMargin, y, font.DisplayName() + " (" + o.fileName + ", " + std::to_string(static_cast<int>(o.size)) +
                         " px per em)", style::kQuiet, style::kLabelSize);
  r.lines.push_back(o.fileName + ": " + EntryLabel(g) + ": " + facts);
  if (compared) {
    y += style::kLineHeight;
    const GlyphComparison& k = compared->comparison;
    // snprintf cuts the text at 159 characters, so a very long font name can push the agreement
    // figure off the end.
    char text[160];
    if (!k.matched) std::snprintf(text, sizeof text, "no glyph of %s for it", o.againstName.c_str());
    else std::snprintf(text, sizeof text, "against glyph %u of %s (orange, beneath; differences red): agreement %.2f%%%s",
                       k.trueTypeGlyph, o.againstName.c_str(), k.agreement * 100,
                       k.BlankMismatch() ? ", one side blank" : "");
    // The comparison's own verdict picks the colour: a failed entry is written in the colour of
    // the difference pixels.
    c.Text(kMargin, y, text, compared->Fails() ? style::kDiffer : style::kQuiet, style::kLabelSize);
    r.lines.push_back(text);
    r.compared.push_back(*compared);
  }
  if (!c.Save(outPath)) {
    error = outPath + ": cannot write the picture";
    return false;
  }
  return true;
}

}  // namespace vez
