// vez-dump: prints a native font file record by record, or one glyph as SVG.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "nativefile/glyph_svg.h"
#include "nativefile/native_dump.h"
#include "nativefile/native_font.h"

namespace {

// Also given when the file is fine but holds no glyph with the code asked for by --svg.
constexpr int kExitBadFile = 1;
constexpr int kExitUsage = 2;

const char kHelp[] =
    "usage: vez-dump [--hex] [--glyph CODE] FILE\n"
    "       vez-dump --svg CODE FILE\n"
    "\n"
    "Prints a native font file as vez writes it: the 16-byte header, then one\n"
    "line per record with its offset, tag (decimal and hexadecimal), data length,\n"
    "name and decoded payload (texts, numbers, outline nodes as move/line/ctl1/\n"
    "ctl2/curve x y, component references, kerning pairs), indented inside the\n"
    "bracket records (sections and glyph entries), and a summary at the end.\n"
    "A payload that is not what its record should hold is marked with [!].\n"
    "\n"
    "options:\n"
    "  --glyph CODE  show only the glyph entries with this host code (0 to 65535,\n"
    "                decimal, or hexadecimal with 0x)\n"
    "  --hex         show payloads as hexadecimal bytes instead of decoding them\n"
    "  --svg CODE    write the glyph of this host code as an SVG document instead:\n"
    "                its outline as one path (component references resolved),\n"
    "                with the baseline, origin and advance width as guides\n"
    "  -h, --help    show this text\n"
    "\n"
    "exit status: 0 the file was listed; 1 the file is not a native font file,\n"
    "is cut short, or has no glyph entry with CODE (one line on standard error\n"
    "says what and at which offset); 2 wrong usage.\n";

// Returns the exit status, so a caller can report the problem and leave in one statement.
int usage(const std::string& problem) {
  std::cerr << "vez-dump: " << problem << "\n"
            << "usage: vez-dump [--hex] [--glyph CODE] FILE, or vez-dump --svg CODE FILE (try --help)\n";
  return kExitUsage;
}

// Gives no value unless the whole text is a number from 0 to 65535. "0x41" gives 65, while
// "65536", "12x" and the empty text give none.
std::optional<std::uint16_t> parseCode(const std::string& text) {
  // strtoul would accept a sign and wrap a negative number round, so signs are refused beforehand.
  if (text.empty() || text[0] == '-' || text[0] == '+') return std::nullopt;
  char* end = nullptr;
  // strtoul sets errno on overflow but does not clear it on success, so an old error would
  // otherwise reject a good number.
  errno = 0;
  unsigned long value = std::strtoul(text.c_str(), &end, 0);
  if (errno != 0 || *end != '\0' || value > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

// The glyph of one code as SVG on standard output.
int writeSvg(const std::string& path, std::uint16_t code) {
  vez::NativeFont font;
  std::string error;
  // The whole file is read first, so nothing reaches standard output when it cannot be read.
  if (!vez::ReadNativeFont(path, font, error)) {
    std::cerr << "vez-dump: " << error << "\n";
    return kExitBadFile;
  }
  const vez::NativeGlyph* glyph = font.ByCode(code);
  if (glyph == nullptr) {
    std::cerr << "vez-dump: " << path << ": no glyph entry with code " << code << "\n";
    return kExitBadFile;
  }
  std::cout << vez::GlyphSvg(font, *glyph);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  vez::DumpOptions options;
  std::optional<std::uint16_t> svgCode;
  std::optional<std::string> path;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Takes effect as soon as it is reached, so what follows is not looked at, but a mistake
    // earlier on the line is reported first.
    if (arg == "-h" || arg == "--help") {
      std::cout << kHelp;
      return 0;
    }
    if (arg == "--hex") {
      options.hex = true;
    } else if (arg == "--glyph") {
      if (i + 1 >= argc) return usage("--glyph needs a code");
      // Takes the next argument whatever it looks like, so in "--glyph --hex" the second word is
      // refused as a code. A repeated option overrides the earlier one.
      options.glyphCode = parseCode(argv[++i]);
      if (!options.glyphCode) return usage(std::string("not a code: ") + argv[i]);
    } else if (arg == "--svg") {
      if (i + 1 >= argc) return usage("--svg needs a code");
      svgCode = parseCode(argv[++i]);
      if (!svgCode) return usage(std::string("not a code: ") + argv[i]);
    } else if (arg.size() > 1 && arg[0] == '-') {
      return usage("unknown option " + std::string(arg));
    } else if (path) {
      return usage("one file at a time");
    } else {
      path = std::string(arg);
    }
  }
  if (!path) return usage("no file named");
  if (svgCode) {
    // Checked after the loop, so the order of the options does not matter.
    if (options.hex || options.glyphCode) return usage("--svg goes without --hex and --glyph");
    return writeSvg(*path, *svgCode);
  }

  std::string error;
  bool ok = vez::DumpNativeFile(*path, options, std::cout, error);
  // Pushes out the records listed so far before the error line, so the two appear in order when
  // both streams go to the same terminal.
  std::cout.flush();
  // A dump can fail part of the way through, so standard output may already hold records when the
  // status is 1.
  if (!ok) {
    std::cerr << "vez-dump: " << error << "\n";
    return kExitBadFile;
  }
  return 0;
}
