/*
 * Draws a font's glyph entries as a grid picture and collects the matching text report.
 * DrawProofSheet sorts the entries by code, compares them with the TrueType font if there is one,
 * fixes the layout, then paints header, cells, grid lines and the list of worst entries before
 * saving. The comparisons live in the ProofReport, sorted worst first; header, report lines and
 * worst list all rely on that order, so compareAll has to run before them. The cells follow code
 * order instead and find their comparison by glyph pointer.
 */
#include "proof/proof_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "nativefile/glyph_outline.h"
#include "proof/canvas.h"
#include "proof/glyph_layers.h"
#include "proof/proof_style.h"

namespace vez {

namespace style = proof_style;

namespace {

constexpr int kMargin = 16;
constexpr int kMinCellWidth = 92;
constexpr double kCellEms = 1.25;   // cell width in ems
constexpr double kPadEms = 0.08;    // room above and below the glyph
constexpr int kLegendSwatch = 11;
constexpr double kAboveEms = 0.8, kBelowEms = 0.2;
constexpr double kMostAboveEms = 1.1, kMostBelowEms = 0.4;

std::string percent(double v) {
  char text[16];
  // Rounds down, so a figure just under the bound does not print as if it met it: 0.97996 gives
  // 97.9%, where ordinary rounding would show 98.0%. Likewise 100.0% is not shown for 0.9996.
  std::snprintf(text, sizeof text, "%.1f%%", std::floor(v * 1000) / 10);
  return text;
}

std::string verdict(const ComparedEntry& e) {
  const GlyphComparison& c = e.comparison;
  // The unmatched case comes first, since without a TrueType glyph there is no agreement figure to
  // print.
  if (!c.matched) return "no TrueType glyph";
  if (c.BlankMismatch()) return c.nativeBlank ? "blank, TrueType's not" : "TrueType's blank";
  return percent(c.agreement);
}

std::string countText(std::size_t n, const char* what) { return std::to_string(n) + " " + what; }

std::vector<const NativeGlyph*> byCode(const NativeFont& font) {
  std::vector<const NativeGlyph*> list;
  // The list points into font.glyphs, so the font must outlive it and its glyph vector must not
  // change meanwhile.
  for (const NativeGlyph& g : font.glyphs) list.push_back(&g);
  // Stable, so entries that share a code keep their order in the file.
  std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->code < b->code; });
  return list;
}

struct SheetLayout {
  int cellWidth = 0, glyphHeight = 0, labelHeight = 0, cellHeight = 0;
  int columns = 0, rows = 0, headerHeight = 0, footerHeight = 0;
  double scale = 0, above = 0;
};

SheetLayout layoutFor(const NativeFont& font, const ProofOptions& o, std::size_t entries, bool worstList) {
  SheetLayout l;
  const double hostEm = HostEmOf(o);
  // Asks for the glyphs' own reach as well, so that tall glyphs do not run out of their cells as
  // soon as they pass the ascender.
  VerticalRoom room = VerticalRoomOf(font, hostEm, true);
  l.scale = o.size / hostEm;
  const double pad = o.size * kPadEms;
  // Distance in pixels from a cell's top to its baseline. With an em of 1000, size 64 and 800
  // units above, this is 51.2 + 5.12 = 56.32, which drawCell rounds to 56.
  l.above = room.above * l.scale + pad;
  // The minimum keeps room for the labels at small sizes: size 64 asks for 80 pixels and gets 92,
  // size 100 gets 125.
  l.cellWidth = std::max(kMinCellWidth, static_cast<int>(std::ceil(o.size * kCellEms)));
  l.glyphHeight = static_cast<int>(std::ceil((room.above + room.below) * l.scale + 2 * pad));
  // Two text lines, code with Unicode value and then name, plus a third for the verdict when
  // comparing. drawCell steps through the same lines, so a line added there needs room here.
  l.labelHeight = (o.against ? 3 : 2) * style::kLineHeight + 4;
  l.cellHeight = l.glyphHeight + l.labelHeight;
  // At least one column, because the row count below and the cell positions in DrawProofSheet
  // divide by it.
  l.columns = std::max(1, o.columns);
  // Rounds up to whole rows: 17 entries in 16 columns give (17 + 15) / 16 = 2. No entries give no
  // rows.
  l.rows = static_cast<int>((entries + l.columns - 1) / l.columns);
  // Mirrors the steps of y in drawHeader: title, counts, legend and, when comparing, the agreement
  // line. The two have to change together, or the header runs into the grid.
  l.headerHeight = kMargin + style::kTitleSize + 4 + (o.against ? 3 : 2) * style::kLineHeight + 10;
  // One line for the heading, five for ten entries in two columns, and one spare.
  l.footerHeight = worstList ? (2 + static_cast<int>(kWorstListed / 2)) * style::kLineHeight : 0;
  return l;
}

