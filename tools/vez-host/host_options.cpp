/*
 * Turns the argument list into HostOptions or a reason for refusing it. ParseHostOptions reads the
 * arguments from left to right and leaves at the first fault; what depends on more than one
 * argument waits for CheckFontCount after the loop, so --choose=P may stand before --mode=dialog.
 * The shared *error carries the state between the steps: empty means good so far, and a later
 * check runs only while it is empty, so the first reason found is the one reported.
 */
#include "tools/vez-host/host_options.h"

namespace vez::host {

const char* const kHostUsage =
    "usage: vez-host [--mode=one-shot|resident|dialog [--choose=PATH]] [--options=BBBBB]\n"
    "                [--options-via=command-line|message] [-o OUT] [FONT...]\n"
    "\n"
    "Plays the font editor's side of the host protocol: makes a window in vez's\n"
    "window system, starts vez (from the directory vez-host is in) with that\n"
    "window on its command line, prints every message vez sends it, and copies\n"
    "the native font file it is given.\n"
    "\n"
    "  --mode=one-shot      (default) vez HOSTWND @FONT: one import, then vez ends\n"
    "  --mode=resident      vez HOSTWND FONT: the first import from the command\n"
    "                       line, then one FM_IMPORT for each further FONT (an\n"
    "                       empty FONT sends an empty path), then FM_CLOSE\n"
    "  --mode=dialog        vez HOSTWND: vez asks the user for the file in its\n"
    "                       file dialog (with a display a person chooses there;\n"
    "                       without one the dialog is cancelled, unless --choose)\n"
    "  --choose=PATH        dialog mode without a display: PATH is typed into the\n"
    "                       dialog's name field and Ok pressed, as a person would\n"
    "  --options=BBBBB      an options block: five digits 0 or 1 for SkipEmpty,\n"
    "                       PasteComposites, TranslateMac, Optimize, Autohint\n"
    "  --options-via=command-line  (default) the block's handle follows the path\n"
    "                       on vez's command line\n"
    "  --options-via=message  a fresh block goes with every FM_IMPORT (resident)\n"
    "  -o OUT               copy the native file that arrives to OUT (and remove\n"
    "                       vez's temporary file); when OUT is a directory, and\n"
    "                       always with several FONTs, each goes to OUT/NAME.zod\n"
    "                       (NAME: the FONT's file name without .ttf; in dialog\n"
    "                       mode the --choose PATH's); without -o the file stays\n"
    "                       where vez wrote it\n"
    "\n"
    "A FONT cannot contain a blank (vez's command line and FM_IMPORT split the\n"
    "path from an options handle at the first blank); one sent by FM_IMPORT\n"
    "takes at most 255 characters.\n"
    "\n"
    "Messages received are printed as\n"
    "  FM_STARTED wParam=0xWWWW lParam=3\n"
    "  FM_RESULT wParam=0xWWWW path=PATH      (or: no result)\n"
    "each followed by indented lines that say what it means: whose window\n"
    "wParam is, or its option flags by name (\"flags 0x000C: optimize,\n"
    "autohint\"), and where the native file is. A last line gives the outcome:\n"
    "  vez-host: ok: every reply brought a file (1); vez exited with status 0\n"
    "Exit status: 0 when every reply brought a file, 1 when a reply came without\n"
    "one or none came, 2 for a wrong command line or when vez cannot be run.\n";

namespace {

// The equals sign is part of the prefix, so --options does not catch --options-via=message. The
// value may be empty (--mode= gives an empty string) and the caller judges that; *value is left
// alone when the name does not match.
bool TakeValue(const std::string& arg, const std::string& name, std::string* value) {
  std::string prefix = name + "=";
  if (arg.rfind(prefix, 0) != 0) return false;
  *value = arg.substr(prefix.size());
  return true;
}

// Turns 00110 into the bytes {0, 0, 1, 1, 0}: numbers, not characters. A bad digit, as in 01x00,
// is found after the bytes before it are written, so *out counts only when this returns true.
bool ParseOptionDigits(const std::string& digits, std::array<unsigned char, 5>* out) {
  if (digits.size() != out->size()) return false;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (digits[i] != '0' && digits[i] != '1') return false;
    (*out)[i] = static_cast<unsigned char>(digits[i] - '0');
  }
  return true;
}

// What the protocol can carry: vez splits a path from an options handle at
// its first blank, and an FM_IMPORT path ends within its 255 characters.
void CheckFontPaths(const HostOptions& o, std::string* error) {
  // The empty *error is part of the loop condition, so a later font cannot replace the reason
  // given for an earlier one.
  for (std::size_t i = 0; i < o.fonts.size() && error->empty(); ++i) {
    const std::string& font = o.fonts[i];
    // The blank rule holds for the first font too, but the length rule starts at index 1, as font
    // 0 travels on vez's command line and not in an FM_IMPORT block. There 255 characters pass and
    // 256 do not.
    if (font.find(' ') != std::string::npos) {
      *error = "a FONT cannot contain a blank (vez takes what follows the first blank for an options handle): \"" + font + "\"";
    } else if (i > 0 && font.size() > kMaxImportPath) {
      *error = "a FONT sent by FM_IMPORT takes at most " + std::to_string(kMaxImportPath) +
               " characters, not " + std::to_string(font.size()) + ": " + font;
    }
  }
}

// Needs *error empty on entry, since the result is whether it still is. The font count comes
// first, then the paths, then the options that are tied to one mode.
bool CheckFontCount(const HostOptions& o, std::string* error) {
  switch (o.mode) {
    case Mode::OneShot:
      if (o.fonts.size() != 1) *error = "one-shot mode takes exactly one FONT";
      break;
    case Mode::Resident:
      if (o.fonts.empty()) *error = "resident mode takes at least one FONT";
      break;
    case Mode::Dialog:
      if (!o.fonts.empty()) *error = "dialog mode takes no FONT";
      break;
  }
  if (error->empty()) CheckFontPaths(o, error);
  if (error->empty() && o.choose && o.mode != Mode::Dialog) *error = "--choose needs dialog mode";
  if (error->empty() && o.via == OptionsVia::Message && o.mode != Mode::Resident) {
    *error = "--options-via=message needs resident mode (only FM_IMPORT carries a block)";
  }
  return error->empty();
}

}  // namespace

