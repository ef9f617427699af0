// Where vez-host copies the native files that arrive (-o): one file, or
// DIR/NAME.zod for each font when -o names a directory, as vez-convert
// puts them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/vez-host/host_options.h"

namespace vez::host {

// The copy's path for each font in order (in dialog mode one, for the
// chosen font); an empty path where nothing is copied (no -o, an empty
// FONT). Nothing, with a reason in *error, when -o cannot take them all:
// several fonts and no directory, two fonts of one name, a font that the
// copy would overwrite.
std::optional<std::vector<std::string>> PlanOutputs(const HostOptions& options, std::string* error);

}  // namespace vez::host
