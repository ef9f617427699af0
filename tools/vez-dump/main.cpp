// vez-dump: prints a native font file record by record.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "nativefile/native_dump.h"

namespace {

constexpr int kExitBadFile = 1;
constexpr int kExitUsage = 2;

const char kHelp[] =
    "usage: vez-dump [--hex] [--glyph CODE] FILE\n"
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
    "  -h, --help    show this text\n"
    "\n"
    "exit status: 0 the file was listed; 1 the file is not a native font file,\n"
    "is cut short, or has no glyph entry with CODE (one line on standard error\n"
    "says what and at which offset); 2 wrong usage.\n";

int usage(const std::string& problem) {
  std::cerr << "vez-dump: " << problem << "\n" << "usage: vez-dump [--hex] [--glyph CODE] FILE (try --help)\n";
  return kExitUsage;
}

std::optional<std::uint16_t> parseCode(const std::string& text) {
  if (text.empty() || text[0] == '-' || text[0] == '+') return std::nullopt;
  char* end = nullptr;
  errno = 0;
  unsigned long value = std::strtoul(text.c_str(), &end, 0);
  if (errno != 0 || *end != '\0' || value > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

}  // namespace

int main(int argc, char** argv) {
  vez::DumpOptions options;
  std::optional<std::string> path;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::cout << kHelp;
      return 0;
    }
    if (arg == "--hex") {
      options.hex = true;
    } else if (arg == "--glyph") {
      if (i + 1 >= argc) return usage("--glyph needs a code");
      options.glyphCode = parseCode(argv[++i]);
      if (!options.glyphCode) return usage(std::string("not a code: ") + argv[i]);
    } else if (arg.size() > 1 && arg[0] == '-') {
      return usage("unknown option " + std::string(arg));
    } else if (path) {
      return usage("one file at a time");
    } else {
      path = std::string(arg);
    }
  }
  if (!path) return usage("no file named");

  std::string error;
  bool ok = vez::DumpNativeFile(*path, options, std::cout, error);
  std::cout.flush();
  if (!ok) {
    std::cerr << "vez-dump: " << error << "\n";
    return kExitBadFile;
  }
  return 0;
}
