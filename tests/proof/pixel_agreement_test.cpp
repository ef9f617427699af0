// Every glyph entry vez writes from DejaVu Sans, Liberation Sans and
// FreeSerif, with composites decomposed and as references, drawn at 64
// pixels per em from the native file's own records and compared with
// FreeType's outline of the TrueType glyph of the same Unicode value: the
// two pictures must agree to an intersection over union of 0.98, and never
// may one be blank while the other is not. This finds what point checks
// miss: a reversed or lost contour, a component out of place, a glyph
// under the wrong code. Fonts that are not installed are skipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "nativefile/native_font.h"
#include "proof/glyph_compare.h"
#include "tests/support/child_process.h"

namespace vez::test {
namespace {

constexpr double kPixelsPerEm = 64;
constexpr double kMinAgreement = 0.98;
constexpr int kConvertTimeoutMs = 120000;
constexpr int kMaxReported = 12;

struct FontCase {
  const char* path;
  const char* name;
};
void PrintTo(const FontCase& font, std::ostream* out) { *out << font.name; }

const FontCase kFonts[] = {
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVuSans"},
    {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", "LiberationSans"},
    {"/usr/share/fonts/truetype/freefont/FreeSerif.ttf", "FreeSerif"},
};

struct Mode {
  bool paste;
  const char* name;
};
const Mode kModes[] = {{true, "decomposed"}, {false, "references"}};

std::string Describe(const NativeGlyph& g) {
  char text[64];
  std::snprintf(text, sizeof text, "code %u U+%04X", g.code, g.unicode.value_or(0xFFFF));
  return text + (g.name.empty() ? "" : " " + g.name);
}

void CheckMode(const FontCase& font, const Mode& mode, const ScratchSpace& dir) {
  SCOPED_TRACE(std::string(font.name) + ", " + mode.name);
  const std::string out = dir.file(std::string(font.name) + "-" + mode.name + ".zod");
  ProcessResult run = RunProcess({BinPath("vez-convert"), "--large-tables=yes",
                                  std::string("--paste-composites=") + (mode.paste ? "yes" : "no"), font.path,
                                  "-o", out},
                                 {}, kConvertTimeoutMs);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  NativeFont native;
  std::string error;
  ASSERT_TRUE(ReadNativeFont(out, native, error)) << error;
  ASSERT_FALSE(native.glyphs.empty());
  Rasterizer rasterizer;
  ASSERT_TRUE(rasterizer.ok());
  TrueTypeFace face(rasterizer);
  ASSERT_TRUE(face.Open(font.path, error)) << error;

  int faults = 0;
  double worst = 1;
  std::string worstGlyph;
  for (const NativeGlyph& g : native.glyphs) {
    GlyphComparison c = CompareGlyph(rasterizer, face, native, g, kPixelsPerEm);
    std::string fault;
    if (!c.matched) fault = "no TrueType glyph for it";
    else if (c.BlankMismatch()) fault = c.nativeBlank ? "blank, FreeType's is not" : "drawn, FreeType's is blank";
    else if (c.agreement < kMinAgreement) fault = "agreement " + std::to_string(c.agreement);
    if (c.agreement < worst) {
      worst = c.agreement;
      worstGlyph = Describe(g);
    }
    if (!fault.empty() && ++faults <= kMaxReported) {
      ADD_FAILURE() << Describe(g) << " (glyph " << c.trueTypeGlyph << "): " << fault;
    }
  }
  std::printf("%-16s %-10s %4zu glyph entries, worst agreement %.4f (%s)\n", font.name, mode.name,
              native.glyphs.size(), worst, worstGlyph.c_str());
  EXPECT_EQ(faults, 0);
}

class PixelAgreementTest : public ::testing::TestWithParam<FontCase> {};

TEST_P(PixelAgreementTest, EveryGlyphLooksLikeFreeTypes) {
  const FontCase& font = GetParam();
  if (!std::filesystem::exists(font.path)) GTEST_SKIP() << font.path << " is not installed";
  ScratchSpace dir;
  for (const Mode& mode : kModes) CheckMode(font, mode, dir);
}

INSTANTIATE_TEST_SUITE_P(DebianFonts, PixelAgreementTest, ::testing::ValuesIn(kFonts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vez::test
