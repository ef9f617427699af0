/* FreeType's side of the whole-process comparisons of
 * bench/compare_freetype.sh: a program that links FreeType alone, loads
 * every glyph of a font unscaled and unhinted and walks its outline.
 * Without an argument it only starts and ends: the least a FreeType
 * program costs, beside which vez-convert --help is measured.
 *
 *   freetype_decode [FONT]
 */
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <stdio.h>

static long points;

static int MoveTo(const FT_Vector* to, void* user) { (void)to; (void)user; return ++points, 0; }
static int LineTo(const FT_Vector* to, void* user) { (void)to; (void)user; return ++points, 0; }
static int ConicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
  (void)c; (void)to; (void)user;
  return points += 2, 0;
}
static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  (void)c1; (void)c2; (void)to; (void)user;
  return points += 3, 0;
}

int main(int argc, char** argv) {
  static const FT_Outline_Funcs walk = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
  FT_Library library = NULL;
  FT_Face face = NULL;
  long glyphs = 0;
  if (argc < 2) {
    puts("usage: freetype_decode FONT");
    return 0;
  }
  if (FT_Init_FreeType(&library) != 0) return 1;
  if (FT_New_Face(library, argv[1], 0, &face) == 0) {
    for (FT_Long g = 0; g < face->num_glyphs; ++g) {
      if (FT_Load_Glyph(face, (FT_UInt)g, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) continue;
      ++glyphs;
      if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_Decompose(&face->glyph->outline, &walk, NULL);
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  if (glyphs == 0) {
    fprintf(stderr, "freetype_decode: FreeType cannot decode %s\n", argv[1]);
    return 1;
  }
  printf("%ld glyphs, %ld outline points\n", glyphs, points);
  return 0;
}
