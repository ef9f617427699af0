/*
 * Turns a logical font description into a FreeType face at a pixel size, with metrics and
 * greyscale glyphs. Resolve maps the face name to a family, has fontconfig pick a file, sets the
 * size, computes the metrics and caches the instance under a key of the requested attributes.
 * Glyph renders characters on demand and keeps them in their instance. When no face can be opened,
 * the instance still works with fixed metrics and glyphs that have an advance but no pixels. The
 * engine's cache owns the instances; callers receive plain pointers.
 */
#include "platform/gdi/font_engine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace vez {
namespace {

constexpr int kDefaultEmPixels = 13;  // 10 points at 96 pixels per inch
constexpr int kMaxEmPixels = 512;
constexpr int kBoldWeight = 600;      // from here on a font is bold

// Metrics used when no face is available: those of a plain 10-point font.
constexpr int kFallbackAscent = 13;
constexpr int kFallbackDescent = 3;
constexpr int kFallbackAverage = 7;

struct FaceAlias {
  const char* face;
  const char* family;
};
// The original platform's faces and what stands in for them here: a sans
// serif of the metrics the dialogs were laid out for (fontconfig falls
// back to another sans serif, such as DejaVu Sans, where it is missing).
constexpr FaceAlias kAliases[] = {
    {"", "Liberation Sans"},
    {"System", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Helv", "Liberation Sans"},
    {"MS Serif", "DejaVu Serif"},
    {"Tms Rmn", "DejaVu Serif"},
    {"Courier", "DejaVu Sans Mono"},
    {"Courier New", "DejaVu Sans Mono"},
    {"Fixedsys", "DejaVu Sans Mono"},
};

// Rounds up, for a non-negative a and a positive b: 27 / 10 gives 3.
int CeilDiv(long long a, long long b) { return static_cast<int>((a + b - 1) / b); }

// The fontconfig configuration, released when the process ends (the faces
// already open stay usable; a font asked for later finds no face).
struct FontconfigHolder {
  FcConfig* config = FcInitLoadConfigAndFonts();
  ~FontconfigHolder() {
    if (config != nullptr) FcConfigDestroy(config);
    config = nullptr;
  }
};

FcConfig* Fontconfig() {
  // Loaded on the first call, which the FontEngine constructor makes.
  static FontconfigHolder holder;
  return holder.config;
}

// The face fontconfig chooses for a family, weight and slant, opened; with
// the weight and slant it really has (what is missing gets synthesised).
struct FaceMatch {
  FT_Face face = nullptr;
  std::string file;
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
};

// The caller takes over the opened face and must close it with FT_Done_Face. On failure face is
// null.
FaceMatch MatchFace(FT_Library ft, const std::string& family, bool bold, bool italic) {
  FaceMatch found;
  FcConfig* fc = Fontconfig();
  if (fc == nullptr || ft == nullptr) return found;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddInteger(pat, FC_WIDTH, FC_WIDTH_NORMAL);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  // Fontconfig expects the configuration's rules and then the defaults to be applied to a pattern
  // before matching.
  FcConfigSubstitute(fc, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(fc, pat, &result);
  FcChar8* file = nullptr;
  int index = 0;
  if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &found.weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &found.slant);
    if (FT_New_Face(ft, reinterpret_cast<const char*>(file), index, &found.face) == 0) {
      // The file string belongs to the match pattern, so it is copied before the pattern is
      // destroyed below.
      found.file = reinterpret_cast<const char*>(file);
    } else {
      found.face = nullptr;
    }
  }
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pat);
  return found;
}

// Negative heights are character heights, positive ones cell heights (of
// the face's ascent and descent, when there is a face).
int EmPixelsFor(int height, FT_Face face) {
  int em = kDefaultEmPixels;
  if (height < 0) em = -height;
  if (height > 0) {
    em = height;
    if (face != nullptr) {
      auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      // ComputeMetrics chooses between the same two sources, so a requested cell height and the
      // resulting tmHeight agree up to rounding.
      const long long cell = os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0
                                 ? os2->usWinAscent + os2->usWinDescent
                                 : face->ascender - face->descender;
      // Scales the cell height down to the em: with 2000 units per em and a cell of 2500 units,
      // height 20 gives 16 pixels.
      if (cell > 0) em = static_cast<int>(std::lround(height * double(face->units_per_EM) / cell));
    }
  }
  return std::clamp(em, 1, kMaxEmPixels);
}

}  // namespace

