/*
 * Runs the font programs as child processes inside a scratch directory and turns their output into
 * per-font results. The constructor must have placed the programs before anything is run, which
 * ok_ records. Resident runs and conversions both build an argument list and pass it to
 * RunLimited, which adds the sandbox's environment and the limits, starts the child and waits for
 * it. A resident run is then read back from the two output streams and the temporary directory,
 * while reference conversions are cached by font content.
 */
#include "tests/hostile/hostile_run.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace vez::test {

namespace {

namespace fs = std::filesystem;

// ReadImports matches output lines against these prefixes, so they must agree with the programs'
// wording to the letter. Three of them begin with kHostPrefix themselves and have to be tested
// before it.
constexpr const char* kSendingImport = "vez-host: sending FM_IMPORT for \"";
constexpr const char* kHostPrefix = "vez-host: ";
constexpr const char* kVezPrefix = "vez: ";
constexpr const char* kVezKilled = "vez-host: vez ended by signal";
constexpr const char* kSendingClose = "vez-host: sending FM_CLOSE";
constexpr const char* kSubsetQuestion = "Select Subset to Import:";
constexpr const char* kResultLine = "FM_RESULT ";
constexpr const char* kResultPath = " path=";
// The reference conversion is not what a test judges, so its clock bound
// only keeps a hang from stalling the test: wide enough for the largest
// font the suites convert (9 million points) under the sanitizers on a
// single busy processor, where 30 s did not do.
constexpr int kConvertTimeoutMs = kSanitized ? 600000 : 120000;

// A hard link cannot cross file systems, so a failed link falls back to a copy.
bool PlaceProgram(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::create_hard_link(from, to, ec);
  if (!ec) return true;
  return fs::copy_file(from, to, ec) && !ec;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The program to run under limits, through util-linux's prlimit.
constexpr const char* kPrlimit = "/usr/bin/prlimit";

// With cpuSeconds 5, {"vez", "a"} becomes {"/usr/bin/prlimit", "--cpu=5", "--", "vez", "a"}. With
// no limit set argv comes back as it is, so such runs do not need prlimit.
std::vector<std::string> WithLimits(const std::vector<std::string>& argv, const ChildLimits& limits) {
  if (!limits.addressSpace && !limits.fileSize && !limits.cpuSeconds) return argv;
  std::vector<std::string> limited = {kPrlimit};
  if (limits.addressSpace) limited.push_back("--as=" + std::to_string(*limits.addressSpace));
  if (limits.fileSize) limited.push_back("--fsize=" + std::to_string(*limits.fileSize));
  if (limits.cpuSeconds) limited.push_back("--cpu=" + std::to_string(*limits.cpuSeconds));
  // Ends prlimit's own options, so that those of the program are left to the program.
  limited.push_back("--");
  limited.insert(limited.end(), argv.begin(), argv.end());
  return limited;
}

// SIGXFSZ ignored while a child starts: it keeps the ignoring across exec,
// so that a write past its file size limit fails instead of killing it.
class IgnoringFileSizeSignal {
 public:
  explicit IgnoringFileSizeSignal(bool on) : on_(on) {
    // The disposition belongs to the whole process, so the old one is kept for the destructor to
    // put back.
    if (on_) saved_ = signal(SIGXFSZ, SIG_IGN);
  }
  ~IgnoringFileSizeSignal() {
    if (on_) signal(SIGXFSZ, saved_);
  }
  IgnoringFileSizeSignal(const IgnoringFileSizeSignal&) = delete;
  IgnoringFileSizeSignal& operator=(const IgnoringFileSizeSignal&) = delete;

 private:
  bool on_;
  sighandler_t saved_ = SIG_DFL;
};

// vez names itself and the font before each message ("vez: FONT: TEXT").
std::string WithoutFontPrefix(const std::string& line) {
  if (!StartsWith(line, kVezPrefix)) return line;
  // The search starts after "vez: ", so "vez: a.ttf: Bad table" gives "Bad table". A line without
  // a second ": " is kept whole.
  const std::size_t end = line.find(": ", std::string(kVezPrefix).size());
  return end == std::string::npos ? line : line.substr(end + 2);
}

// Splits vez-host's output into the imports: the replies come in order on
// standard output; standard error carries vez's messages, each import's
// after vez-host's line that sends it (the first import's before any).
void ReadImports(const ProcessResult& process, std::size_t fonts, ResidentRun& run) {
  // Each font gets an entry up front, so one without a reply stays at replied == false.
  run.imports.assign(fonts, ImportReply{});
  std::size_t reply = 0;
  for (const std::string& line : Lines(process.out)) {
    // Results beyond the number of fonts are dropped, which keeps the index below in range.
    if (!StartsWith(line, kResultLine) || reply >= fonts) continue;
    ImportReply& r = run.imports[reply++];
    r.replied = true;
    const std::size_t at = line.find(kResultPath);
    if (at != std::string::npos) r.path = line.substr(at + std::string(kResultPath).size());
  }
  // The first font goes to vez on its command line without a sending line, so index 0 is current
  // from the start and the first sending line moves on to font 1.
  std::size_t current = 0;
  for (const std::string& line : Lines(process.err)) {
    if (StartsWith(line, kSendingImport)) {
      ++current;
    } else if (StartsWith(line, kVezKilled)) {
      run.vezKilled = true;
    } else if (StartsWith(line, kSendingClose)) {
      run.closed = true;
    } else if (StartsWith(line, kHostPrefix) || current >= fonts) {
      continue;
    } else if (StartsWith(line, kSubsetQuestion)) {
      run.imports[current].subsetAsked = true;
    } else {
      // Whatever matched nothing above counts as a message of the current import, with or without
      // vez's prefix.
      run.imports[current].messages.push_back(WithoutFontPrefix(line));
    }
  }
}

}  // namespace

bool CanLimitChildren() { return access(kPrlimit, X_OK) == 0; }

// A file that cannot be opened gives empty bytes, just as an empty file does.
Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

HostileSandbox::HostileSandbox() {
  std::error_code ec;
  fs::create_directory(space_.file("bin"), ec);
  fs::create_directory(space_.file("tmp"), ec);
  fs::create_directory(space_.file("fonts"), ec);
  // This becomes XDG_RUNTIME_DIR, which has to be accessible to its owner alone, hence mkdir with
  // an explicit mode.
  mkdir(space_.file("run").c_str(), 0700);
  // Directory errors are not checked one by one: without "bin" the programs cannot be placed, and
  // ok_ turns false.
  ok_ = !space_.path().empty();
  for (const char* program : {"vez", "vez-host", "vez-convert"})
    ok_ = ok_ && PlaceProgram(BinPath(program), bin(program));
}

// The counter keeps equal names apart: "nPairs 65535" as the first font becomes
// fonts/1-nPairs-65535.ttf.
std::string HostileSandbox::PutFont(const std::string& name, const Bytes& font) {
  std::string safe;
  // isalnum is undefined for negative values, which a plain char may hold.
  for (char c : name) safe += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
  const std::string path = space_.file("fonts/" + std::to_string(++fonts_) + "-" + safe + ".ttf");
  // The temporary stream closes at the end of this statement, so the font is flushed before its
  // path is returned.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(font.data()), static_cast<std::streamsize>(font.size()));
  return path;
}

ProcessResult HostileSandbox::RunLimited(const std::vector<std::string>& argv, int timeout_ms,
                                         const ChildLimits& limits) const {
  const EnvChanges env = {{"XDG_RUNTIME_DIR", space_.file("run")}, {"TMPDIR", TempDir()}, {"DISPLAY", std::nullopt}};
  ChildProcess child;
  bool started = false;
  {
    // The block ends once the child has started: the child has inherited the ignored signal by
    // then, and this process gets its own disposition back before the wait.
    IgnoringFileSizeSignal ignoring(limits.fileSize.has_value());
    started = child.Start(WithLimits(argv, limits), env);
  }
  if (!started) {
    ProcessResult failed;
    failed.err = "cannot start " + argv.front();
    return failed;
  }
  return child.Wait(timeout_ms);
}

ResidentRun HostileSandbox::RunResident(const std::vector<std::string>& fonts, int timeout_ms,
                                        const ChildLimits& limits) {
  std::vector<std::string> argv = {bin("vez-host"), "--mode=resident", "--options=10111", "--"};
  argv.insert(argv.end(), fonts.begin(), fonts.end());
  ResidentRun run;
  run.process = RunLimited(argv, timeout_ms, limits);
  ReadImports(run.process, fonts.size(), run);
  std::set<std::string> handed;
  for (const ImportReply& r : run.imports)
    if (r.path) handed.insert(*r.path);
  // Handed-over paths are compared as strings, so they must be spelled as TempDir() spells them.
  // Nothing here empties the directory, so ZOD files still lying there from an earlier run count
  // as strays too.
  for (const auto& item : fs::directory_iterator(TempDir())) {
    const std::string name = item.path().filename().string();
    if (StartsWith(name, "ZOD") && !handed.count(item.path().string())) run.strays.push_back(name);
  }
  return run;
}

ProcessResult HostileSandbox::RunConvert(const std::string& font, const std::vector<std::string>& options,
                                         const std::string& output, int timeout_ms, const ChildLimits& limits) const {
  std::vector<std::string> argv = {bin("vez-convert")};
  argv.insert(argv.end(), options.begin(), options.end());
  argv.insert(argv.end(), {font, "-o", output});
  return RunLimited(argv, timeout_ms, limits);
}

// Failures are remembered as well, so a font that does not convert is not tried again. The output
// name is fixed, so calls on one sandbox must not overlap.
std::optional<Bytes> HostileSandbox::Converted(const Bytes& font) {
  auto known = converted_.find(font);
  if (known != converted_.end()) return known->second;
  const std::string path = PutFont("reference", font);
  const ProcessResult r = RunConvert(path, {}, space_.file("converted.zod"), kConvertTimeoutMs, {});
  std::optional<Bytes> result;
  if (r.exit_code == 0) result = ReadBytes(space_.file("converted.zod"));
  std::error_code ec;
  // A leftover output could otherwise be taken for the next font's result.
  fs::remove(space_.file("converted.zod"), ec);
  fs::remove(path, ec);
  converted_[font] = result;
  return result;
}

}  // namespace vez::test
