// The command line of vez-convert: options, fonts and the output.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vez::batch {

struct ConvertArgs {
  // The import options, defaulting as the settings file does.
  bool skipEmpty = true;
  bool pasteComposites = false;
  bool translateMac = true;
  bool largeTables = false;
  // Exact list texts of the subset blocks to select (resolved from the
  // command line's texts and four-digit starts); empty: the headless rule.
  std::vector<std::string> selectBlocks;
  bool summary = false;
  bool info = false;  // print what the information panel shows instead of converting
  std::vector<std::string> fonts;
  std::string output;
};

struct ParseResult {
  std::optional<ConvertArgs> args;  // absent: usage error or help
  bool help = false;
  std::string problem;  // the usage error, when there is one
};

ParseResult ParseConvertArgs(const std::vector<std::string>& argv);

// The subset list texts a --select-block text names: the list text itself,
// or every list text that starts with these four hexadecimal digits.
std::vector<std::string> ResolveBlockText(const std::string& text);

extern const char kConvertHelp[];

}  // namespace vez::batch
