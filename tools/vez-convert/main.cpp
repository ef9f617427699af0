// vez-convert: TrueType fonts into native font files, headless.
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "tools/vez-convert/convert_args.h"
#include "tools/vez-convert/convert_job.h"
#include "tools/vez-convert/font_info_print.h"
#include "tools/vez-convert/parallel_jobs.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitNotConverted = 1;
constexpr int kExitUsage = 2;
constexpr char kNativeExtension[] = ".zod";

int Usage(const std::string& problem) {
  std::cerr << "vez-convert: " << problem << "\n"
            << "usage: vez-convert [options] FONT.ttf... -o OUT (try --help)\n";
  return kExitUsage;
}

// DIR/NAME.zod for a font converted into a directory.
std::string OutputInDirectory(const std::string& dir, const std::string& font) {
  std::filesystem::path name = std::filesystem::path(font).filename();
  if (name.extension() == ".ttf" || name.extension() == ".TTF") name.replace_extension();
  return (std::filesystem::path(dir) / (name.string() + kNativeExtension)).string();
}

int ConvertOne(const vez::batch::ConvertArgs& args, const std::string& font, const std::string& output) {
  const vez::batch::JobResult result = vez::batch::ConvertFontFile(args, font, output);
  if (!result.ok) {
    std::cerr << "vez-convert: " << font << ": " << result.message << "\n";
    return result.usage ? kExitUsage : kExitNotConverted;
  }
  if (!result.subset.empty()) std::cerr << "vez-convert: " << font << ": " << result.subset << "\n";
  if (args.summary) std::cout << vez::batch::SummaryLine(font, result) << "\n";
  return kExitOk;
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
  if (args.info) return vez::batch::PrintFontInfo(args.fonts, args.largeTables, std::cout) ? kExitOk : kExitNotConverted;

  std::error_code error;
  const bool toDirectory = std::filesystem::is_directory(args.output, error);
  if (args.fonts.size() > 1 && !toDirectory) return Usage("several fonts need -o to name an existing directory");
  std::vector<std::string> outputs;
  std::set<std::string> taken;
  for (const std::string& font : args.fonts) {
    outputs.push_back(toDirectory ? OutputInDirectory(args.output, font) : args.output);
    if (!taken.insert(outputs.back()).second) return Usage("two fonts would both be written to " + outputs.back());
  }

  vez::batch::InstallCleanupHandlers();
  if (args.fonts.size() == 1) return ConvertOne(args, args.fonts[0], outputs[0]);
  return vez::batch::RunJobsInParallel(args.fonts.size(), [&](std::size_t i) {
    vez::batch::InstallCleanupHandlers();
    return ConvertOne(args, args.fonts[i], outputs[i]);
  });
}
