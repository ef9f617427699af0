/*
 * Settles where each copy goes before vez is started, so that a clash is refused while nothing has
 * been written. The result keeps one entry per font at the font's own index, because HostSession
 * looks a target up by the index of the font under way.
 */
#include "tools/vez-host/host_outputs.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "tools/native_output.h"

namespace vez::host {

std::optional<std::vector<std::string>> PlanOutputs(const HostOptions& options, std::string* error) {
  error->clear();
  // The fonts whose files can arrive, in the order of their replies.
  std::vector<std::string> fonts = options.fonts;
  // Dialog mode has one reply and no FONT; without --choose an empty name holds its place.
  if (options.mode == Mode::Dialog) fonts = {options.choose.value_or("")};
  std::vector<std::string> outputs(fonts.size());
  if (options.output.empty()) return outputs;

  std::error_code ec;
  // With ec given, a path that does not exist yields false instead of an exception, and counts as
  // a file name to create.
  const bool to_directory = std::filesystem::is_directory(options.output, ec);
  if (fonts.size() > 1 && !to_directory) {
    *error = "several fonts need -o to name an existing directory (each goes to DIR/NAME.zod)";
    return std::nullopt;
  }
  if (to_directory && options.mode == Mode::Dialog && !options.choose) {
    *error = "-o names a directory: dialog mode then needs --choose, whose name names the file";
    return std::nullopt;
  }
  std::set<std::string> taken;
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    if (!to_directory) {
      outputs[i] = options.output;
    } else if (!fonts[i].empty()) {  // an empty path brings no file
      outputs[i] = tools::OutputInDirectory(options.output, fonts[i]);
    } else {
      continue;
    }
    // a/x.ttf and b/x.ttf both lead to DIR/x.zod; the second insert fails, where copying would
    // overwrite the first result.
    if (!taken.insert(outputs[i]).second) {
      *error = "two fonts would both be copied to " + outputs[i];
      return std::nullopt;
    }
    if (const std::string* font = tools::FontAt(outputs[i], fonts)) {
      *error = "the copy " + outputs[i] + " would overwrite the font " + *font;
      return std::nullopt;
    }
  }
  return outputs;
}

}  // namespace vez::host
