#include "tools/vez-convert/convert_job.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "convert/import_options.h"
#include "convert/subset_answer.h"
#include "convert/subset_selection.h"
#include "convert/true_type_file.h"
#include "platform/kernel/code_page.h"
#include "shell/error_texts.h"
#include "truetype/error_state.h"
#include "truetype/truetype_reader.h"

namespace vez::batch {

namespace {

// The temporary file of the conversion under way, for the signal handler
// (a fixed buffer: the handler may not allocate).
char gTempPath[4096] = {};

void RemoveTempAndDie(int sig) {
  if (gTempPath[0] != '\0') unlink(gTempPath);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void SetTemp(const std::string& path) {
  std::memset(gTempPath, 0, sizeof gTempPath);
  if (path.size() < sizeof gTempPath) std::memcpy(gTempPath, path.data(), path.size());
}

// A new empty file beside output, "DIR/.NAME.XXXXXX"; empty on failure.
std::string MakeTempBeside(const std::string& output) {
  const std::filesystem::path out(output);
  std::filesystem::path dir = out.parent_path();
  if (dir.empty()) dir = ".";
  std::string pattern = (dir / ("." + out.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return {};
  // mkstemp makes the file private; the result gets the usual permissions.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  close(fd);
  return pattern;
}

void ApplyOptions(const ConvertArgs& args) {
  SetGlobalError(kErrNone, "");
  ImportOptions = TImportOptions{static_cast<std::uint8_t>(args.skipEmpty),
                                 static_cast<std::uint8_t>(args.pasteComposites),
                                 static_cast<std::uint8_t>(args.translateMac), 1, 1};
  SetLargeTables(args.largeTables);
  if (args.selectBlocks.empty()) {
    ClearSubsetPreselection();
  } else {
    SetSubsetPreselection(args.selectBlocks);
  }
}

// What the message box would show, or why nothing would be shown.
std::string FailureText() {
  if (ComposeErrorReport()) return Win1251ToUtf8(ErrorMessage);
  return "not converted: the font has no glyph data (glyf and loca)";
}

}  // namespace

void InstallCleanupHandlers() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, RemoveTempAndDie);
}

JobResult ConvertFontFile(const ConvertArgs& args, const std::string& fontPath, const std::string& output) {
  const auto start = std::chrono::steady_clock::now();
  JobResult result;
  ApplyOptions(args);
  const std::string temp = MakeTempBeside(output);
  if (temp.empty()) {
    result.message = "cannot write beside " + output + ": " + std::strerror(errno);
    return result;
  }
  SetTemp(temp);

  {
    TTrueTypeFile font;
    font.Open(kNoHandle, fontPath);
    result.ok = font.ErrorCode == 0 && ErrorCode == 0 && font.ConvertFont();
    if (result.ok && font.SubsetTable != nullptr) {
      // Named blocks that select nothing would give a file without glyphs.
      const std::vector<std::string>* names = SubsetPreselection();
      if (names != nullptr && SubsetNothingSelected(*font.SubsetTable)) {
        result.ok = false;
        result.usage = true;
        result.message = SubsetPreselectionProblem(*font.SubsetTable, *names);
      } else if (names == nullptr) {
        result.subset = SubsetChoiceLine(*font.SubsetTable);
      }
    }
    result.ok = result.ok && WriteNativeFile(font, temp.c_str(), &result.counts);
  }  // the font object is done before the file is taken
  if (result.ok && std::rename(temp.c_str(), output.c_str()) != 0) {
    result.ok = false;
    result.message = "cannot write " + output + ": " + std::strerror(errno);
  } else if (!result.ok && !result.usage) {
    result.message = FailureText();
  }
  if (!result.ok) unlink(temp.c_str());
  SetTemp({});
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

std::string SummaryLine(const std::string& font, const JobResult& result) {
  std::ostringstream line;
  line.setf(std::ios::fixed);
  line.precision(3);
  line << font << ": " << result.counts.glyphEntries << " glyph entries, " << result.counts.glyphsSkipped
       << " skipped, " << result.counts.composites << " composites, " << result.counts.kernPairsWritten
       << " kerning pairs, " << result.seconds << " s";
  return line.str();
}

}  // namespace vez::batch