std::optional<HostOptions> ParseHostOptions(const std::vector<std::string>& args,
                                            std::string* error) {
  HostOptions o;
  // The caller may hand in a used string; text left in it would make the test at the end of the
  // loop refuse a good argument.
  error->clear();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    // Help returns before the font checks, so --help alone is accepted although one-shot mode
    // wants a FONT. A fault in an earlier argument still wins.
    if (arg == "--help" || arg == "-h") {
      o.help = true;
      return o;
    } else if (TakeValue(arg, "--mode", &value)) {
      if (value == "one-shot") o.mode = Mode::OneShot;
      else if (value == "resident") o.mode = Mode::Resident;
      else if (value == "dialog") o.mode = Mode::Dialog;
      else *error = "unknown mode: " + value;
    } else if (TakeValue(arg, "--choose", &value)) {
      if (value.empty()) *error = "--choose needs a path";
      else o.choose = value;
    } else if (TakeValue(arg, "--options", &value)) {
      // Parsed into a local first, so refused digits never reach o.options. An unset o.options
      // means no block at all, which differs from 00000, a block of five zeros.
      std::array<unsigned char, 5> bytes{};
      if (ParseOptionDigits(value, &bytes)) o.options = bytes;
      else *error = "--options wants five digits 0 or 1, not: " + value;
    } else if (TakeValue(arg, "--options-via", &value)) {
      if (value == "command-line") o.via = OptionsVia::CommandLine;
      else if (value == "message") o.via = OptionsVia::Message;
      else *error = "unknown --options-via: " + value;
    } else if (arg == "-o") {
      // Takes the next argument whatever it looks like, even one with a leading dash; ++i steps
      // over it so that it is not read again as a FONT.
      if (i + 1 < args.size()) o.output = args[++i];
      else *error = "-o needs a file or directory name";
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "--") {
      *error = "unknown option: " + arg;
    } else {
      // A lone "-" and an empty argument also land in this branch and become FONTs; the empty one
      // is how resident mode is told to send an empty path.
      if (arg == "--") {
        // Whatever follows -- is a FONT, leading dash or not: with {a.ttf, --, -b.ttf} i is 1, the
        // copy starts at index 2, and fonts becomes {a.ttf, -b.ttf}.
        o.fonts.insert(o.fonts.end(), args.begin() + static_cast<long>(i) + 1, args.end());
        break;
      }
      o.fonts.push_back(arg);
    }
    if (!error->empty()) return std::nullopt;
  }
  if (!CheckFontCount(o, error)) return std::nullopt;
  return o;
}

}  // namespace vez::host
