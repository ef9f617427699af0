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

// What the summary adds up, for one font or for several.
struct SummaryTally {
  std::uint64_t glyphs = 0, written = 0, leftOutBySubset = 0, withoutCode = 0, emptySkipped = 0;
  std::uint64_t entries = 0, asReferences = 0, asOutlines = 0, kernPairs = 0;
  double seconds = 0;

  static SummaryTally Of(const JobResult& result);
  void Add(const SummaryTally& other);
  // As one line of numbers, and back (false when the text is no such line).
  std::string Encode() const;
  bool Decode(const std::string& text);
};

// "FONT: 268 glyphs = 256 written + 0 left out by the subset + 11 without a
// code + 1 empty skipped; 262 entries; composites 0 as references, 0 as
// outlines; 0 kerning pairs; 0.012 s"
std::string SummaryLine(const std::string& font, const JobResult& result);
// "total of 3 fonts (1 not converted): ..." with the same counts, summed
// over the converted fonts.
std::string TotalLine(std::size_t converted, std::size_t failed, const SummaryTally& sum);

// Removes the temporary file of a running conversion when the process is
// ended by SIGINT, SIGTERM or SIGHUP, then ends it as the signal would.
void InstallCleanupHandlers();

}  // namespace vez::batch