void legendItem(Canvas& c, int& x, int baseline, COLORREF color, const std::string& text) {
  c.FillRect(x, baseline - kLegendSwatch + 1, x + kLegendSwatch, baseline + 1, color);
  // x is the caller's and moves past the swatch and its text, so successive calls lay the items
  // out from left to right.
  x += kLegendSwatch + 5;
  x += c.Text(x, baseline, text, style::kInk, style::kLabelSize) + 16;
}

void drawHeader(Canvas& c, const NativeFont& font, const ProofOptions& o, const ProofReport& r) {
  int y = kMargin + style::kTitleSize;
  std::string title = font.DisplayName().empty() ? o.fileName : font.DisplayName();
  c.Text(kMargin, y, title, style::kInk, style::kTitleSize, -1, true);
  std::size_t outlines = 0, references = 0, empty = 0;
  for (const NativeGlyph& g : font.glyphs) {
    // Components are tested first, so an entry with both components and nodes counts as a
    // composite, and each entry is counted once.
    if (!g.components.empty()) ++references;
    else if (!g.nodes.empty()) ++outlines;
    else ++empty;
  }
  y += style::kLineHeight + 4;
  std::string counts = countText(font.glyphs.size(), "glyph entries") + ": " + countText(outlines, "outlines") +
                       ", " + countText(references, "composites as references") + ", " +
                       countText(empty, "without outline") + "; " + countText(font.kernPairs, "kerning pairs") +
                       "   (" + o.fileName + ", " + std::to_string(static_cast<int>(o.size)) + " px per em)";
  c.Text(kMargin, y, counts, style::kQuiet, style::kLabelSize);
  y += style::kLineHeight;
  int x = kMargin;
  if (!o.against) {
    legendItem(c, x, y, style::kNative, "native file, drawn from its own records");
    return;
  }
  std::size_t failing = std::count_if(r.compared.begin(), r.compared.end(), [](auto& e) { return e.Fails(); });
  auto mix = [](int under, int over) {
    return static_cast<int>(std::lround(under * (1 - style::kNativeOpacityOver) + over * style::kNativeOpacityOver));
  };
  // The legend has to show the colour that overlapping layers take on, so it blends each channel
  // with the native layer's opacity. At 0.7 red becomes 255 * 0.3 + 22 * 0.7 = 91.9, rounded to
  // 92.
  const COLORREF both = RGB(mix(GetRValue(style::kTrueType), GetRValue(style::kNative)),
                            mix(GetGValue(style::kTrueType), GetGValue(style::kNative)),
                            mix(GetBValue(style::kTrueType), GetBValue(style::kNative)));
  legendItem(c, x, y, style::kNative, "native file");
  legendItem(c, x, y, style::kTrueType, "TrueType by FreeType (" + o.againstName + "), beneath");
  legendItem(c, x, y, both, "both");
  legendItem(c, x, y, style::kDiffer, "pixels that differ");
  y += style::kLineHeight;
  std::string agreement = "agreement (intersection over union of the two renderings): " +
                          countText(r.compared.size(), "compared") + ", " +
                          countText(failing, "below 98% or unmatched");
  // The front entry is the worst because compareAll has sorted the list; an empty list has no
  // front.
  if (!r.compared.empty()) agreement += ", worst " + verdict(r.compared.front());
  c.Text(kMargin, y, agreement, failing == 0 ? style::kQuiet : style::kDiffer, style::kLabelSize);
}

