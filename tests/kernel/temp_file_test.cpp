/*
 * Checks how temporary files are named and created in the directory that TMPDIR gives. Number 0
 * asks for a free number and makes the file, while any other number only forms the name. Each test
 * declares its ScratchDir before the ScopedEnv that points TMPDIR at it, so the variable is
 * restored before the directory is removed.
 */
#include "platform/kernel/temp_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/kernel/scratch_dir.h"

namespace vez {
namespace {

using test::ScopedEnv;
using test::ScratchDir;

TEST(TempFile, CreatesAnEmptyZodFileInTmpdir) {
  ScratchDir dir;
  ScopedEnv env("TMPDIR", dir.path().c_str());
  std::string path;
  const UINT number = GetTempFileName(0, "ZOD", 0, path);
  ASSERT_NE(number, 0u);
  char expected[16];
  // The number returned is the one in the name, as at least four upper-case hexadecimal digits: 26
  // would give ZOD001A.TMP.
  std::snprintf(expected, sizeof expected, "/ZOD%04X.TMP", number);
  EXPECT_EQ(path, dir.path() + expected);
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST(TempFile, DirectoryAndNameRules) {
  ScratchDir dir;
  const std::string notADirectory = dir.file("plain");
  test::WriteWholeFile(notADirectory, "x");
  // A TMPDIR that is unset, empty, missing or not a directory falls back to /tmp. The variable is
  // looked at on each call, or the last case would still get /tmp.
  const struct {
    const char* tmpdir;
    std::string directory;
  } dirs[] = {{nullptr, "/tmp"}, {"", "/tmp"}, {"/no/such/dir", "/tmp"}, {notADirectory.c_str(), "/tmp"},
              {dir.path().c_str(), dir.path()}};
  for (const auto& d : dirs) {
    ScopedEnv env("TMPDIR", d.tmpdir);
    EXPECT_EQ(TempDirectory(), d.directory);
  }
  ScopedEnv env("TMPDIR", dir.path().c_str());
  // A prefix is cut to three letters, and a null one adds nothing.
  const struct {
    const char* prefix;
    UINT unique;
    std::string name;
  } names[] = {{"ZOD", 0x1A2B, "ZOD1A2B.TMP"}, {"ZODIAC", 1, "ZOD0001.TMP"}, {nullptr, 0xFFFF, "FFFF.TMP"},
               {"A", 0x00F0, "A00F0.TMP"}};
  for (const auto& n : names) {
    std::string path;
    EXPECT_EQ(GetTempFileName(0, n.prefix, n.unique, path), n.unique);
    EXPECT_EQ(path, dir.file(n.name));
    EXPECT_FALSE(std::filesystem::exists(path)) << "a given number only forms the name";
  }
}

TEST(TempFile, NamesNeverCollideEvenAcrossProcesses) {
  ScratchDir dir;
  ScopedEnv env("TMPDIR", dir.path().c_str());
  constexpr int kProcesses = 4;
  constexpr int kEach = 150;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::vector<pid_t> children;
  // Forked children start with the same copied memory and share none of it afterwards, so only the
  // file system can keep their names apart.
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = fork();
    if (pid == 0) {
      std::string path;
      for (int i = 0; i < kEach; ++i) {
        UINT number = GetTempFileName(0, "ZOD", 0, path);
        // Writes as small as this go into a pipe whole, so numbers from different children do not
        // mix.
        if (write(fds[1], &number, sizeof number) != sizeof number) _exit(1);
      }
      // _exit skips the destructors; otherwise the first child to finish would remove the
      // directory the others still use.
      _exit(0);
    }
    children.push_back(pid);
  }
  // The parent must close its own write end, or the read loop would never see the end of the pipe.
  close(fds[1]);
  std::multiset<UINT> numbers;
  UINT number;
  while (read(fds[0], &number, sizeof number) == sizeof number) numbers.insert(number);
  close(fds[0]);
  for (pid_t pid : children) waitpid(pid, nullptr, 0);
  // A child that stopped early shows up as fewer than 600 numbers.
  EXPECT_EQ(numbers.size(), static_cast<std::size_t>(kProcesses * kEach));
  EXPECT_EQ(numbers.count(0), 0u);
  EXPECT_EQ(std::set<UINT>(numbers.begin(), numbers.end()).size(), numbers.size());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), kProcesses * kEach);
}

TEST(TempFile, AnExistingFileIsNeverReused) {
  ScratchDir dir;
  ScopedEnv env("TMPDIR", dir.path().c_str());
  // Every name but one taken; the existing files keep their contents.
  for (unsigned n = 1; n <= 0xFFFF; ++n) {
    if (n == 0x4321) continue;
    std::string path;
    // With a number given this only forms the name, so the open below has to make the file.
    GetTempFileName(0, "ZOD", static_cast<UINT>(n), path);
    close(open(path.c_str(), O_WRONLY | O_CREAT, 0600));
  }
  test::WriteWholeFile(dir.file("ZOD0007.TMP"), "the host's font");
  std::string path;
  // The search must reach the one free number wherever it starts, and the next call must give up
  // instead of going round for ever.
  EXPECT_EQ(GetTempFileName(0, "ZOD", 0, path), 0x4321u);
  EXPECT_EQ(GetTempFileName(0, "ZOD", 0, path), 0u) << "no name left";
  EXPECT_EQ(test::ReadWholeFile(dir.file("ZOD0007.TMP")), "the host's font");
}

TEST(TempFile, PathThatDoesNotFitLeavesNoFile) {
  ScratchDir dir;
  ScopedEnv env("TMPDIR", dir.path().c_str());
  char small[8];
  // The caller never learns the name of a file whose path does not fit, so none may be left
  // behind.
  EXPECT_EQ(GetTempFileName(0, "ZOD", 0, small, sizeof small), 0u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);
  char buffer[256];
  const UINT number = GetTempFileName(0, "ZOD", 0, buffer, sizeof buffer);
  ASSERT_NE(number, 0u);
  EXPECT_TRUE(std::filesystem::exists(buffer));
}

}  // namespace
}  // namespace vez