struct FontInstance::FaceHandle {
  FT_Face face = nullptr;
};

struct FontEngine::Library {
  FT_Library ft = nullptr;
};

FontInstance::~FontInstance() {
  if (face_ != nullptr) {
    if (face_->face != nullptr) FT_Done_Face(face_->face);
    delete face_;
  }
}

// Needs face_ and em_pixels_ in place and the face already sized, as the letter widths are
// measured at that size.
void FontInstance::ComputeMetrics(int weight, bool italic) {
  TEXTMETRIC& m = metrics_;
  m.tmWeight = weight;
  m.tmItalic = italic ? 1 : 0;
  if (face_ == nullptr) {
    m.tmAscent = kFallbackAscent;
    m.tmDescent = kFallbackDescent;
    m.tmHeight = m.tmAscent + m.tmDescent;
    m.tmInternalLeading = m.tmHeight - em_pixels_;
    m.tmAveCharWidth = kFallbackAverage;
    m.tmMaxCharWidth = 2 * kFallbackAverage;
    return;
  }
  FT_Face f = face_->face;
  const int upem = std::max<int>(f->units_per_EM, 1);
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
  long long ascent = f->ascender;
  // FreeType counts the descender downwards as negative, while the metrics want a positive
  // distance.
  long long descent = -f->descender;
  if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
    ascent = os2->usWinAscent;
    descent = os2->usWinDescent;
  }
  // Rounding up keeps partly covered rows inside the cell: an ascent of 1854 units out of 2048 at
  // 13 pixels is 11.77 and becomes 12.
  m.tmAscent = CeilDiv(std::max(ascent, 0LL) * em_pixels_, upem);
  m.tmDescent = CeilDiv(std::max(descent, 0LL) * em_pixels_, upem);
  m.tmHeight = m.tmAscent + m.tmDescent;
  m.tmInternalLeading = std::max(0, m.tmHeight - em_pixels_);
  // The average of the letters, as dialog units are measured.
  int letters = 0;
  for (char c = 'a'; c <= 'z'; ++c) letters += Advance(static_cast<char32_t>(c));
  for (char c = 'A'; c <= 'Z'; ++c) letters += Advance(static_cast<char32_t>(c));
  // Dividing the sum of 52 letters by 26 gives twice the average, which is then halved with
  // rounding: a sum of 390 gives 15, then 8.
  m.tmAveCharWidth = (letters / 26 + 1) / 2;
  m.tmMaxCharWidth = CeilDiv(static_cast<long long>(f->max_advance_width) * em_pixels_, upem);
}

const RenderedGlyph& FontInstance::Glyph(char32_t c) const {
  auto found = glyphs_.find(c);
  if (found != glyphs_.end()) return found->second;
  RenderedGlyph g;
  if (c < 0x20 || c == 0x7F) {
    // control characters take no room
  } else if (face_ == nullptr) {
    g.advance = c == ' ' ? kFallbackAverage / 2 + 1 : kFallbackAverage;
  } else {
    FT_Face f = face_->face;
    // Embedded bitmaps are refused because the slanting below works on outlines.
    const FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP;
    if (FT_Load_Char(f, c, flags) == 0) {
      FT_GlyphSlot slot = f->glyph;
      if (synth_italic_) FT_GlyphSlot_Oblique(slot);
      if (synth_bold_) FT_GlyphSlot_Embolden(slot);
      // Read after the emboldening, which can widen the advance. The value is in 64ths of a pixel,
      // and adding 32 rounds it: 480 (7.5 pixels) becomes 8.
      g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
      if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& b = slot->bitmap;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = static_cast<int>(b.width);
        g.height = static_cast<int>(b.rows);
        g.coverage.resize(static_cast<std::size_t>(g.width) * g.height);
        const int pitch = std::abs(b.pitch);
        for (int y = 0; y < g.height && b.buffer != nullptr; ++y) {
          // A negative pitch means the rows are stored bottom-up, so the row number is mirrored.
          // The coverage always ends up top-down, one byte per pixel, without row padding.
          const int src_row = b.pitch >= 0 ? y : g.height - 1 - y;
          std::memcpy(&g.coverage[static_cast<std::size_t>(y) * g.width],
                      b.buffer + static_cast<std::size_t>(src_row) * pitch, g.width);
        }
      }
    }
  }
  // Characters that failed to load are stored too, with no size or advance, so they aren't tried
  // again.
  return glyphs_.emplace(c, std::move(g)).first->second;
}