void drawCell(Canvas& c, const Rasterizer& rasterizer, const NativeFont& font, const ProofOptions& o,
              const SheetLayout& l, const NativeGlyph& g, const ComparedEntry* compared, int left, int top) {
  // Each cell draws only its top and left border. The next cells supply the other two sides, and
  // DrawProofSheet closes the grid at the right and bottom.
  c.FillRect(left, top, left + l.cellWidth, top + 1, style::kCellBorder);
  c.FillRect(left, top, left + 1, top + l.cellHeight, style::kCellBorder);
  GlyphArea area{left + 1, top + 1, l.cellWidth - 1, l.glyphHeight - 1, 0, top + static_cast<int>(std::lround(l.above))};
  OutlineBounds box = BoundsOf(ResolveGlyphOutline(font, g));
  // Origin and advance join the box, so both guide ticks are centred along with the glyph, and a
  // blank glyph still has its advance width as extent.
  box.Add({0, 0});
  box.Add({static_cast<double>(g.advance), 0});
  const double extent = (box.xMax - box.xMin) * l.scale;
  // Centres what fits with two pixels to spare on each side. Anything wider starts two pixels in
  // and overruns on the right only.
  const double start = extent <= area.width - 4 ? (area.width - extent) / 2 : 2;
  // Subtracting the box's left edge turns the start of the extent into the position of the origin.
  // A glyph reaching 50 units left at scale 0.064 moves its origin 3.2 pixels to the right.
  area.originX = left + 1 + static_cast<int>(std::lround(start - box.xMin * l.scale));
  c.FillRect(area.left, area.baseline, area.left + area.width, area.baseline + 1, style::kGuide);
  const int advanceX = area.originX + static_cast<int>(std::lround(g.advance * l.scale));
  for (int x : {area.originX, advanceX}) c.FillRect(x, area.baseline - 3, x + 1, area.baseline + 4, style::kGuide);

  // The TrueType layer needs a matched glyph. Without one face stays null, and the glyph index 0
  // passed beside it stands for no glyph.
  const TrueTypeFace* face = compared != nullptr && compared->comparison.matched ? o.against : nullptr;
  unsigned ttGlyph = face ? compared->comparison.trueTypeGlyph : 0;
  double ttScale = o.against ? TrueTypeScale(*o.against, o.size) : 0;
  GlyphLayers layers = RenderLayers(rasterizer, font, g, l.scale, face, ttGlyph, ttScale, area);
  PaintLayers(c, layers, area, style::kNativeOpacityOver);

  const int right = left + l.cellWidth - 2;
  int y = top + l.glyphHeight + style::kLineHeight - 2;
  char unicode[16] = "";
  // Pads to at least four digits and lets longer values grow: U+0041, U+1F600. Without a value the
  // text stays empty.
  if (g.unicode) std::snprintf(unicode, sizeof unicode, "U+%04X", *g.unicode);
  int x = left + 4;
  x += c.Text(x, y, std::to_string(g.code), style::kInk, style::kLabelSize, right, true) + 6;
  c.Text(x, y, unicode, style::kQuiet, style::kLabelSize, right);
  y += style::kLineHeight;
  c.Text(left + 4, y, g.name, style::kInk, style::kLabelSize, right);
  if (compared != nullptr) {
    y += style::kLineHeight;
    c.Text(left + 4, y, verdict(*compared), compared->Fails() ? style::kDiffer : style::kQuiet, style::kLabelSize,
           right, compared->Fails());
  }
}

void drawWorst(Canvas& c, const ProofReport& r, int top) {
  int y = top + style::kLineHeight;
  c.Text(kMargin, y, "worst agreement:", style::kInk, style::kLabelSize, -1, true);
  const int columnWidth = (c.width() - 2 * kMargin) / 2;
  for (std::size_t i = 0; i < r.compared.size() && i < kWorstListed; ++i) {
    const ComparedEntry& e = r.compared[i];
    // Fills the two columns row by row, so reading across keeps the order: entry 3 lands in the
    // right column on the second line below the heading.
    int x = kMargin + static_cast<int>(i % 2) * columnWidth;
    int line = y + static_cast<int>(1 + i / 2) * style::kLineHeight;
    c.Text(x, line, verdict(e) + "  " + EntryLabel(*e.glyph), e.Fails() ? style::kDiffer : style::kInk,
           style::kLabelSize, x + columnWidth - 8);
  }
}

void compareAll(const Rasterizer& rasterizer, const NativeFont& font, const ProofOptions& o,
                const std::vector<const NativeGlyph*>& glyphs, ProofReport& r) {
  if (!o.against) return;
  for (const NativeGlyph* g : glyphs) r.compared.push_back({g, CompareGlyph(rasterizer, *o.against, font, *g, o.size)});
  std::stable_sort(r.compared.begin(), r.compared.end(), [](const ComparedEntry& a, const ComparedEntry& b) {
    // Failing entries go ahead of passing ones whatever their figure says, since an unmatched or
    // one-sided blank glyph fails without regard to its agreement. Within each group the lowest
    // agreement leads, and ties keep code order.
    if (a.Fails() != b.Fails()) return a.Fails();
    return a.comparison.agreement < b.comparison.agreement;
  });
}

void reportLines(const NativeFont& font, const ProofOptions& o, ProofReport& r) {
  r.lines.push_back(o.fileName + ": " + font.DisplayName() + ", " + countText(font.glyphs.size(), "glyph entries"));
  if (!o.against) return;
  std::size_t failing = std::count_if(r.compared.begin(), r.compared.end(), [](auto& e) { return e.Fails(); });
  r.lines.push_back("against " + o.againstName + " at " + std::to_string(static_cast<int>(o.size)) +
                    " px per em: " + countText(r.compared.size(), "compared") + ", " +
                    countText(failing, "below 98% or unmatched"));
  for (std::size_t i = 0; i < r.compared.size() && i < kWorstListed; ++i) {
    r.lines.push_back("  " + verdict(r.compared[i]) + "  " + EntryLabel(*r.compared[i].glyph));
  }
}

}  // namespace

