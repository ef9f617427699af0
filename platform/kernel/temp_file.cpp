#include "platform/kernel/temp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vez {
namespace {

constexpr unsigned kNumbers = 0xFFFF;  // 1 to FFFF: four hexadecimal digits
constexpr std::size_t kPrefixLength = 3;

std::string nameFor(const char* prefix, UINT unique) {
  std::string name = TempDirectory();
  if (name.empty() || name.back() != '/') name += '/';
  if (prefix != nullptr) name.append(prefix, strnlen(prefix, kPrefixLength));
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(unique));
  name += digits;
  name += ".TMP";
  return name;
}

// Numbers to try: each process (forked ones too) runs through its own
// sequence, so that processes rarely try the same names; later calls go on
// from where the last one stopped.
unsigned nextCandidate() {
  static std::atomic<unsigned> counter = [] {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<unsigned>(now.tv_nsec / 1000);
  }();
  const unsigned processOffset = static_cast<unsigned>(getpid()) * 40503u;
  return (counter.fetch_add(1) + processOffset) % kNumbers + 1;
}

}  // namespace

std::string TempDirectory() {
  const char* dir = std::getenv("TMPDIR");
  struct stat st {};
  if (dir != nullptr && *dir != '\0' && stat(dir, &st) == 0 && S_ISDIR(st.st_mode)) return dir;
  return "/tmp";
}

UINT GetTempFileName(BYTE /*drive*/, const char* prefix, UINT unique, std::string& path) {
  if (unique != 0) {
    path = nameFor(prefix, unique);
    return unique;
  }
  for (unsigned tries = 0; tries < kNumbers; ++tries) {
    const auto number = static_cast<UINT>(nextCandidate());
    std::string candidate = nameFor(prefix, number);
    const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
      path = std::move(candidate);
      return number;
    }
    if (errno != EEXIST) return 0;  // the directory cannot take files: trying more is useless
  }
  return 0;
}

UINT GetTempFileName(BYTE drive, const char* prefix, UINT unique, char* buffer, std::size_t bufferSize) {
  std::string path;
  const UINT number = GetTempFileName(drive, prefix, unique, path);
  if (number == 0) return 0;
  if (buffer == nullptr || path.size() >= bufferSize) {
    if (unique == 0) unlink(path.c_str());
    return 0;
  }
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return number;
}

}  // namespace vez
