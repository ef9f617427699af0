// The outline conversion against FreeType's reading of the same glyphs: for
// every glyph of the Debian fonts of fonts-dejavu-core (and its -extra
// companion), fonts-liberation2 and fonts-freefont-ttf, the glyph layer's
// payload (driven with the real reader, pass 1 and pass 2) and FreeType's
// unscaled, unhinted outline must have the same contours with the same start
// points, every on-curve point in place after scaling, and every cubic
// within 3 font units (in host units: 3 / UnitDivisor) of the quadratic
// arcs it stands for, plus the rounding to whole host units. Composites are
// checked both decomposed (PasteComposites) and as references, expanded the
// way the host draws them (the second run looks at composites only). Prints, per font, the largest deviation and the
// 99.9th percentile in host units. Fonts that are not installed are skipped.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "outline/component_ref.h"
#include "outline/node_encoding.h"
#include "outline/run_conversion.h"
#include "tests/fonts/convert_fonts_support.h"
#include "tests/support/glyph_passes.h"

namespace vez::test {
namespace {

// The last holds a font of 256 units per em, whose tables are too long to
// load without the LargeTables setting.
const char* const kFontFolders[] = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/truetype/liberation2",
    "/usr/share/fonts/truetype/freefont",
    "/usr/share/fonts/truetype/droid",
};

// What rounding a coordinate to whole host units may add (per coordinate).
// What the fit may stray is the conversion's own tolerance (RunTolerance).
constexpr double kHalfUnit = 0.5;

constexpr bool kSanitizedBuild =
#if defined(__SANITIZE_ADDRESS__)
    true;
#else
    false;
#endif

std::vector<std::string> InstalledFonts() {
  std::vector<std::string> fonts = FontFilesIn(kFontFolders);
  if (fonts.empty()) fonts.push_back("");  // one case that skips
  return fonts;
}

struct P {
  double x = 0, y = 0;
};
double Dist(P a, P b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

enum class Kind { Line, Conic, Cubic };
struct Seg {
  Kind kind;
  P c1, c2, end;
  bool implied = false;  // FreeType's: the end is an implied on-curve point
};
struct Contour {
  P start;
  std::vector<Seg> segs;
};
using Outline = std::vector<Contour>;

P Eval(P from, const Seg& s, double t) {
  double u = 1 - t;
  switch (s.kind) {
    case Kind::Line:
      return {u * from.x + t * s.end.x, u * from.y + t * s.end.y};
    case Kind::Conic:
      return {u * u * from.x + 2 * u * t * s.c1.x + t * t * s.end.x,
              u * u * from.y + 2 * u * t * s.c1.y + t * t * s.end.y};
    case Kind::Cubic:
      return {u * u * u * from.x + 3 * u * u * t * s.c1.x + 3 * u * t * t * s.c2.x + t * t * t * s.end.x,
              u * u * u * from.y + 3 * u * u * t * s.c1.y + 3 * u * t * t * s.c2.y + t * t * t * s.end.y};
  }
  return s.end;
}

// ---- FreeType's outline, in host units -------------------------------------

// FreeType moves an unscaled outline horizontally by lsb - xMin (hmtx side
// bearing, header xMin) so that the side bearing holds; the host does that
// itself from the glyph's metrics (record 1216), so the comparison takes the
// move back (shift, font units).
//
// The arcs are made from FreeType's points and tags as TrueType defines
// them, with exact midpoints between off-curve points (FreeType's own
// decomposition takes them in whole font units).
bool FreeTypeOutline(FT_Face face, unsigned g, double divisor, FT_Pos shift, Outline& out) {
  if (FT_Load_Glyph(face, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  const FT_Outline& o = face->glyph->outline;
  auto point = [&](int i) { return P{(o.points[i].x - shift) / divisor, o.points[i].y / divisor}; };
  auto on = [&](int i) { return (o.tags[i] & FT_CURVE_TAG_ON) != 0; };
  auto mid = [](P a, P b) { return P{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
  out.clear();
  int first = 0;
  for (int c = 0; c < o.n_contours; ++c) {
    const int last = o.contours[c];
    if (last < first) return false;
    std::vector<int> order;
    Contour contour;
    if (on(first)) {
      contour.start = point(first);
      for (int i = first + 1; i <= last; ++i) order.push_back(i);
    } else if (on(last)) {
      contour.start = point(last);
      for (int i = first; i < last; ++i) order.push_back(i);
    } else {
      contour.start = mid(point(last), point(first));
      for (int i = first; i <= last; ++i) order.push_back(i);
    }
    bool pending = false;
    P control;
    for (int i : order) {
      if (on(i)) {
        contour.segs.push_back({pending ? Kind::Conic : Kind::Line, control, {}, point(i), false});
        pending = false;
      } else {
        if (pending) contour.segs.push_back({Kind::Conic, control, {}, mid(control, point(i)), true});
        control = point(i);
        pending = true;
      }
    }
    contour.segs.push_back({pending ? Kind::Conic : Kind::Line, control, {}, contour.start, false});
    out.push_back(std::move(contour));
    first = last + 1;
  }
  return true;
}

// ---- our outline -----------------------------------------------------------

void AppendNodes(const std::uint8_t* payload, std::size_t size, std::int16_t dx, std::int16_t dy, Outline& out) {
  P c1, c2;
  for (std::size_t i = 0; i < size / kNodeSize; ++i) {
    TOutlineNode n = ReadNode(payload + i * kNodeSize);
    P p{static_cast<double>(static_cast<std::int16_t>(n.x + dx)), static_cast<double>(static_cast<std::int16_t>(n.y + dy))};
    switch (n.type) {
      case ntMoveTo: out.push_back({p, {}}); break;
      case ntLineTo: out.back().segs.push_back({Kind::Line, {}, {}, p}); break;
      case ntCurveCtl1: c1 = p; break;
      case ntCurveCtl2: c2 = p; break;
      case ntCurveTo: out.back().segs.push_back({Kind::Cubic, c1, c2, p}); break;
      default: break;
    }
  }
}

// A glyph as the host draws it: its nodes, or for a reference list the
// referenced glyphs' nodes, each shifted by its reference's offset. The
// writer leaves out references to glyphs without a code.
Outline OurOutline(TGlyphStore& store, std::int16_t g, const std::set<std::uint16_t>& uncoded) {
  Outline out;
  TBlockNode* node = store.Find(g);
  if (node == nullptr || !node->HasPayload()) return out;
  if ((node->flags & nfComposite) == 0) {
    AppendNodes(node->data.get(), node->size, 0, 0, out);
    return out;
  }
  for (std::size_t r = 0; r < ReferenceCount(node->flags); ++r) {
    TComponentRef ref = DecodeComponentRef(node->data.get() + r * kComponentRefSize);
    TBlockNode* part = store.Find(ref.glyph);
    if (uncoded.count(static_cast<std::uint16_t>(ref.glyph)) != 0) continue;
    if (part != nullptr && part->HasPayload()) {
      AppendNodes(part->data.get(), part->size, static_cast<std::int16_t>(ref.dx), static_cast<std::int16_t>(ref.dy), out);
    }
  }
  return out;
}

// ---- distances -------------------------------------------------------------

std::vector<P> Sample(P from, const std::vector<Seg>& segs, int perSegment) {
  std::vector<P> pts{from};
  for (const Seg& s : segs) {
    for (int i = 1; i <= perSegment; ++i) pts.push_back(Eval(from, s, static_cast<double>(i) / perSegment));
    from = s.end;
  }
  return pts;
}

double SegmentDistance(P p, P a, P b) {
  double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
  return Dist(p, {a.x + t * dx, a.y + t * dy});
}

// An upper bound of the distance between two curves: points at equal
// fractions of their lengths.
double ArcLengthBound(const std::vector<P>& a, const std::vector<P>& b) {
  auto lengths = [](const std::vector<P>& pts) {
    std::vector<double> len{0};
    for (std::size_t i = 1; i < pts.size(); ++i) len.push_back(len.back() + Dist(pts[i - 1], pts[i]));
    return len;
  };
  std::vector<double> la = lengths(a), lb = lengths(b);
  double worst = 0;
  std::size_t j = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    double s = la.back() > 0 ? la[i] / la.back() * lb.back() : 0;
    while (j + 2 < b.size() && lb[j + 1] < s) ++j;
    double span = lb[j + 1] - lb[j];
    double t = span > 0 ? std::clamp((s - lb[j]) / span, 0.0, 1.0) : 0.0;
    P q{b[j].x + t * (b[j + 1].x - b[j].x), b[j].y + t * (b[j + 1].y - b[j].y)};
    worst = std::max(worst, Dist(a[i], q));
  }
  return worst;
}

// The Hausdorff distance of two dense polylines that run the same way: each
// point of one is measured against a window of the other around the place
// at the same fraction of its length (the curves lie a few units apart).
double NearestBound(const std::vector<P>& a, const std::vector<P>& b) {
  auto far = [](const std::vector<P>& from, const std::vector<P>& to) {
    const std::size_t window = std::max<std::size_t>(8, to.size() / 5);
    double worst = 0;
    for (std::size_t i = 0; i < from.size(); ++i) {
      std::size_t centre = i * (to.size() - 1) / std::max<std::size_t>(1, from.size() - 1);
      std::size_t lo = centre > window ? centre - window : 1;
      std::size_t hi = std::min(to.size() - 1, centre + window);
      double best = 1e300;
      for (std::size_t k = std::max<std::size_t>(lo, 1); k <= hi; ++k) {
        best = std::min(best, SegmentDistance(from[i], to[k - 1], to[k]));
      }
      worst = std::max(worst, best);
    }
    return worst;
  };
  return std::max(far(a, b), far(b, a));
}

double CurveDeviation(P ourFrom, const Seg& ours, P ftFrom, const std::vector<Seg>& chain, double bound) {
  std::vector<P> a = Sample(ourFrom, {ours}, 64);
  std::vector<P> b = Sample(ftFrom, chain, 32);
  double d = ArcLengthBound(a, b);
  if (d <= bound * 0.5) return d;
  return std::min(d, NearestBound(Sample(ourFrom, {ours}, 128), Sample(ftFrom, chain, 64)));
}

// ---- one glyph -------------------------------------------------------------

std::string Describe(P p) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.2f,%.2f", p.x, p.y);
  return buf;
}

std::string Describe(const Outline& outline) {
  std::string text;
  char buf[96];
  for (const Contour& c : outline) {
    std::snprintf(buf, sizeof buf, " M%.1f,%.1f", c.start.x, c.start.y);
    text += buf;
    for (const Seg& s : c.segs) {
      if (s.kind == Kind::Line) std::snprintf(buf, sizeof buf, " L%.1f,%.1f", s.end.x, s.end.y);
      if (s.kind == Kind::Conic) std::snprintf(buf, sizeof buf, " Q%.1f,%.1f %.1f,%.1f", s.c1.x, s.c1.y, s.end.x, s.end.y);
      if (s.kind == Kind::Cubic)
        std::snprintf(buf, sizeof buf, " C%.1f,%.1f %.1f,%.1f %.1f,%.1f", s.c1.x, s.c1.y, s.c2.x, s.c2.y, s.end.x, s.end.y);
      text += buf;
    }
  }
  return text;
}

struct GlyphCheck {
  double deviation = 0;  // host units
  std::string fault;     // empty when the outlines agree
};

// FreeType's arcs that our cubic s stands for, from segment j: the whole run
// up to the next point of the glyph's own, or one arc for an exact piece.
// Empty when s ends on neither.
std::vector<Seg> MatchingArcs(const Contour& f, std::size_t j, const Seg& s, double pointTolerance) {
  std::size_t runEnd = j;
  while (runEnd < f.segs.size() && f.segs[runEnd].kind == Kind::Conic) {
    if (!f.segs[runEnd++].implied) break;
  }
  if (runEnd > j && Dist(f.segs[runEnd - 1].end, s.end) <= pointTolerance) {
    return {f.segs.begin() + static_cast<long>(j), f.segs.begin() + static_cast<long>(runEnd)};
  }
  if (runEnd > j && f.segs[j].implied && Dist(f.segs[j].end, s.end) <= pointTolerance) return {f.segs[j]};
  return {};
}

// One contour against FreeType's; the first fault ends the walk.
void CompareContour(const Contour& o, const Contour& f, const std::string& where, double pointTolerance,
                    double curveBound, GlyphCheck& r) {
  auto fail = [&](std::string why) {
    if (r.fault.empty()) r.fault = where + ": " + std::move(why);
  };
  double d0 = Dist(o.start, f.start);
  r.deviation = std::max(r.deviation, d0);
  if (d0 > pointTolerance) fail("start point moved by " + std::to_string(d0));
  P oCur = o.start, fCur = f.start;
  std::size_t j = 0;
  for (const Seg& s : o.segs) {
    if (!r.fault.empty()) return;
    if (j >= f.segs.size()) return fail("more segments than FreeType's");
    if (s.kind == Kind::Line) {
      const Seg& t = f.segs[j++];
      double d = Dist(s.end, t.end);
      r.deviation = std::max(r.deviation, d);
      if (t.kind != Kind::Line || d > pointTolerance) {
        fail("line to " + Describe(s.end) + " does not match FreeType's " + Describe(t.end));
      }
      oCur = s.end;
      fCur = t.end;
      continue;
    }
    std::vector<Seg> chain = MatchingArcs(f, j, s, pointTolerance);
    if (chain.empty()) return fail("curve end " + Describe(s.end) + " not on FreeType's arcs");
    j += chain.size();
    double d = CurveDeviation(oCur, s, fCur, chain, curveBound);
    r.deviation = std::max(r.deviation, d);
    if (d > curveBound) fail("curve strays " + std::to_string(d));
    oCur = s.end;
    fCur = chain.back().end;
  }
  // The reference closes every contour explicitly; ours closes on-curve
  // ends implicitly. What remains must be the line back to the start.
  for (; j < f.segs.size(); ++j) {
    if (f.segs[j].kind != Kind::Line || Dist(f.segs[j].end, f.start) > 1e-9) {
      return fail("FreeType has segments the outline lacks");
    }
  }
}

GlyphCheck Compare(const Outline& ours, const Outline& ft, double pointTolerance, double curveBound) {
  GlyphCheck r;
  if (ours.size() != ft.size()) {
    r.fault = "contours " + std::to_string(ours.size()) + " vs FreeType's " + std::to_string(ft.size());
    return r;
  }
  for (std::size_t c = 0; c < ours.size() && r.fault.empty(); ++c) {
    CompareContour(ours[c], ft[c], "contour " + std::to_string(c), pointTolerance, curveBound, r);
  }
  return r;
}

// Rounding allowance of a glyph, per coordinate in host units: 1/2 for its
// own points; for each level of components 1/2 more for the rounded offset
// (or the rounded transformed point), the inner rounding grown by the
// component's matrix; and where FreeType transforms a component it rounds
// the result to whole font units too. The fit tolerance grows with the
// matrix as well.
struct Allowance {
  double rounding = kHalfUnit;  // ours
  double freeType = 0;          // FreeType's
  double scale = 1.0;           // largest row sum of the composed matrices
  bool composite = false;
};

Allowance AllowanceOf(FT_Face face, unsigned g, double divisor, int depth = 0) {
  Allowance a;
  if (depth > 8 || FT_Load_Glyph(face, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_RECURSE) != 0) return a;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_COMPOSITE) return a;
  struct Part {
    unsigned index;
    double norm;
    bool transformed;
  };
  std::vector<Part> parts;
  for (FT_UInt i = 0; i < slot->num_subglyphs; ++i) {
    FT_Int index, arg1, arg2;
    FT_UInt flags;
    FT_Matrix m;
    FT_Get_SubGlyph_Info(slot, i, &index, &flags, &arg1, &arg2, &m);
    double norm = std::max(std::fabs(m.xx / 65536.0) + std::fabs(m.xy / 65536.0),
                           std::fabs(m.yx / 65536.0) + std::fabs(m.yy / 65536.0));
    bool transformed = (flags & (FT_SUBGLYPH_FLAG_SCALE | FT_SUBGLYPH_FLAG_XY_SCALE | FT_SUBGLYPH_FLAG_2X2)) != 0;
    parts.push_back({static_cast<unsigned>(index), norm, transformed});
  }
  a = {0, 0, 0, true};
  for (const Part& part : parts) {
    Allowance inner = AllowanceOf(face, part.index, divisor, depth + 1);
    a.rounding = std::max(a.rounding, inner.rounding * part.norm + kHalfUnit);
    a.freeType = std::max(a.freeType, inner.freeType * part.norm + (part.transformed ? kHalfUnit / divisor : 0));
    a.scale = std::max(a.scale, inner.scale * part.norm);
  }
  return a;
}

// ---- the test --------------------------------------------------------------

class OutlineVsFreeTypeTest : public ::testing::TestWithParam<std::string> {};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  auto k = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
  return v[std::min(k, v.size() - 1)];
}

// The left side bearing of glyph g (TrueType: a glyph at or beyond
// numberOfHMetrics takes its entry of the leftSideBearing array).
int LeftSideBearing(GlyphPassFile& font, unsigned g) {
  int hhea = font.LoadTableSwapped(kTagHhea, kHheaCodes);
  int hmtx = font.LoadTable(kTagHmtx);
  if (hhea == 0 || hmtx == 0) return 0;
  unsigned metrics = font.TableRecord<THheaRecord>(hhea)->numberOfHMetrics;
  std::span<const std::uint8_t> data = font.TableData(hmtx);
  std::size_t at = g < metrics ? 4 * g + 2 : 4 * metrics + 2 * (g - metrics);
  if (at + 2 > data.size()) return 0;
  return static_cast<std::int16_t>((data[at] << 8) | data[at + 1]);
}

// FreeType's move of glyph g: lsb - xMin of the glyph, or, for a composite
// with a USE_MY_METRICS component, that component's own move.
FT_Pos FreeTypeShift(GlyphPassFile& font, FT_Face face, unsigned g, int depth = 0) {
  if (depth < 8 && FT_Load_Glyph(face, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_RECURSE) == 0 &&
      face->glyph->format == FT_GLYPH_FORMAT_COMPOSITE) {
    FT_GlyphSlot slot = face->glyph;
    for (FT_UInt i = 0; i < slot->num_subglyphs; ++i) {
      FT_Int index, arg1, arg2;
      FT_UInt flags;
      FT_Matrix m;
      FT_Get_SubGlyph_Info(slot, i, &index, &flags, &arg1, &arg2, &m);
      if ((flags & FT_SUBGLYPH_FLAG_USE_MY_METRICS) != 0) {
        return FreeTypeShift(font, face, static_cast<unsigned>(index), depth + 1);
      }
    }
  }
  TBlockNode* node = font.GlyphStore.Find(static_cast<std::int16_t>(g));
  return node != nullptr ? LeftSideBearing(font, g) - node->info->xMin : 0;
}

// Glyphs that the font's character map does not reach: they get no code.
std::set<std::uint16_t> UnmappedGlyphs(FT_Face face) {
  std::set<std::uint16_t> mapped;
  FT_UInt g;
  for (FT_ULong c = FT_Get_First_Char(face, &g); g != 0; c = FT_Get_Next_Char(face, c, &g)) {
    mapped.insert(static_cast<std::uint16_t>(g));
  }
  std::set<std::uint16_t> unmapped;
  for (FT_Long g = 0; g < face->num_glyphs; ++g) {
    if (mapped.count(static_cast<std::uint16_t>(g)) == 0) unmapped.insert(static_cast<std::uint16_t>(g));
  }
  return unmapped;
}

void CheckFont(const std::string& path, bool paste, FT_Face face) {
  struct LargeTables {
    LargeTables() { SetLargeTables(true); }
    ~LargeTables() { SetLargeTables(false); }
  } largeTables;
  GlyphPassFile font;
  font.Uncoded = UnmappedGlyphs(face);
  ASSERT_TRUE(font.OpenForGlyphs(path));
  font.PasteComposites = paste;
  SetGlobalError(0, "");
  ASSERT_TRUE(font.RunPass1()) << "pass 1 stopped with code " << vez::ErrorCode;
  ASSERT_TRUE(font.RunPass2()) << "pass 2 stopped with code " << vez::ErrorCode;
  const double divisor = font.UnitDivisor;
  const double fitTolerance = RunTolerance(font.UnitDivisor);
  std::vector<double> deviations;
  int faults = 0;
  // Under the sanitizers a font of tens of thousands of glyphs would take
  // minutes: every 16th glyph of it is checked there.
  const unsigned step = kSanitizedBuild && font.NumGlyphs > 20000 ? 16 : 1;
  for (unsigned g = 0; g < font.NumGlyphs; g += step) {
    Allowance allow = AllowanceOf(face, g, divisor);
    // Simple glyphs do not depend on the mode; the second run checks composites.
    if (!paste && !allow.composite) continue;
    Outline ft;
    if (!FreeTypeOutline(face, g, divisor, FreeTypeShift(font, face, g), ft)) {
      ADD_FAILURE() << "FreeType cannot load glyph " << g;
      continue;
    }
    Outline ours = OurOutline(font.GlyphStore, static_cast<std::int16_t>(g), font.Uncoded);
    double pointTolerance = (allow.rounding + allow.freeType) * std::sqrt(2.0) + 1e-6;
    double curveBound = fitTolerance / divisor * allow.scale + pointTolerance;
    GlyphCheck check = Compare(ours, ft, pointTolerance, curveBound);
    deviations.push_back(check.deviation);
    if (!check.fault.empty() && ++faults <= 10) {
      ADD_FAILURE() << std::filesystem::path(path).filename().string() << (paste ? " decomposed" : " references")
                    << " glyph " << g << ": " << check.fault
                    << (faults <= 2 ? "\n  ours:     " + Describe(ours) + "\n  FreeType: " + Describe(ft) : "");
    }
  }
  std::printf("%-36s %-10s glyphs %5zu  max %6.3f  99.9%% %6.3f  (host units, divisor %g)\n",
              std::filesystem::path(path).filename().string().c_str(), paste ? "decomposed" : "references",
              deviations.size(), Percentile(deviations, 1.0), Percentile(deviations, 0.999), divisor);
  EXPECT_EQ(faults, 0);
}

TEST_P(OutlineVsFreeTypeTest, EveryGlyphFollowsFreeType) {
  const std::string& path = GetParam();
  if (path.empty()) GTEST_SKIP() << "none of the Debian font packages is installed";
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Face(library, path.c_str(), 0, &face), 0);
  CheckFont(path, true, face);
  CheckFont(path, false, face);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

INSTANTIATE_TEST_SUITE_P(DebianFonts, OutlineVsFreeTypeTest, ::testing::ValuesIn(InstalledFonts()),
                         [](const auto& info) {
                           std::string name = std::filesystem::path(info.param).stem().string();
                           std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                           return name.empty() ? std::string("None") : name;
                         });

}  // namespace
}  // namespace vez::test
