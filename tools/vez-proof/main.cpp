// vez-proof: draws the glyphs of a native font file into a PNG, optionally
// against the TrueType font it came from.
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "nativefile/native_font.h"
#include "proof/proof_sheet.h"

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
// Pixels per em. The message for --size in parse spells these limits out as text, as the one for
// --columns does with kMaxColumns, so change them together.
constexpr double kMinSize = 8, kMaxSize = 2048;
constexpr double kSheetSize = 64, kGlyphSize = 480;
constexpr int kMaxColumns = 256;

const char kHelp[] =
    "usage: vez-proof FILE [-o OUT.png] [--against FONT.ttf] [--glyph CODE] [--size PX] [--columns N]\n"
    "\n"
    "Draws the glyphs of a native font file from its own records (outline nodes,\n"
    "component references resolved through the file's codes, advance widths)\n"
    "into a PNG proof sheet: a grid with one cell per glyph entry, in code order,\n"
    "each labelled with its code, Unicode value and name, under a header with\n"
    "the font's name and counts. The baseline, the origin and the advance width\n"
    "are marked in blue.\n"
    "\n"
    "options:\n"
    "  -o OUT.png        where to write the picture (default: FILE with .png, or\n"
    "                    -CODE.png with --glyph, beside it)\n"
    "  --against FONT    also draw each glyph of the TrueType font FONT (the one of\n"
    "                    the same Unicode value, else of the same name), rendered\n"
    "                    by FreeType, in orange beneath the native glyph; the pixels\n"
    "                    where the two differ are painted red and each cell shows\n"
    "                    their agreement (intersection over union of the two\n"
    "                    renderings; below 98% is marked); the sheet ends with, and\n"
    "                    the standard output lists, the worst glyphs\n"
    "  --glyph CODE      draw one glyph large instead, with its on-curve points\n"
    "                    (squares; a contour's first in green), control points\n"
    "                    (pink circles), handles and advance width\n"
    "  --size PX         pixels per em (default 64 for the sheet, 480 for one glyph;\n"
    "                    an em is 1000 host units, or the TrueType font's own em\n"
    "                    with --against)\n"
    "  --columns N       cells per row of the sheet (default 16)\n"
    "  -h, --help        show this text\n"
    "\n"
    "exit status: 0 the picture was written (whatever the agreement); 1 a file\n"
    "could not be read or written, or there is no glyph entry with CODE; 2 wrong\n"
    "usage.\n";

// Returns the exit status so that main can report and leave in one statement; failed does the same
// for trouble with files or drawing.
int usage(const std::string& problem) {
  std::cerr << "vez-proof: " << problem << "\n"
            << "usage: vez-proof FILE [-o OUT.png] [--against FONT.ttf] [--glyph CODE] [--size PX] [--columns N]"
               " (try --help)\n";
  return kExitUsage;
}

int failed(const std::string& problem) {
  std::cerr << "vez-proof: " << problem << "\n";
  return kExitFailed;
}

// Reads a whole string as a number from 0 to max. Base 0 lets the prefix choose the notation: 65
// and 0x41 are both 65, and 010 is octal 8.
std::optional<unsigned long> parseNumber(const std::string& text, unsigned long max) {
  // strtoul would take "-1" and wrap it to a huge value, and would give 0 for an empty string with
  // *end at the terminator, which the test below would let through.
  if (text.empty() || text[0] == '-' || text[0] == '+') return std::nullopt;
  char* end = nullptr;
  // strtoul sets errno on overflow but does not clear it on success, so an old value would look
  // like a failure.
  errno = 0;
  unsigned long value = std::strtoul(text.c_str(), &end, 0);
  // *end catches trailing text: 12px stops at the p and is refused rather than read as 12.
  if (errno != 0 || *end != '\0' || value > max) return std::nullopt;
  return value;
}

// An unset glyph means the whole sheet, and an unset size leaves the choice to main, since the
// default depends on whether a glyph was asked for. Code 0 is a valid glyph, hence the optional.
struct Arguments {
  std::string file, out, against;
  std::optional<std::uint16_t> glyph;
  std::optional<double> size;
  int columns = 16;
};

