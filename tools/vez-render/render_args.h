// The command line of vez-render.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vez::render {

extern const char kRenderHelp[];
inline constexpr const char* kQuickHelpName = "QUICK_HELP";
constexpr unsigned kDefaultHelpNumber = 30040;

struct RenderArgs {
  std::string dialog;            // template name, upper case
  std::string output;            // PNG path; empty: DIALOG.png
  std::optional<std::string> text;  // UTF-8
  std::optional<std::string> more;  // UTF-8
  std::optional<std::string> phase; // UTF-8
  std::optional<std::string> caption1;  // the question's buttons, UTF-8
  std::optional<std::string> caption2;
  std::optional<unsigned> number;   // QUICK_HELP: the text number
  bool unfold = false;
  std::optional<std::string> dir;  // the file dialogs' directory
  bool drop = false;               // the file dialogs' drive list dropped down
  bool help = false;
  bool list = false;
};

// False (with the reason in error) for a command line that cannot run.
bool ParseRenderArgs(const std::vector<std::string>& args, RenderArgs* out, std::string* error);

}  // namespace vez::render
