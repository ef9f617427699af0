// One font through the whole conversion, headless, into one native file
// that appears under its name only when it is complete.
#pragma once

#include <string>

#include "convert/native_writer.h"
#include "tools/vez-convert/convert_args.h"

namespace vez::batch {

struct JobResult {
  bool ok = false;
  std::string message;  // on failure: what the filter's message box would say (UTF-8)
  bool usage = false;   // the failure is the command line's: the named blocks select nothing
  std::string subset;   // the blocks a subset kept and left out, when the font needed one
  TNativeFileCounts counts;
  double seconds = 0;
};

// Converts `font` into `output` with the options of args. The file is
// written under a temporary name beside output and renamed at the end; on
// any failure, or a signal that ends the process, no file is left.
JobResult ConvertFontFile(const ConvertArgs& args, const std::string& font, const std::string& output);

// "FONT: 615 glyph entries, 0 skipped, 12 composites, 1024 kerning pairs, 0.051 s"
std::string SummaryLine(const std::string& font, const JobResult& result);

// Removes the temporary file of a running conversion when the process is
// ended by SIGINT, SIGTERM or SIGHUP, then ends it as the signal would.
void InstallCleanupHandlers();

}  // namespace vez::batch
