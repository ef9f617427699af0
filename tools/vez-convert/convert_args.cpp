/*
 * Turns the command line into ConvertArgs, a request for help, or the text of a problem.
 * ParseConvertArgs walks the arguments once, handles the plain options itself and passes the
 * others to ParseValueOption, which looks them up in a table or resolves block names against the
 * subset list. The first problem met ends the walk. What concerns the arguments as a whole, such
 * as a missing font or output, is checked after it.
 */
#include "tools/vez-convert/convert_args.h"

#include <cctype>

#include "convert/subset_selection.h"
#include "convert/subset_table.h"

namespace vez::batch {

// Written by hand and not built from the option table, so a new option or a changed default has to
// be entered here as well.
const char kConvertHelp[] =
    "usage: vez-convert [options] FONT.ttf -o OUT\n"
    "       vez-convert [options] FONT.ttf... -o DIR\n"
    "       vez-convert --info FONT.ttf...\n"
    "\n"
    "Converts TrueType fonts into the host's native font files, as the filter\n"
    "does for a host, without windows. OUT is written whole or not at all: a\n"
    "failed conversion leaves neither OUT nor a temporary file behind. When -o\n"
    "names a directory, each FONT becomes DIR/NAME.zod (NAME: the font's file\n"
    "name without .ttf); several fonts are converted at once, one process each,\n"
    "on all processors.\n"
    "\n"
    "options:\n"
    "  -o OUT                 the native file to write, or an existing directory\n"
    "  --skip-empty=yes|no    leave glyphs without outline out, except spaces\n"
    "                         (default yes)\n"
    "  --paste-composites=yes|no\n"
    "                         paste the components of composite glyphs into their\n"
    "                         outlines instead of referring to them (default no)\n"
    "  --translate-mac=yes|no give the glyphs of a Macintosh-only character map\n"
    "                         codes by glyph name instead of by Macintosh code\n"
    "                         (default yes)\n"
    "  --large-tables=yes|no  accept tables longer than 65520 bytes; without it\n"
    "                         such a font is refused with Font Error 23, the\n"
    "                         table's tag and length (default no)\n"
    "  --select-block=TEXT    a font with more glyphs than the host's 639 codes\n"
    "                         keeps only some Unicode blocks: select the block\n"
    "                         with this list text (\"ASCII,Latin1\", \"0400-04FF\n"
    "                         Cyrillic\", \"Unmapped\"), this name (\"Cyrillic\") or\n"
    "                         whose text starts with these four hexadecimal\n"
    "                         digits (\"0400\"); repeat for more blocks. Without\n"
    "                         it every listed block is taken in list order while\n"
    "                         the codes last, and a line on standard error names\n"
    "                         the blocks kept and the largest ones left out. A\n"
    "                         font in which the named blocks select nothing is\n"
    "                         not converted (exit status 2).\n"
    "  --summary              print a line per font that adds up its glyphs:\n"
    "                         written, left out by the subset, without a code\n"
    "                         (.notdef among them), empty glyphs skipped; then\n"
    "                         the glyph entries written (one per code), the\n"
    "                         composites written as references and as outlines,\n"
    "                         the kerning pairs written and the time taken;\n"
    "                         with -o DIR, a total line after the fonts' lines\n"
    "  --info                 convert nothing: print for each font what the file\n"
    "                         dialog's information panel shows (names, weight,\n"
    "                         vendor, PANOSE, family class, box, units per em,\n"
    "                         italic angle, style flags, Unicode map), one field\n"
    "                         a line, or \"Not a TrueType font\"\n"
    "  -h, --help             show this text\n"
    "\n"
    "exit status: 0 every font was converted; 1 a font was not converted (a line\n"
    "on standard error gives the font and the text the filter's message box would\n"
    "show); 2 wrong usage, or --select-block names that select nothing in a font.\n"
    "With --info: 1 when a file was no TrueType font.\n";

namespace {

// Just the two lower-case words count; "Yes" or an empty value gives nullopt, which the caller
// turns into a problem.
std::optional<bool> YesNo(const std::string& value) {
  if (value == "yes") return true;
  if (value == "no") return false;
  return std::nullopt;
}

bool IsFourHexDigits(const std::string& text) {
  if (text.size() != 4) return false;
  // The cast matters because isxdigit is undefined for negative values, which a plain char can
  // hold for bytes above 127.
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Compares the start of the label without regard to case: "0400-04FF Cyrillic" matches "0400". A
// label shorter than the digits is turned down before it is indexed.
bool SameHexStart(const std::string& label, const std::string& digits) {
  if (label.size() < digits.size()) return false;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(label[i])) != std::toupper(static_cast<unsigned char>(digits[i])))
      return false;
  }
  return true;
}

