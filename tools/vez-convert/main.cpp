// vez-convert: TrueType fonts into native font files, headless.
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "tools/native_output.h"
#include "tools/vez-convert/convert_args.h"
#include "tools/vez-convert/convert_job.h"
#include "tools/vez-convert/font_info_print.h"
#include "tools/vez-convert/parallel_jobs.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitNotConverted = 1;
// The highest on purpose: a batch ends with the highest status of its jobs, so a usage failure
// outranks a font that was merely not converted.
constexpr int kExitUsage = 2;

int Usage(const std::string& problem) {
  std::cerr << "vez-convert: " << problem << "\n"
            << "usage: vez-convert [options] FONT.ttf... -o OUT (try --help)\n";
  return kExitUsage;
}

// Converts one font; report: its tally, encoded, when it was converted.
int ConvertOne(const vez::batch::ConvertArgs& args, const std::string& font, const std::string& output,
               std::string& report) {
  const vez::batch::JobResult result = vez::batch::ConvertFontFile(args, font, output);
  if (!result.ok) {
    std::cerr << "vez-convert: " << font << ": " << result.message << "\n";
    return result.usage ? kExitUsage : kExitNotConverted;
  }
  // Goes to standard error, which leaves standard output to the summary lines.
  if (!result.subset.empty()) std::cerr << "vez-convert: " << font << ": " << result.subset << "\n";
  if (args.summary) std::cout << vez::batch::SummaryLine(font, result) << "\n";
  // Filled only on success, so an empty report tells ConvertAll that the font was not converted.
  report = vez::batch::SummaryTally::Of(result).Encode();
  return kExitOk;
}

// Several fonts at once; with --summary, a total line after theirs.
int ConvertAll(const vez::batch::ConvertArgs& args, const std::vector<std::string>& outputs) {
  std::vector<std::string> reports;
  const int status = vez::batch::RunJobsInParallel(
      args.fonts.size(),
      [&](std::size_t i, std::string& report) {
        // Runs in the child process, where Start has set these signals back to their default
        // action. The handler has to be installed there because the child has its own copy of the
        // temporary path.
        vez::batch::InstallCleanupHandlers();
        return ConvertOne(args, args.fonts[i], outputs[i], report);
      },
      &reports);
  if (args.summary) {
    vez::batch::SummaryTally sum;
    std::size_t converted = 0;
    for (const std::string& report : reports) {
      vez::batch::SummaryTally one;
      // No tally means no conversion. With three fonts and one empty report, converted ends at 2
      // and the total line gets 3 - 2 = 1 as failed.
      if (!one.Decode(report)) continue;
      sum.Add(one);
      ++converted;
    }
    std::cout << vez::batch::TotalLine(converted, args.fonts.size() - converted, sum) << "\n";
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const vez::batch::ParseResult parsed = vez::batch::ParseConvertArgs(std::vector<std::string>(argv + 1, argv + argc));
  if (parsed.help) {
    std::cout << vez::batch::kConvertHelp;
    return kExitOk;
  }
  if (!parsed.args) return Usage(parsed.problem);
  const vez::batch::ConvertArgs& args = *parsed.args;
  // Returns before the checks of the output, which this mode does not use.
  if (args.info) return vez::batch::PrintFontInfo(args.fonts, args.largeTables, std::cout) ? kExitOk : kExitNotConverted;

  std::error_code error;
  // The error_code form does not throw, so an output that does not exist yet simply counts as no
  // directory.
  const bool toDirectory = std::filesystem::is_directory(args.output, error);
  if (args.fonts.size() > 1 && !toDirectory) return Usage("several fonts need -o to name an existing directory");
  std::vector<std::string> outputs;
  std::set<std::string> taken;
  // Every output name is settled and checked before the first conversion starts, so a clash is
  // reported with nothing written.
  for (const std::string& font : args.fonts) {
    outputs.push_back(toDirectory ? vez::tools::OutputInDirectory(args.output, font) : args.output);
    if (!taken.insert(outputs.back()).second) return Usage("two fonts would both be written to " + outputs.back());
    if (const std::string* font = vez::tools::FontAt(outputs.back(), args.fonts))
      return Usage("the output " + outputs.back() + " is the font " + *font + " itself");
  }

  // Serves the conversion in this process; for a batch, RunJobsInParallel puts its own handlers in
  // their place.
  vez::batch::InstallCleanupHandlers();
  // A single font sent to a directory still goes through ConvertAll, so --summary adds a total
  // line there.
  if (args.fonts.size() == 1 && !toDirectory) {
    std::string report;
    return ConvertOne(args, args.fonts[0], outputs[0], report);
  }
  return ConvertAll(args, outputs);
}