// Empty when the arguments are good, else the problem.
std::string parse(int argc, char** argv, Arguments& a, bool& help) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Moves i on to the value, so the loop does not see it again as an option or file. Nothing
    // comes back when the option is the last argument.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    // Returns without a problem although no file may have been named, so the caller has to look at
    // help before it uses the arguments.
    if (arg == "-h" || arg == "--help") {
      help = true;
      return "";
    }
    // The value is taken even when it begins with a dash. An option given twice keeps its last
    // value.
    if (arg == "-o" || arg == "--against" || arg == "--glyph" || arg == "--size" || arg == "--columns") {
      std::optional<std::string> v = value();
      if (!v) return std::string(arg) + " needs a value";
      if (arg == "-o") a.out = *v;
      if (arg == "--against") a.against = *v;
      if (arg == "--glyph") {
        // The limit of 0xFFFF makes the cast to 16 bits below lossless; 65536 is refused instead
        // of wrapping to code 0.
        std::optional<unsigned long> code = parseNumber(*v, 0xFFFF);
        if (!code) return "not a code: " + *v;
        a.glyph = static_cast<std::uint16_t>(*code);
      }
      if (arg == "--size") {
        std::optional<unsigned long> px = parseNumber(*v, static_cast<unsigned long>(kMaxSize));
        // parseNumber has already refused values above 2048, so just the lower limit is left to
        // test. Fractions such as 64.5 fail there too, at the point.
        if (!px || *px < kMinSize) return "--size takes 8 to 2048 pixels per em, not " + *v;
        a.size = static_cast<double>(*px);
      }
      if (arg == "--columns") {
        std::optional<unsigned long> n = parseNumber(*v, kMaxColumns);
        if (!n || *n == 0) return "--columns takes 1 to 256, not " + *v;
        a.columns = static_cast<int>(*n);
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      return "unknown option " + std::string(arg);
    } else if (!a.file.empty()) {
      return "one file at a time";
    } else {
      a.file = std::string(arg);
    }
  }
  if (a.file.empty()) return "no file named";
  return "";
}

// Puts the picture beside the input with the last extension replaced: fonts/a.zod gives
// fonts/a.png. With --glyph 0x41 it gives fonts/a-65.png, as the code is written in decimal
// however it was typed.
std::string defaultOut(const Arguments& a) {
  std::filesystem::path p(a.file);
  std::string stem = p.stem().string();
  if (a.glyph) stem += "-" + std::to_string(*a.glyph);
  return (p.parent_path() / (stem + ".png")).string();
}

}  // namespace

int main(int argc, char** argv) {
  Arguments a;
  bool help = false;
  std::string problem = parse(argc, argv, a, help);
  // Has to come before the arguments are used: parse reports no problem for help, and a.file may
  // still be empty.
  if (help) {
    std::cout << kHelp;
    return 0;
  }
  if (!problem.empty()) return usage(problem);
  if (a.out.empty()) a.out = defaultOut(a);

  vez::NativeFont font;
  std::string error;
  if (!vez::ReadNativeFont(a.file, font, error)) return failed(error);
  vez::Rasterizer rasterizer;
  if (!rasterizer.ok()) return failed("the rasterizer cannot start");
  // Declared after the rasterizer it is built on, and so destroyed before it.
  vez::TrueTypeFace face(rasterizer);
  vez::ProofOptions options;
  options.fileName = std::filesystem::path(a.file).filename().string();
  options.columns = a.columns;
  // An explicit --size wins; otherwise a single glyph gets 480 pixels per em and the sheet 64.
  options.size = a.size.value_or(a.glyph ? kGlyphSize : kSheetSize);
  if (!a.against.empty()) {
    if (!face.Open(a.against, error)) return failed(error);
    // options holds a plain pointer, so face has to outlive the drawing calls below; it is set
    // only once the font has opened.
    options.against = &face;
    options.againstName = std::filesystem::path(a.against).filename().string();
  }

  vez::ProofReport report;
  bool ok = false;
  if (a.glyph) {
    // A code without an entry ends with status 1, not 2: the command line was well formed, but
    // this font lacks the glyph.
    const vez::NativeGlyph* glyph = font.ByCode(*a.glyph);
    if (glyph == nullptr) return failed(a.file + ": no glyph entry with code " + std::to_string(*a.glyph));
    ok = vez::DrawGlyphView(rasterizer, font, *glyph, options, a.out, report, error);
  } else {
    ok = vez::DrawProofSheet(rasterizer, font, options, a.out, report, error);
  }
  if (!ok) return failed(error);
  // Printed only after the drawing succeeded. Poor agreement with the TrueType font does not
  // change the exit status, so a script has to read these lines to notice it.
  for (const std::string& line : report.lines) std::cout << line << "\n";
  std::cout << "wrote " << a.out << "\n";
  return 0;
}
