// The command line of vez-host.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vez::host {

// The longest path an FM_IMPORT carries: its block holds 255 characters and
// the terminating zero.
constexpr std::size_t kMaxImportPath = 255;

enum class Mode { OneShot, Resident, Dialog };
enum class OptionsVia { CommandLine, Message };

struct HostOptions {
  Mode mode = Mode::OneShot;
  std::optional<std::array<unsigned char, 5>> options;  // SkipEmpty .. Autohint
  OptionsVia via = OptionsVia::CommandLine;
  std::string output;  // -o: where the native files are copied (a file or a directory)
  std::vector<std::string> fonts;
  // --choose: the path that vez's headless file dialog is given as if a
  // person typed it and pressed Ok (dialog mode only).
  std::optional<std::string> choose;
  bool help = false;
};

// Nothing, with a reason in *error, for a command line that is not right.
std::optional<HostOptions> ParseHostOptions(const std::vector<std::string>& args,
                                            std::string* error);

extern const char* const kHostUsage;

}  // namespace vez::host
