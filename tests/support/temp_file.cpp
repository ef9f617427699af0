/*
 * Creates real files and paths for tests: a TempFile lasts from constructor to destructor, while
 * the functions give a path meant to be missing, a directory of a chosen path length, or a file
 * with given bytes.
 */
#include "tests/support/temp_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
  // mkstemps rewrites the six X in place, so it needs a writable buffer, and the suffix length to
  // find them.
  const int fd = mkstemps(name.data(), static_cast<int>(suffix.size()));
  if (fd < 0) throw std::runtime_error("cannot create a temporary file in " + TempDir());
  path_ = name.data();
  std::size_t done = 0;
  while (done < contents.size()) {
    // write may accept fewer bytes than asked, hence the loop.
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

std::string DirectoryOfLength(const std::string& base, std::size_t length) {
  constexpr std::size_t kPart = 100;  // each name well below the system's 255
  std::string dir = base;
  while (length - dir.size() > 2 * kPart + 1) dir += "/" + std::string(kPart, 'd');
  // With a 10-character base and length 300, one round gives 111 and this name takes 188: 111 + 1
  // + 188 = 300. length must exceed the base by at least 2.
  dir += "/" + std::string(length - dir.size() - 1, 'd');
  std::filesystem::create_directories(dir);
  return dir;
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace vez::test