// Ties an option to the member it sets, so that another yes/no option needs just a new row. The
// name includes the '=', which keeps a longer option with the same beginning from matching.
struct YesNoOption {
  const char* name;
  bool ConvertArgs::*field;
};
constexpr YesNoOption kYesNoOptions[] = {
    {"--skip-empty=", &ConvertArgs::skipEmpty},
    {"--paste-composites=", &ConvertArgs::pasteComposites},
    {"--translate-mac=", &ConvertArgs::translateMac},
    {"--large-tables=", &ConvertArgs::largeTables},
};
constexpr char kSelectBlock[] = "--select-block=";

ParseResult Problem(std::string text) { return {std::nullopt, false, std::move(text)}; }

// One option that carries its value after '='; false when arg is none of them.
bool ParseValueOption(const std::string& arg, ConvertArgs& args, std::string& problem) {
  for (const YesNoOption& option : kYesNoOptions) {
    const std::string name = option.name;
    if (arg.rfind(name, 0) != 0) continue;
    // "--skip-empty=" has 13 characters, so "--skip-empty=yes" leaves "yes".
    std::optional<bool> value = YesNo(arg.substr(name.size()));
    // The message drops the '=' from the name. A bad value still returns true below, because the
    // option itself was known; the caller learns of it from problem.
    if (!value) problem = name.substr(0, name.size() - 1) + " takes yes or no, not \"" + arg.substr(name.size()) + "\"";
    else args.*(option.field) = *value;
    return true;
  }
  if (arg.rfind(kSelectBlock, 0) == 0) {
    // sizeof counts the closing zero too: 16 - 1 = 15 characters to skip.
    const std::string text = arg.substr(sizeof kSelectBlock - 1);
    std::vector<std::string> labels = ResolveBlockText(text);
    if (labels.empty()) problem = "--select-block: no block of the subset list is \"" + text + "\"";
    // Labels add up over repeated options in the order given; a block named twice is entered
    // twice.
    args.selectBlocks.insert(args.selectBlocks.end(), labels.begin(), labels.end());
    return true;
  }
  return false;
}

}  // namespace

// Goes through the subset list in order and gathers the labels that fit, so one text can select
// several blocks. Entries without a label are skipped, and an empty result means that nothing
// matched.
std::vector<std::string> ResolveBlockText(const std::string& text) {
  std::vector<std::string> labels;
  for (int entry = 0; entry < kSubsetEntries; ++entry) {
    std::optional<std::string> label = SubsetBlockLabel(entry);
    if (!label) continue;
    // The whole list text, a library block's name alone (either without
    // regard to case), or the four hexadecimal digits its range starts with.
    if (SubsetLabelMatches(*label, {text}) || (IsFourHexDigits(text) && SameHexStart(*label, text)))
      labels.push_back(*label);
  }
  return labels;
}

ParseResult ParseConvertArgs(const std::vector<std::string>& argv) {
  ConvertArgs args;
  bool outputGiven = false;
  bool optionsEnd = false;
  for (std::size_t i = 0; i < argv.size(); ++i) {
    const std::string& arg = argv[i];
    // A lone "-" and an empty argument are taken as font names, and so is whatever follows "--",
    // even if it starts with a dash.
    if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") {
      args.fonts.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnd = true;
    } else if (arg == "-h" || arg == "--help") {
      // Help ends the walk at once: "--help --bogus" shows the help, while "--bogus --help"
      // reports the unknown option.
      return {std::nullopt, true, {}};
    } else if (arg == "-o") {
      // Checked before the index moves on, so that argv is not read past its end.
      if (i + 1 >= argv.size()) return Problem("-o needs the output file or directory");
      if (outputGiven) return Problem("-o given twice");
      // The next argument is taken as it is, even when it looks like an option: "-o --info" names
      // an output called "--info".
      args.output = argv[++i];
      outputGiven = true;
    } else if (arg == "--summary") {
      args.summary = true;
    } else if (arg == "--info") {
      args.info = true;
    } else {
      std::string problem;
      // False means that the option is unknown; true with a text in problem means that it is known
      // but its value is not accepted.
      if (!ParseValueOption(arg, args, problem)) return Problem("unknown option " + arg);
      if (!problem.empty()) return Problem(problem);
    }
  }
  if (args.fonts.empty()) return Problem("no font to convert");
  // Returns before the output check, since --info needs no -o and even refuses one. Conversion
  // options given along with it are accepted without complaint.
  if (args.info) {
    if (outputGiven) return Problem("--info writes no file: leave out -o");
    return {std::move(args), false, {}};
  }
  // An empty name after -o counts as no output, just as a missing -o does.
  if (!outputGiven || args.output.empty()) return Problem("no output: give -o OUT");
  return {std::move(args), false, {}};
}

}  // namespace vez::batch
