#include "proof/rasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <climits>
#include <cmath>

namespace vez {
namespace {

constexpr int kMaxPicturePixels = 1 << 26;  // refuses absurd sizes

// Curves are cut into straight pieces that stray at most this far (1/64
// pixel) before they reach the renderer: its own cutting of a cubic and of
// a quadratic arc stray differently (up to a quarter pixel), which would show
// as differences between a glyph and its own conversion at small sizes.
constexpr double kFlatness = 1.0;
constexpr int kMaxPieces = 256;

struct Flattener {
  std::vector<FT_Vector> points;
  std::vector<short> contours;
  FT_Vector current{};

  void add(double x, double y) { points.push_back({std::lround(x), std::lround(y)}); }
  static int pieces(double bend, double factor) {
    return std::clamp(static_cast<int>(std::ceil(std::sqrt(bend * factor / kFlatness))), 1, kMaxPieces);
  }

  static int MoveTo(const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    if (!f->points.empty()) f->contours.push_back(static_cast<short>(f->points.size() - 1));
    f->points.push_back(*to);
    f->current = *to;
    return 0;
  }
  static int LineTo(const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    f->points.push_back(*to);
    f->current = *to;
    return 0;
  }
  // A quadratic arc strays from its chord by |p0 - 2 p1 + p2| / 4, and n
  // pieces cut that by n squared.
  static int ConicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    const FT_Vector p0 = f->current;
    const double bend = std::hypot(p0.x - 2.0 * c->x + to->x, p0.y - 2.0 * c->y + to->y);
    const int n = pieces(bend, 0.25);
    for (int i = 1; i < n; ++i) {
      double t = static_cast<double>(i) / n, u = 1 - t;
      f->add(u * u * p0.x + 2 * u * t * c->x + t * t * to->x, u * u * p0.y + 2 * u * t * c->y + t * t * to->y);
    }
    return LineTo(to, user);
  }
  // A cubic strays by at most 3/4 of its larger second difference.
  static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    const FT_Vector p0 = f->current;
    const double bend = std::max(std::hypot(p0.x - 2.0 * c1->x + c2->x, p0.y - 2.0 * c1->y + c2->y),
                                 std::hypot(c1->x - 2.0 * c2->x + to->x, c1->y - 2.0 * c2->y + to->y));
    const int n = pieces(bend, 0.75);
    for (int i = 1; i < n; ++i) {
      double t = static_cast<double>(i) / n, u = 1 - t;
      double a = u * u * u, b = 3 * u * u * t, cc = 3 * u * t * t, d = t * t * t;
      f->add(a * p0.x + b * c1->x + cc * c2->x + d * to->x, a * p0.y + b * c1->y + cc * c2->y + d * to->y);
    }
    return LineTo(to, user);
  }
};

// The outline in FreeType's own structure, pointing into the vectors.
struct FreeTypeOutline {
  std::vector<FT_Vector> points;
  std::vector<char> tags;
  std::vector<short> contours;
  FT_Outline outline{};

  explicit FreeTypeOutline(const PixelOutline& o) {
    for (const PixelOutline::Point& p : o.points()) points.push_back({p.x, p.y});
    for (std::uint8_t t : o.tags()) tags.push_back(static_cast<char>(t));
    for (int end : o.contourEnds()) contours.push_back(static_cast<short>(end));
    point();
  }

  // The same outline with its curves cut into straight pieces. False when
  // that would hold more points than FreeType counts.
  bool Flatten() {
    Flattener f;
    const FT_Outline_Funcs funcs{&Flattener::MoveTo, &Flattener::LineTo, &Flattener::ConicTo, &Flattener::CubicTo, 0, 0};
    if (FT_Outline_Decompose(&outline, &funcs, &f) != 0) return false;
    if (!f.points.empty()) f.contours.push_back(static_cast<short>(f.points.size() - 1));
    if (f.points.size() > SHRT_MAX) return false;
    points = std::move(f.points);
    contours = std::move(f.contours);
    tags.assign(points.size(), FT_CURVE_TAG_ON);
    point();
    return true;
  }

  // FreeType counts points and contours in shorts.
  static bool Fits(const PixelOutline& o) {
    return o.points().size() <= SHRT_MAX && o.contourEnds().size() <= SHRT_MAX;
  }

 private:
  void point() {
    outline.n_points = static_cast<short>(points.size());
    outline.n_contours = static_cast<short>(contours.size());
    outline.points = points.data();
    outline.tags = tags.data();
    outline.contours = contours.data();
    outline.flags = FT_OUTLINE_NONE;
  }
};

FT_Library lib(void* p) { return static_cast<FT_Library>(p); }

}  // namespace

bool Coverage::Blank() const {
  return std::all_of(values.begin(), values.end(), [](std::uint8_t v) { return v == 0; });
}

Rasterizer::Rasterizer() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) == 0) library_ = library;
}

Rasterizer::~Rasterizer() {
  if (library_ != nullptr) FT_Done_FreeType(lib(library_));
}

Coverage Rasterizer::Render(const PixelOutline& o, int width, int height) const {
  Coverage c;
  if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxPicturePixels) return c;
  c.width = width;
  c.height = height;
  c.values.assign(static_cast<std::size_t>(width) * height, 0);
  if (!ok() || o.empty() || !FreeTypeOutline::Fits(o)) return c;
  FreeTypeOutline ft(o);
  if (!ft.Flatten()) return c;
  FT_Bitmap bitmap{};
  bitmap.rows = static_cast<unsigned>(height);
  bitmap.width = static_cast<unsigned>(width);
  bitmap.pitch = width;  // positive: the first row is the top one
  bitmap.buffer = c.values.data();
  bitmap.num_grays = 256;
  bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
  FT_Outline_Get_Bitmap(lib(library_), &ft.outline, &bitmap);
  return c;
}

PixelOutline Rasterizer::Stroke(const PixelOutline& o, double width) const {
  PixelOutline out;
  if (!ok() || o.empty() || !FreeTypeOutline::Fits(o)) return out;
  FreeTypeOutline ft(o);
  FT_Stroker stroker = nullptr;
  if (FT_Stroker_New(lib(library_), &stroker) != 0) return out;
  FT_Stroker_Set(stroker, std::lround(width * 32), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
  FT_UInt points = 0, contours = 0;
  FT_Outline band{};
  if (FT_Stroker_ParseOutline(stroker, &ft.outline, false) == 0 &&
      FT_Stroker_GetCounts(stroker, &points, &contours) == 0 &&
      FT_Outline_New(lib(library_), points, static_cast<FT_Int>(contours), &band) == 0) {
    band.n_points = 0;
    band.n_contours = 0;
    FT_Stroker_Export(stroker, &band);
    int first = 0;
    for (int c = 0; c < band.n_contours; ++c) {
      out.BeginContour();
      for (int i = first; i <= band.contours[c]; ++i) {
        auto tag = static_cast<PixelOutline::Tag>(FT_CURVE_TAG(band.tags[i]));
        out.AddPoint(PixelOutline::Point{band.points[i].x, band.points[i].y}, tag);
      }
      first = band.contours[c] + 1;
    }
    out.Close();
    FT_Outline_Done(lib(library_), &band);
  }
  FT_Stroker_Done(stroker);
  return out;
}

}  // namespace vez
