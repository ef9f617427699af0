/*
 * Reads one font through FreeType and turns its glyphs into PixelOutline form. Open must succeed
 * first: it keeps the face, GlyphFor then maps a native entry to a glyph index, and Outline loads
 * that index; before that they give 0 and false. The face belongs to the Rasterizer's FreeType
 * library, so the Rasterizer must outlive this object.
 */
#include "proof/truetype_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace vez {
namespace {

constexpr unsigned kHostEm = 1000;
constexpr unsigned kHostEmOf1024 = 1024;

FT_Face face(void* p) { return static_cast<FT_Face>(p); }

}  // namespace

TrueTypeFace::~TrueTypeFace() {
  if (face_ != nullptr) FT_Done_Face(face(face_));
}

bool TrueTypeFace::Open(const std::string& path, std::string& error) {
  FT_Face f = nullptr;
  if (!rasterizer_.ok() ||
      FT_New_Face(static_cast<FT_Library>(rasterizer_.library()), path.c_str(), 0, &f) != 0) {
    error = path + ": not a font FreeType can read";
    return false;
  }
  if (!FT_IS_SCALABLE(f) || f->units_per_EM == 0) {
    // The face is already open here and not yet in face_, so the destructor would not release it.
    FT_Done_Face(f);
    error = path + ": not an outline font";
    return false;
  }
  face_ = f;
  unitsPerEm_ = f->units_per_EM;
  family_ = f->family_name != nullptr ? f->family_name : "";
  // The result is not tested: a font without a Unicode map still opens, and GlyphFor checks the
  // active map's encoding itself.
  FT_Select_Charmap(f, FT_ENCODING_UNICODE);
  return true;
}

double TrueTypeFace::HostEm() const {
  // 2048 gives 1024; 128000, divisible by both, gives 1000, and so does 1234, divisible by
  // neither.
  if (unitsPerEm_ % kHostEm != 0 && unitsPerEm_ % kHostEmOf1024 == 0) return kHostEmOf1024;
  return kHostEm;
}

unsigned TrueTypeFace::GlyphFor(const NativeGlyph& glyph) const {
  if (face_ == nullptr) return 0;
  FT_Face f = face(face_);
  if (glyph.unicode && f->charmap != nullptr && f->charmap->encoding == FT_ENCODING_UNICODE) {
    // Index 0 is FreeType's missing glyph, so a 0 here leads on to the name.
    if (FT_UInt g = FT_Get_Char_Index(f, *glyph.unicode); g != 0) return g;
  }
  if (!glyph.name.empty() && FT_HAS_GLYPH_NAMES(f)) {
    std::string name = glyph.name;
    return FT_Get_Name_Index(f, name.data());
  }
  return 0;
}

bool TrueTypeFace::Outline(unsigned g, const PixelTransform& t, PixelOutline& out) const {
  out = PixelOutline{};
  if (face_ == nullptr) return false;
  FT_Face f = face(face_);
  if (FT_Load_Glyph(f, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
  if (f->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  const FT_Outline& o = f->glyph->outline;
  int first = 0;
  for (int c = 0; c < o.n_contours; ++c) {
    out.BeginContour();
    // contours[c] is the index of a contour's last point: ends 3 and 7 give points 0 to 3, then 4
    // to 7.
    for (int i = first; i <= o.contours[c] && i < o.n_points; ++i) {
      OutlinePoint p = t.Apply({static_cast<double>(o.points[i].x), static_cast<double>(o.points[i].y)});
      // The cast holds only while PixelOutline::Tag uses FreeType's own numbers for on-curve,
      // conic and cubic points.
      auto tag = static_cast<PixelOutline::Tag>(FT_CURVE_TAG(o.tags[i]));
      out.AddPoint(p, tag);
    }
    first = o.contours[c] + 1;
  }
  out.Close();
  return true;
}

}  // namespace vez
