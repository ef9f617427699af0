/*
 * Checks where the settings file is looked for, how the directory of the last font is recorded in
 * it, and how a file is deleted. The settings path is state shared by the whole process: the
 * fixture points it at a scratch directory before each test and clears it afterwards. Values
 * written by WRITEPROFILEDIR are read back through the profile functions or compared with the
 * whole text of the file.
 */
#include "hostlib/file_ops.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/kernel/module.h"
#include "platform/kernel/profile.h"
#include "tests/kernel/scratch_dir.h"

namespace vez {
namespace {

using test::ReadWholeFile;
using test::ScratchDir;
using test::WriteWholeFile;

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override { SetSettingsFilePath(dir.file("krv.ini")); }
  void TearDown() override { SetSettingsFilePath(""); }
  ScratchDir dir;
};

TEST_F(SettingsFileTest, DefaultIsKrvIniNextToTheProgram) {
  // An empty path brings back the default, undoing what SetUp set.
  SetSettingsFilePath("");
  EXPECT_EQ(SettingsFilePath(), std::filesystem::path(ModuleFileName()).parent_path().string() + "/krv.ini");
  SetSettingsFilePath(dir.file("other.ini"));
  EXPECT_EQ(SettingsFilePath(), dir.file("other.ini"));
}

TEST_F(SettingsFileTest, WriteProfileDirRecordsTheFontDirectory) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  const std::string here = std::string(cwd) + (std::string(cwd) == "/" ? "" : "/");
  const struct {
    const char* fontPath;
    std::string value;
  } cases[] = {
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/*.ttf"},
      {"/a.ttf", "/*.ttf"},
      {"c:\\fonts\\arial.ttf", "c:\\fonts\\*.ttf"},
      {"arial.ttf", here + "*.ttf"},
      {"fonts/arial.ttf", here + "fonts/*.ttf"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(WRITEPROFILEDIR("TrueTypeImport", c.fontPath)) << c.fontPath;
    EXPECT_EQ(ReadProfileValue(SettingsFilePath(), "TrueTypeImport", "directory"), c.value);
  }
  EXPECT_FALSE(WRITEPROFILEDIR("TrueTypeImport", ""));
  EXPECT_FALSE(WRITEPROFILEDIR(nullptr, "/a.ttf"));
}

TEST_F(SettingsFileTest, WriteProfileDirKeepsTheRestOfTheFile) {
  // The section and key differ in case from what the call uses: they must be matched anyway and
  // keep their spelling, with only the value replaced.
  WriteWholeFile(SettingsFilePath(), "[Pref]\nUserLevel=yes\n[truetypeimport]\nDirectory=*.ttf\nSkipEmpty=no\n");
  ASSERT_TRUE(WRITEPROFILEDIR("TrueTypeImport", "/fonts/x.ttf"));
  EXPECT_EQ(ReadWholeFile(SettingsFilePath()),
            "[Pref]\nUserLevel=yes\n[truetypeimport]\nDirectory=/fonts/*.ttf\nSkipEmpty=no\n");
  // The settings file's own directory is not created when it is missing; the write fails instead.
  SetSettingsFilePath(dir.file("missing/krv.ini"));
  EXPECT_FALSE(WRITEPROFILEDIR("TrueTypeImport", "/fonts/x.ttf"));
}

// The file dialog starts from at most 79 characters of the value: a longer
// one would open it in the wrong folder with part of a folder's name as
// the file name, so the directory it last started in stays.
TEST_F(SettingsFileTest, WriteProfileDirKeepsTheLastDirectoryWhenTheNewOneCannotBeReadWhole) {
  ASSERT_TRUE(WRITEPROFILEDIR("TrueTypeImport", "/fonts/x.ttf"));
  const std::string fits = "/" + std::string(72, 'a') + "/";  // and "*.ttf": 79 characters
  ASSERT_TRUE(WRITEPROFILEDIR("TrueTypeImport", (fits + "x.ttf").c_str()));
  EXPECT_EQ(ReadProfileValue(SettingsFilePath(), "TrueTypeImport", "directory"), fits + "*.ttf");
  // One more letter makes 1 + 73 + 1 + 5 = 80 characters, the first length refused.
  const std::string longer = "/" + std::string(73, 'a') + "/";
  EXPECT_FALSE(WRITEPROFILEDIR("TrueTypeImport", (longer + "x.ttf").c_str()));
  EXPECT_EQ(ReadProfileValue(SettingsFilePath(), "TrueTypeImport", "directory"), fits + "*.ttf");
}

TEST_F(SettingsFileTest, ErfDeletesTheFile) {
  const std::string file = dir.file("ZOD0001.TMP");
  WriteWholeFile(file, "native");
  EXPECT_TRUE(ERF(file.c_str()));
  EXPECT_FALSE(std::filesystem::exists(file));
  // The file is already gone, so a second delete reports failure, as do an empty and a null name.
  EXPECT_FALSE(ERF(file.c_str()));
  EXPECT_FALSE(ERF(""));
  EXPECT_FALSE(ERF(nullptr));
}

}  // namespace
}  // namespace vez
