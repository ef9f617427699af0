/*
 * Takes one font from the chosen options to a finished output file. The options go into
 * process-wide settings, the font is opened and converted, and the result is written to a
 * temporary file that a rename puts in place. A failure is put into words from the global error
 * state, and the temporary file is removed either by the conversion itself or by the signal
 * handler, which share gTempPath. Because of this global state, conversions within one process
 * must run one after another. The counts of a result become a tally that can be summed, printed,
 * or passed to another process as text.
 */
#include "tools/vez-convert/convert_job.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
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

// Restoring the default action and raising the signal again ends the process by that signal, so a
// parent sees a death by signal and not an ordinary exit status.
void RemoveTempAndDie(int sig) {
  if (gTempPath[0] != '\0') unlink(gTempPath);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void SetTemp(const std::string& path) {
  // Clearing the whole buffer leaves a terminating zero behind any path copied, since only shorter
  // paths are taken. An empty path clears it, and the handler then unlinks nothing.
  std::memset(gTempPath, 0, sizeof gTempPath);
  if (path.size() < sizeof gTempPath) std::memcpy(gTempPath, path.data(), path.size());
}

// A new empty file beside output, "DIR/.NAME.XXXXXX"; empty on failure.
std::string MakeTempBeside(const std::string& output) {
  const std::filesystem::path out(output);
  std::filesystem::path dir = out.parent_path();
  if (dir.empty()) dir = ".";
  // The file has to be in the output's own directory because rename cannot cross file systems.
  // mkstemp replaces the six X in place, so pattern ends up holding the real name.
  std::string pattern = (dir / ("." + out.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return {};
  // mkstemp makes the file private; the result gets the usual permissions.
  const mode_t mask = umask(0);
  // The mask can only be read by setting it, so it is put back at once. With a mask of 022 the
  // file gets 0666 & ~022 = 0644.
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  close(fd);
  return pattern;
}

void ApplyOptions(const ConvertArgs& args) {
  // Clears the error an earlier job in this process may have left, as ConvertFontFile tests the
  // global code right after opening the font.
  SetGlobalError(kErrNone, "");
  ImportOptions = TImportOptions{static_cast<std::uint8_t>(args.skipEmpty),
                                 static_cast<std::uint8_t>(args.pasteComposites),
                                 static_cast<std::uint8_t>(args.translateMac), 1, 1};
  SetLargeTables(args.largeTables);
  // The preselection is global too, so an empty list must clear it, or the blocks of an earlier
  // job would still apply.
  if (args.selectBlocks.empty()) {
    ClearSubsetPreselection();
  } else {
    SetSubsetPreselection(args.selectBlocks);
  }
}

// Why a font file could not be read, in words: what the file system says
// of it, or that it ends before the data its directory promises.
std::string ReadCause(const std::string& fontPath) {
  struct stat info;
  // The first test that applies names the cause, so the order matters: the last text is only right
  // for a readable, non-empty regular file of a size the reader can address.
  if (stat(fontPath.c_str(), &info) != 0) {
    if (errno == ENOENT) return "no such file";
    return std::strerror(errno);
  }
  if (S_ISDIR(info.st_mode)) return "is a directory";
  if (access(fontPath.c_str(), R_OK) != 0) return errno == EACCES ? "permission denied" : std::strerror(errno);
  if (!S_ISREG(info.st_mode)) return "not a regular file";
  if (info.st_size == 0) return "empty file";
  // The file stream's positions are signed 32-bit.
  if (info.st_size > std::numeric_limits<std::int32_t>::max()) return "larger than the 2 GB the reader can address";
  return "the file ends before the data its table directory names";
}

// Code 23's message is the table's tag, a blank and its length in
// hexadecimal: the hint says what that means and how to convert it anyway.
std::string LongTableHint(const std::string& message) {
  // The last blank is the separator, because a tag can hold blanks itself, as "cvt " does. From
  // "glyf 1ADB0" come the tag glyf and the length 110000.
  const std::size_t blank = message.rfind(' ');
  if (blank == std::string::npos) return {};
  const std::string tag = message.substr(0, blank);
  const unsigned long length = std::strtoul(message.c_str() + blank + 1, nullptr, 16);
  return "the " + tag + " table is " + std::to_string(length) + " bytes long, longer than the " +
         std::to_string(kMaxTableLength) + " bytes the host reads; --large-tables=yes converts it";
}

// What the message box would show (or why nothing would be shown), and a
// line of explanation where the box's text alone does not say enough.
std::string FailureText(const std::string& fontPath) {
  // Reads the global error state, so it must be called before another job's ApplyOptions resets
  // it.
  if (!ComposeErrorReport()) return "not converted: the font has no glyph data (glyf and loca)";
  const std::string shown = Win1251ToUtf8(ErrorMessage);
  switch (ErrorCode) {
    case kErrOpenFile:
    case kErrReadFile:
    case kErrSeekFile:
      return shown + " (" + ReadCause(fontPath) + ")";
    case kErrTableTooBig:
      return shown + "\n  " + LongTableHint(shown);
    default:
      return shown;
  }
}

}  // namespace

void InstallCleanupHandlers() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, RemoveTempAndDie);
}