bool ComparedEntry::Fails() const {
  // The bound itself passes: exactly 0.98 is good.
  return !comparison.matched || comparison.BlankMismatch() || comparison.agreement < style::kGoodAgreement;
}

double HostEmOf(const ProofOptions& o) { return o.against ? o.against->HostEm() : kDefaultHostEm; }

VerticalRoom VerticalRoomOf(const NativeFont& font, double hostEm, bool allGlyphs) {
  VerticalRoom room{kAboveEms * hostEm, kBelowEms * hostEm};
  // Both values must be present and the ascender positive, otherwise the font box is tried. The
  // descender's sign is dropped, so -200 and 200 both give 200 units below.
  if (font.ascender && font.descender && *font.ascender > 0) {
    room = {static_cast<double>(*font.ascender), static_cast<double>(std::abs(*font.descender))};
  } else if (font.box && font.box->yMax > font.box->yMin) {
    // A box that lies wholly on one side of the baseline gives zero room on the other, not a
    // negative amount.
    room = {static_cast<double>(std::max<int>(0, font.box->yMax)), static_cast<double>(std::max<int>(0, -font.box->yMin))};
  }
  // Glyphs that reach beyond get room too, up to a limit (a font box is
  // often far larger than any glyph a sheet shows).
  for (const NativeGlyph& g : font.glyphs) {
    if (!allGlyphs) break;
    for (const NativeNode& n : g.nodes) {
      // Glyphs can only enlarge the room. With an em of 1000 a node at 1300 raises it to 1100 at
      // most, while an ascender already above that limit is left as it is.
      room.above = std::max(room.above, std::min<double>(n.y, kMostAboveEms * hostEm));
      room.below = std::max(room.below, std::min<double>(-n.y, kMostBelowEms * hostEm));
    }
  }
  return room;
}

std::string EntryLabel(const NativeGlyph& g) {
  std::string text = std::to_string(g.code);
  if (g.unicode) {
    char u[16];
    std::snprintf(u, sizeof u, " U+%04X", *g.unicode);
    text += u;
  }
  if (!g.name.empty()) text += " " + g.name;
  return text;
}

bool DrawProofSheet(const Rasterizer& rasterizer, const NativeFont& font, const ProofOptions& o,
                    const std::string& outPath, ProofReport& r, std::string& error) {
  std::vector<const NativeGlyph*> glyphs = byCode(font);
  compareAll(rasterizer, font, o, glyphs, r);
  reportLines(font, o, r);
  SheetLayout l = layoutFor(font, o, glyphs.size(), o.against != nullptr);
  // The extra pixel here and in the height holds the grid's closing line: 16 columns of 92 give 32
  // + 1472 + 1 = 1505.
  const int width = 2 * kMargin + l.columns * l.cellWidth + 1;
  const int height = l.headerHeight + l.rows * l.cellHeight + 1 + l.footerHeight + kMargin;
  Canvas c(rasterizer, width, height, style::kBackground);
  drawHeader(c, font, o, r);
  std::unordered_map<const NativeGlyph*, const ComparedEntry*> comparisonOf;
  // The map holds pointers into r.compared, so that vector must not be sorted or extended from
  // here until the cells are drawn.
  for (const ComparedEntry& e : r.compared) comparisonOf[e.glyph] = &e;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    auto found = comparisonOf.find(glyphs[i]);
    const ComparedEntry* compared = found != comparisonOf.end() ? found->second : nullptr;
    int left = kMargin + static_cast<int>(i % l.columns) * l.cellWidth;
    int top = l.headerHeight + static_cast<int>(i / l.columns) * l.cellHeight;
    drawCell(c, rasterizer, font, o, l, *glyphs[i], compared, left, top);
  }
  // The grid's closing lines.
  const int gridBottom = l.headerHeight + l.rows * l.cellHeight;
  c.FillRect(kMargin, gridBottom, kMargin + l.columns * l.cellWidth + 1, gridBottom + 1, style::kCellBorder);
  c.FillRect(kMargin + l.columns * l.cellWidth, l.headerHeight, kMargin + l.columns * l.cellWidth + 1, gridBottom,
             style::kCellBorder);
  if (o.against) drawWorst(c, r, gridBottom);
  // The report is already filled by now, so a caller still has its lines and comparisons when
  // saving fails.
  if (!c.Save(outPath)) {
    error = outPath + ": cannot write the picture";
    return false;
  }
  return true;
}

}  // namespace vez
