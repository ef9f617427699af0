// Running the real programs on hostile fonts: vez-host driving one
// resident vez through many imports, and vez-convert under limits of time
// and memory. The programs live in a scratch directory of their own (so
// that the settings file vez writes stays there), with their own
// temporary directory, in which every file vez leaves behind is seen.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/be_writer.h"
#include "tests/support/child_process.h"

namespace vez::test {

// What one import of a resident run came to.
struct ImportReply {
  bool replied = false;               // FM_STARTED and FM_RESULT arrived
  std::optional<std::string> path;    // the native file handed over
  std::vector<std::string> messages;  // what vez showed (headless: its standard error)
  bool subsetAsked = false;           // the subset question came up
};

struct ResidentRun {
  ProcessResult process;
  std::vector<ImportReply> imports;  // one per font, in order
  std::vector<std::string> strays;   // ZOD files left in the temporary directory, not handed over
  bool closed = false;               // vez-host got to FM_CLOSE
  bool vezKilled = false;            // vez ended by a signal
};

// Resource limits put on a program the sandbox runs.
struct ChildLimits {
  std::optional<std::size_t> addressSpace{};  // bytes (RLIMIT_AS)
  std::optional<std::size_t> fileSize{};      // bytes (RLIMIT_FSIZE; SIGXFSZ ignored, so writes fail)
  std::optional<int> cpuSeconds{};            // processor time (RLIMIT_CPU; SIGXCPU ends the child)
};

class HostileSandbox {
 public:
  HostileSandbox();
  bool ok() const { return ok_; }

  // Writes a font into the sandbox and gives its path.
  std::string PutFont(const std::string& name, const Bytes& font);
  // vez-host --mode=resident over the fonts (the first on vez's command
  // line, the rest by FM_IMPORT), with the options block 10111.
  ResidentRun RunResident(const std::vector<std::string>& fonts, int timeout_ms, const ChildLimits& limits = {});
  // The native file vez-convert writes for a font in a fresh process, or
  // nothing when it does not convert it. Remembered per font's bytes.
  std::optional<Bytes> Converted(const Bytes& font);
  // vez-convert on a font file into `output` under limits, killed after
  // timeout_ms. Several may run at once.
  ProcessResult RunConvert(const std::string& font, const std::vector<std::string>& options, const std::string& output,
                           int timeout_ms, const ChildLimits& limits) const;
  std::string Path(const std::string& name) const { return space_.file(name); }
  std::string TempDir() const { return space_.file("tmp"); }

 private:
  ProcessResult RunLimited(const std::vector<std::string>& argv, int timeout_ms, const ChildLimits& limits) const;
  std::string bin(const std::string& program) const { return space_.file("bin/" + program); }

  ScratchSpace space_;
  bool ok_ = false;
  int fonts_ = 0;
  std::map<Bytes, std::optional<Bytes>> converted_;
};

Bytes ReadBytes(const std::string& path);
// Whether the sandbox can put limits on a child here (it needs prlimit).
bool CanLimitChildren();

// True in a build with AddressSanitizer, whose shadow memory no address
// space limit can hold, and whose checks make everything slower.
constexpr bool kSanitized =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

}  // namespace vez::test