JobResult ConvertFontFile(const ConvertArgs& args, const std::string& fontPath, const std::string& output) {
  const auto start = std::chrono::steady_clock::now();
  JobResult result;
  ApplyOptions(args);
  // Made before the font is opened, so a directory that cannot be written to is reported without
  // converting anything.
  const std::string temp = MakeTempBeside(output);
  if (temp.empty()) {
    result.message = "cannot write beside " + output + ": " + std::strerror(errno);
    return result;
  }
  SetTemp(temp);

  {
    TTrueTypeFile font;
    font.Open(kNoHandle, fontPath);
    // Both the object's own code and the global one must be zero before the conversion is tried.
    result.ok = font.ErrorCode == 0 && ErrorCode == 0 && font.ConvertFont();
    if (result.ok && font.SubsetTable != nullptr) {
      // Named blocks that select nothing would give a file without glyphs.
      const std::vector<std::string>* names = SubsetPreselection();
      if (names != nullptr && SubsetNothingSelected(*font.SubsetTable)) {
        result.ok = false;
        // Keeps FailureText out of it below, as there is no conversion error to describe, and lets
        // the caller give the exit status for wrong usage.
        result.usage = true;
        result.message = SubsetPreselectionProblem(*font.SubsetTable, *names);
      } else if (names == nullptr) {
        result.subset = SubsetChoiceLine(*font.SubsetTable);
      }
    }
    result.ok = result.ok && WriteNativeFile(font, temp.c_str(), &result.counts);
  }  // the font object is done before the file is taken
  // The rename replaces an existing output in one step, so the old file stays whole until the new
  // one is complete.
  if (result.ok && std::rename(temp.c_str(), output.c_str()) != 0) {
    result.ok = false;
    result.message = "cannot write " + output + ": " + std::strerror(errno);
  } else if (!result.ok && !result.usage) {
    result.message = FailureText(fontPath);
  }
  // After a successful rename the temporary name is gone, so only a failure has something to
  // remove.
  if (!result.ok) unlink(temp.c_str());
  // Comes after the rename and the unlink, so a signal before this point still finds the path. If
  // the name is already gone, the handler's unlink merely fails.
  SetTemp({});
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

SummaryTally SummaryTally::Of(const JobResult& result) {
  const TNativeFileCounts& c = result.counts;
  SummaryTally t;
  t.glyphs = c.glyphsInFont;
  t.written = c.glyphsWritten;
  t.leftOutBySubset = c.leftOutBySubset;
  // Clamped while still signed: -1 converted directly would become 18446744073709551615.
  t.withoutCode = static_cast<std::uint64_t>(std::max(0, c.WithoutCode()));
  t.emptySkipped = c.emptySkipped;
  t.entries = c.glyphEntries;
  t.asReferences = c.compositesAsReferences;
  t.asOutlines = c.compositesAsOutlines;
  t.kernPairs = c.kernPairsWritten;
  t.seconds = result.seconds;
  return t;
}

void SummaryTally::Add(const SummaryTally& o) {
  glyphs += o.glyphs;
  written += o.written;
  leftOutBySubset += o.leftOutBySubset;
  withoutCode += o.withoutCode;
  emptySkipped += o.emptySkipped;
  entries += o.entries;
  asReferences += o.asReferences;
  asOutlines += o.asOutlines;
  kernPairs += o.kernPairs;
  seconds += o.seconds;
}

std::string SummaryTally::Encode() const {
  std::ostringstream text;
  // With 17 significant digits a double comes back from text unchanged, so the total adds the very
  // seconds that were measured. The order of the fields must match Decode.
  text.precision(17);
  text << glyphs << ' ' << written << ' ' << leftOutBySubset << ' ' << withoutCode << ' ' << emptySkipped << ' '
       << entries << ' ' << asReferences << ' ' << asOutlines << ' ' << kernPairs << ' ' << seconds;
  return text.str();
}

bool SummaryTally::Decode(const std::string& text) {
  std::istringstream in(text);
  // Filled apart from this object, so a text that fails leaves the tally as it was. An empty text
  // fails at the first number.
  SummaryTally t;
  in >> t.glyphs >> t.written >> t.leftOutBySubset >> t.withoutCode >> t.emptySkipped >> t.entries >>
      t.asReferences >> t.asOutlines >> t.kernPairs >> t.seconds;
  if (in.fail()) return false;
  *this = t;
  return true;
}

namespace {

// Only 1 takes the singular, so zero gives "0 glyphs".
std::string Counted(std::uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string TallyText(const SummaryTally& t) {
  std::ostringstream line;
  // Fixed notation with three decimals applies to the seconds alone, the counts being integers:
  // 0.01234 prints as 0.012.
  line.setf(std::ios::fixed);
  line.precision(3);
  line << Counted(t.glyphs, "glyph", "glyphs") << " = " << t.written << " written + " << t.leftOutBySubset
       << " left out by the subset + " << t.withoutCode << " without a code + " << t.emptySkipped
       << " empty skipped; " << Counted(t.entries, "entry", "entries") << "; composites " << t.asReferences
       << " as references, " << t.asOutlines << " as outlines; "
       << Counted(t.kernPairs, "kerning pair", "kerning pairs") << "; " << t.seconds << " s";
  return line.str();
}

}  // namespace

std::string SummaryLine(const std::string& font, const JobResult& result) {
  return font + ": " + TallyText(SummaryTally::Of(result));
}

std::string TotalLine(std::size_t converted, std::size_t failed, const SummaryTally& sum) {
  std::string line = "total of " + Counted(converted + failed, "font", "fonts");
  if (failed != 0) line += " (" + std::to_string(failed) + " not converted)";
  return line + ": " + TallyText(sum);
}

}  // namespace vez::batch