// Never destroyed: windows may still paint while the process ends.
FontEngine& FontEngine::Get() {
  static auto* engine = new FontEngine();
  return *engine;
}

FontEngine::FontEngine() : library_(std::make_unique<Library>()) {
  // With a null library MatchFace finds no face, and every font uses the fallback metrics.
  if (FT_Init_FreeType(&library_->ft) != 0) library_->ft = nullptr;
  Fontconfig();
}

FontEngine::~FontEngine() {
  // Instances close their faces when destroyed, which must happen before the library those faces
  // belong to is shut down.
  instances_.clear();
  if (library_->ft != nullptr) FT_Done_FreeType(library_->ft);
}

std::string FontEngine::FamilyFor(const char* face) {
  for (const FaceAlias& a : kAliases) {
    if (strcasecmp(a.face, face) == 0) return a.family;
  }
  // A name without an alias goes to fontconfig as it is, which then picks the nearest family it
  // has.
  return face;
}

const FontInstance* FontEngine::Resolve(const LOGFONT& lf) {
  char face_name[LF_FACESIZE + 1] = {};
  // The buffer is zeroed and one byte longer than the field, so a name that fills all of
  // lfFaceName is still terminated.
  std::memcpy(face_name, lf.lfFaceName, LF_FACESIZE);
  const std::string family = FamilyFor(face_name);
  const bool bold = lf.lfWeight >= kBoldWeight;
  const bool italic = lf.lfItalic != 0;
  // A bold MS Sans Serif of height -13 gets the key "Liberation Sans|-13|b--". Any further
  // attribute that affects drawing would have to be part of it.
  const std::string key = family + '|' + std::to_string(lf.lfHeight) + '|' +
                          (bold ? 'b' : '-') + (italic ? 'i' : '-') +
                          (lf.lfUnderline ? 'u' : '-');
  auto found = instances_.find(key);
  if (found != instances_.end()) return found->second.get();

  std::unique_ptr<FontInstance> inst(new FontInstance());
  inst->underline_ = lf.lfUnderline != 0;
  const FaceMatch match = MatchFace(library_->ft, family, bold, italic);
  if (match.face != nullptr) {
    inst->face_ = new FontInstance::FaceHandle{match.face};
    inst->file_ = match.file;
  }
  // Weight and slant are synthesised only where the matched face lacks them; otherwise a bold face
  // would be thickened again.
  inst->synth_bold_ = bold && match.weight < FC_WEIGHT_DEMIBOLD;
  inst->synth_italic_ = italic && match.slant == FC_SLANT_ROMAN;
  inst->em_pixels_ = EmPixelsFor(lf.lfHeight, match.face);
  if (inst->face_ != nullptr &&
      FT_Set_Pixel_Sizes(inst->face_->face, 0, static_cast<FT_UInt>(inst->em_pixels_)) != 0) {
    // A face that can't take the size is dropped and the instance falls back to fixed metrics.
    // Clearing the pointer keeps the destructor from closing the face a second time.
    FT_Done_Face(inst->face_->face);
    delete inst->face_;
    inst->face_ = nullptr;
    inst->file_.clear();
  }
  inst->ComputeMetrics(lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight, italic);
  return instances_.emplace(key, std::move(inst)).first->second.get();
}

}  // namespace vez
