// Drive paths over the file system: conversion both ways with names in
// their case, the current drive and directory with each drive's own, and a
// drive that cannot be read.
#include "platform/kernel/dos_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "platform/kernel/drives.h"

namespace vez {
namespace {

namespace fs = std::filesystem;

// Gives each test a real directory tree and a mount table that maps parts of it to drives. The
// table and the working directory belong to the whole process, so TearDown has to put both back.
class DosPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    // The process id keeps test programs that run at the same time out of each other's trees.
    base_ = fs::path(tmp != nullptr ? tmp : "/tmp") / ("dos-paths-" + std::to_string(getpid()));
    fs::create_directories(base_ / "Fonts" / "TrueType");
    fs::create_directories(base_ / "locked");
    // ChangeDirectory moves the process's real working directory, so the place to return to is
    // noted before a test runs.
    start_ = fs::current_path();
    // The test's tree is drive D:, its locked folder E:.
    // F: is a mount whose root has gone (a dead mount).
    UseMountTable("/dev/x " + base_.string() + " ext4 rw 0 0\n/dev/y " + (base_ / "locked").string() +
                      " ext4 rw 0 0\n/dev/z " + (base_ / "gone").string() + " ext4 rw 0 0\n",
                  &probe_);
  }
  void TearDown() override {
    // Steps out of the tree before deleting it. The locked folder must also get its permissions
    // back first, or remove_all could not read it as an ordinary user.
    fs::current_path(start_);
    chmod((base_ / "locked").c_str(), 0755);
    fs::remove_all(base_);
    // Replaces the table while probe_, whose address it was given, still exists.
    UseMountTable(std::nullopt);
  }
  // Every mount point counts as a directory, the gone one too.
  class AllDirectories : public MountProbe {
    bool IsDirectory(const std::string&) override { return true; }
  } probe_;
  fs::path base_, start_;
};

TEST_F(DosPaths, ConvertBothWaysKeepingTheCaseOfNames) {
  EXPECT_EQ(ToDosPath("/usr/share/fonts"), "c:\\usr\\share\\fonts");
  EXPECT_EQ(ToDosPath("/"), "c:\\");
  // The tree also lies under "/", which is c:, but the closer mount root wins.
  EXPECT_EQ(ToDosPath((base_ / "Fonts" / "TrueType").string()), "d:\\Fonts\\TrueType");
  EXPECT_EQ(ToDosPath(base_.string()), "d:\\");
  EXPECT_EQ(ToDosPath("relative"), "");
  EXPECT_EQ(ToPosixPath("c:\\usr\\share"), "/usr/share");
  // The drive letter may be upper case, slashes may lean either way, and a trailing one is
  // dropped.
  EXPECT_EQ(ToPosixPath("C:/usr/"), "/usr");
  EXPECT_EQ(ToPosixPath("c:"), "/");
  EXPECT_EQ(ToPosixPath("D:\\Fonts"), (base_ / "Fonts").string());
  EXPECT_EQ(ToPosixPath("q:\\x"), std::nullopt) << "no such drive";
  EXPECT_EQ(ToPosixPath("fonts"), std::nullopt);
}

TEST_F(DosPaths, EachDriveKeepsItsCurrentDirectory) {
  ASSERT_TRUE(ChangeDirectory("d:\\Fonts"));
  // Drives are numbered from a: as 0, so d: is 3.
  EXPECT_EQ(GetCurrentDrive(), 3);
  ASSERT_TRUE(ChangeDirectory("TrueType"));
  EXPECT_EQ(GetCurrentDirectoryDos(), "d:\\Fonts\\TrueType");
  ASSERT_TRUE(ChangeDirectory(".."));
  EXPECT_EQ(GetCurrentDirectoryDos(), "d:\\Fonts");
  ASSERT_TRUE(ChangeDirectory("c:\\usr"));
  // Moving to c: leaves d:'s directory remembered, and selecting d: again returns to it.
  EXPECT_EQ(CurrentDirectoryOfDrive(3), "d:\\Fonts");
  ASSERT_TRUE(SetCurrentDrive(3));
  EXPECT_EQ(GetCurrentDirectoryDos(), "d:\\Fonts");
  // A leading backslash without a drive starts at the root of the current drive, not at its
  // current directory.
  ASSERT_TRUE(ChangeDirectory("\\Fonts\\TrueType"));
  EXPECT_EQ(GetCurrentDirectoryDos(), "d:\\Fonts\\TrueType");
  EXPECT_FALSE(ChangeDirectory("missing"));
  EXPECT_EQ(GetCurrentDirectoryDos(), "d:\\Fonts\\TrueType") << "a failed change moves nothing";
  EXPECT_FALSE(SetCurrentDrive(7));
}

TEST_F(DosPaths, ADriveThatCannotBeReadIsNotMadeCurrent) {
  EXPECT_TRUE(DriveReadable(3, kDriveProbeTimeoutMs));
  // 5 is f:, whose root was never created. The probe calls it a directory, so it has a letter but
  // cannot be read.
  EXPECT_FALSE(DriveReadable(5, kDriveProbeTimeoutMs));
  ASSERT_TRUE(ChangeDirectory("d:\\Fonts"));
  EXPECT_FALSE(SetCurrentDrive(5));
  EXPECT_EQ(GetCurrentDirectoryDos(), "d:\\Fonts");
  if (geteuid() == 0) return;  // permissions do not bind root
  chmod((base_ / "locked").c_str(), 0);
  // The locked folder lies inside d:, but only e:, which has it as its root, becomes unreadable.
  EXPECT_TRUE(DriveReadable(3, kDriveProbeTimeoutMs));
  EXPECT_FALSE(DriveReadable(4, kDriveProbeTimeoutMs));
  ASSERT_TRUE(ChangeDirectory("d:\\Fonts"));
  EXPECT_FALSE(SetCurrentDrive(4));
  EXPECT_EQ(GetCurrentDirectoryDos(), "d:\\Fonts");
}

TEST_F(DosPaths, TheDirectoryListsItsEntriesWithHiddenOnesMarked) {
  ASSERT_TRUE(ChangeDirectory("d:\\Fonts"));
  { std::FILE* f = std::fopen(".hidden.ttf", "w"); std::fclose(f); }
  { std::FILE* f = std::fopen("Noto Sans.ttf", "w"); std::fclose(f); }
  std::vector<DirectoryEntry> entries;
  ASSERT_TRUE(ReadCurrentDirectory(&entries));
  std::map<std::string, std::pair<bool, bool>> seen;
  // Directory order is not fixed, so the entries are looked up by name.
  for (const DirectoryEntry& e : entries) seen[e.name] = {e.directory, e.hidden};
  // Three names means that "." and ".." are not listed. The size is checked before the lookups
  // below, because operator[] would add a name that is missing.
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen["TrueType"], std::make_pair(true, false));
  EXPECT_EQ(seen[".hidden.ttf"], std::make_pair(false, true));
  EXPECT_EQ(seen["Noto Sans.ttf"], std::make_pair(false, false));
}

}  // namespace
}  // namespace vez
