#include "tests/support/temp_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace vez::test {

namespace {
std::string TempDir() {
  const char* dir = std::getenv("TMPDIR");
  return (dir != nullptr && *dir != '\0') ? dir : "/tmp";
}
}  // namespace

TempFile::TempFile(const Bytes& contents, const std::string& suffix) {
  std::string pattern = TempDir() + "/vez-test-XXXXXX" + suffix;
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemps(name.data(), static_cast<int>(suffix.size()));
  if (fd < 0) throw std::runtime_error("cannot create a temporary file in " + TempDir());
  path_ = name.data();
  std::size_t done = 0;
  while (done < contents.size()) {
    const ssize_t n = write(fd, contents.data() + done, contents.size() - done);
    if (n <= 0) {
      close(fd);
      throw std::runtime_error("cannot write " + path_);
    }
    done += static_cast<std::size_t>(n);
  }
  close(fd);
}

TempFile::~TempFile() { std::remove(path_.c_str()); }

std::string MissingFilePath() {
  return TempDir() + "/vez-test-missing-" + std::to_string(getpid()) + "/no-such-font.ttf";
}

}  // namespace vez::test
