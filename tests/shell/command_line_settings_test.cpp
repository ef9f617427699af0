// The settings read at start: yes/no values, the user level's forced
// options, the defaults of missing keys, and the file dialog's name.
#include <gtest/gtest.h>

#include <fstream>

#include "convert/import_options.h"
#include "hostlib/file_ops.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "tests/support/child_process.h"
#include "truetype/truetype_reader.h"

namespace vez {
namespace {

// Small ini files written to a scratch folder are read back through ReadYesNo and
// ReadStartupSettings. SetUp points the settings code at krv.ini, and a test calls Write before it
// reads. ReadStartupSettings leaves its results in globals, which the tests then compare with the
// file's text. TearDown puts the settings path, the large tables switch, the import options and
// the user level back, so that one test's file does not reach the next.
class StartupSettings : public ::testing::Test {
 protected:
  void SetUp() override { SetSettingsFilePath(space_.file("krv.ini")); }
  void TearDown() override {
    SetSettingsFilePath("");
    SetLargeTables(false);
    ImportOptions = TImportOptions{};
    UserLevel = 0;
  }
  // Opening truncates the old file, and the temporary stream closes at the end of the statement,
  // so the text is on disk before the next read.
  void Write(const std::string& text) { std::ofstream(space_.file("krv.ini")) << text; }

  test::ScratchSpace space_;
};

TEST_F(StartupSettings, ReadYesNoLooksAtTheFirstTwoCharacters) {
  // The answer is yes when the first character is y or the second is n, in either case: "on" and
  // "xN" pass by their second character, while "true" and "1" fail both checks.
  const struct {
    const char* value;
    bool result;
  } cases[] = {
      {"Yes", true}, {"yes", true}, {"Y", true},   {"on", true},  {"ON", true},
      {"yeah", true}, {"no", false}, {"off", false}, {"1", false}, {"true", false},
      {"0", false},  {"", false},   {"No", false},  {"xN", true},
  };
  for (const auto& c : cases) {
    Write(std::string("[TrueTypeImport]\nSkipEmpty=") + c.value + "\n");
    // The default passed is the opposite of the expected answer, so falling back to it fails the
    // case. The empty value must therefore read as no, not as a missing key.
    EXPECT_EQ(ReadYesNo(kImportSection, "SkipEmpty", !c.result), c.result) << '"' << c.value << '"';
  }
}

TEST_F(StartupSettings, MissingKeysReadAsTheirDefaultsAndNamesIgnoreCase) {
  Write("[trueTYPEimport]\nskipempty=no\n");
  EXPECT_FALSE(ReadYesNo(kImportSection, "SkipEmpty", true));
  // The same missing key is asked with both defaults, which shows that the answer is the caller's
  // default and not a fixed one.
  EXPECT_TRUE(ReadYesNo(kImportSection, "Autohint", true));
  EXPECT_FALSE(ReadYesNo(kImportSection, "Autohint", false));
  EXPECT_FALSE(ReadYesNo("Nowhere", "Nothing", false));
}

TEST_F(StartupSettings, OptionsComeFromTheFileWithTheirDefaults) {
  Write("[TrueTypeImport]\nPasteComposites=yes\nOptimize=no\n");
  ReadStartupSettings();
  EXPECT_EQ(ImportOptions.SkipEmpty, 1);
  EXPECT_EQ(ImportOptions.PasteComposites, 1);
  EXPECT_EQ(ImportOptions.TranslateMac, 1);
  EXPECT_EQ(ImportOptions.Optimize, 0);
  EXPECT_EQ(ImportOptions.Autohint, 1);
  EXPECT_EQ(UserLevel, 0);
  EXPECT_STREQ(FileDialogName, "*.ttf");
  EXPECT_FALSE(LargeTablesAllowed());
}

TEST_F(StartupSettings, TheSimpleUserLevelForcesOptionsWhateverTheFileSays) {
  Write("[Pref]\nUserLevel=yes\n[TrueTypeImport]\nSkipEmpty=yes\nPasteComposites=yes\n"
        "TranslateMac=no\nOptimize=no\nAutohint=no\n");
  ReadStartupSettings();
  EXPECT_EQ(UserLevel, 1);
  // The file says the opposite of each value expected here. SkipEmpty is not forced but left
  // unread, so its 0 comes from the fresh TImportOptions.
  EXPECT_EQ(ImportOptions.SkipEmpty, 0) << "left as it was at start";
  EXPECT_EQ(ImportOptions.PasteComposites, 0);
  EXPECT_EQ(ImportOptions.TranslateMac, 1);
  EXPECT_EQ(ImportOptions.Optimize, 1);
  EXPECT_EQ(ImportOptions.Autohint, 1);
}

TEST_F(StartupSettings, TheDirectoryIsCutTo79CharactersAndLargeTablesIsRead) {
  Write("[TrueTypeImport]\ndirectory=/" + std::string(100, 'd') + "\nLargeTables=yes\n");
  ReadStartupSettings();
  // The value written is 101 characters long; the slash and 78 of the 100 letters make the 79 that
  // are kept.
  EXPECT_EQ(std::string(FileDialogName), "/" + std::string(78, 'd'));
  EXPECT_TRUE(LargeTablesAllowed());
}

}  // namespace
}  // namespace vez
