// The command line the host starts the filter with, and the import text
// that follows the host window, on arbitrary text.
#include <string>
#include <string_view>

#include "fuzz/targets/fuzz_targets.h"
#include "shell/command_line.h"
#include "shell/import_request.h"

namespace vez::fuzz {

namespace {

constexpr std::int64_t kMaxMagnitude = 0xFFFFFFFFLL;
constexpr std::int64_t kMaxHandle = 0xFFFF;

void CheckNumber(std::string_view text) {
  const std::optional<std::int64_t> n = ConvertNumber(text);
  if (!n) return;
  FuzzCheck(*n >= -kMaxMagnitude && *n <= kMaxMagnitude, "a number fits 32 bits");
  const HANDLE h = NumberToHandle(*n);
  FuzzCheck(h == (*n > 0 && *n <= kMaxHandle ? *n : 0), "a handle is a number from 1 to 0xFFFF, or none");
}

}  // namespace

void FuzzCommandLine(FuzzInput data) {
  const std::string_view line(reinterpret_cast<const char*>(data.data()), data.size());
  CheckNumber(line);
  const CommandLine cl = ParseCommandLine(line);
  FuzzCheck(cl.empty == line.empty(), "only an empty line is empty");
  FuzzCheck(!cl.one_shot || cl.has_rest, "one shot needs a path");
  FuzzCheck(!cl.host_window || *cl.host_window != kNoHandle, "a host window is a handle");
  if (cl.has_rest) {
    FuzzCheck(line.ends_with(cl.rest), "the rest is the end of the line");
    CheckNumber(cl.rest);
  }
  // The rest reaches the import as a zero-terminated text.
  const ImportRequest request = SplitImportText(cl.rest.c_str());
  FuzzCheck(request.path.find(' ') == std::string::npos, "the path ends at the first blank");
  FuzzCheck(std::string_view(cl.rest.c_str()).starts_with(request.path), "the path starts the import text");
}

}  // namespace vez::fuzz
