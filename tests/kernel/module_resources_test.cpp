/*
 * Checks the module registry, the version and error mode calls, and the strings and other
 * resources that modules own. The resource tests register a library under a name of their own,
 * fill it through the Register calls and read it back through the lookups. Nothing here
 * unregisters a module, so the different names keep one test's entries out of the next one's way.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/kernel/module.h"
#include "platform/kernel/resources.h"

namespace vez {
namespace {

TEST(Modules, NamesFindTheirModules) {
  const HINSTANCE lib = RegisterModule("TESTLIB.DLL");
  EXPECT_NE(lib, kNoHandle);
  EXPECT_NE(lib, kProgramModule);
  // A name matches in any case and with or without its extension. An unknown name and an empty one
  // both give kNoHandle.
  const struct {
    const char* name;
    HINSTANCE module;
  } cases[] = {{"TESTLIB.DLL", lib}, {"testlib.dll", lib}, {"TestLib", lib}, {"VEZ", kProgramModule},
               {"vez.exe", kProgramModule}, {"OTHER.DLL", kNoHandle}, {"", kNoHandle}};
  for (const auto& c : cases) EXPECT_EQ(GetModuleHandle(c.name), c.module) << c.name;
  // A second registration in another spelling returns the handle already given, not a new module.
  EXPECT_EQ(RegisterModule("testlib"), lib);
}

TEST(Modules, FileNameIsTheRunningExecutable) {
  const std::string path = ModuleFileName();
  // Holds only while the test binary is built under this name.
  EXPECT_EQ(std::filesystem::path(path).filename(), "tests_kernel");
  EXPECT_TRUE(std::filesystem::equivalent(path, "/proc/self/exe"));
  EXPECT_EQ(FileBesideExecutable("krv.hlp"), std::filesystem::path(path).parent_path().string() + "/krv.hlp");
  char buffer[512];
  EXPECT_EQ(GetModuleFileName(0, buffer, sizeof buffer), static_cast<int>(path.size()));
  EXPECT_EQ(buffer, path);
  // Five bytes take four characters and the null, and the result counts only the four.
  char small[5];
  EXPECT_EQ(GetModuleFileName(kProgramModule, small, sizeof small), 4);
  EXPECT_EQ(std::string(small), path.substr(0, 4));
  EXPECT_EQ(GetModuleFileName(9999, buffer, sizeof buffer), 0);
}

TEST(Modules, VersionAndErrorMode) {
  // The major version is in the low byte and the minor in the next, so 3.10 has 0x0A03 as its low
  // word.
  const DWORD version = GetVersion();
  EXPECT_EQ(version & 0xFF, 3u);
  EXPECT_EQ((version >> 8) & 0xFF, 10u);
  // Each call returns the mode it replaces, so the second call restores the old mode and also
  // proves that the first took effect.
  const UINT before = SetErrorMode(semFailCriticalErrors);
  EXPECT_EQ(SetErrorMode(before), semFailCriticalErrors);
}

TEST(Resources, StringTablesByModuleAndNumber) {
  const HINSTANCE lib = RegisterModule("STRINGS.DLL");
  int bad = 0;
  // A line is a number, a blank and the text. Lines that are empty or start with # are skipped, a
  // carriage return before the line break is dropped, and \s stands for a space at the end of a
  // text.
  EXPECT_TRUE(RegisterStringTable(lib,
                                  "# numbered texts\n"
                                  "21100 0100-017F Latin Extended-A\r\n"
                                  "\n"
                                  "4419 Вы уверены?\\s\n"
                                  "7 two\\nlines\\tand \\\\ one\n"
                                  "8 \n"
                                  "9 中\n",
                                  &bad));
  // Texts come back in the Windows Cyrillic code page, one byte a letter; the Chinese character of
  // 9 is not in it and turns into a question mark. Text 8 is present but empty, which differs from
  // the missing 21101.
  const struct {
    UINT id;
    std::string text;
  } cases[] = {{21100, "0100-017F Latin Extended-A"}, {4419, "\xC2\xFB \xF3\xE2\xE5\xF0\xE5\xED\xFB? "},
               {7, "two\nlines\tand \\ one"}, {8, ""}, {9, "?"}};
  for (const auto& c : cases) EXPECT_EQ(FindString(lib, c.id), c.text) << c.id;
  EXPECT_FALSE(FindString(lib, 21101));
  EXPECT_FALSE(FindString(kProgramModule, 21100)) << "strings belong to their module";

  char buffer[10];
  EXPECT_EQ(LoadString(lib, 21100, buffer, sizeof buffer), 9);
  EXPECT_STREQ(buffer, "0100-017F");
  // A missing string must also empty the buffer, which still holds the text of the call before.
  EXPECT_EQ(LoadString(lib, 1, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(LoadString(lib, 21100, nullptr, 10), 0);
}

TEST(Resources, MalformedTableLinesAreReportedAndSkipped) {
  const HINSTANCE lib = RegisterModule("BADSTRINGS.DLL");
  int bad = 0;
  EXPECT_FALSE(RegisterStringTable(lib, "1 good\nx2 no number\n3\tno blank\n4 bad \\q escape\n70000 big\n5 fine\n",
                                   &bad));
  EXPECT_EQ(bad, 2);
  EXPECT_EQ(FindString(lib, 1), "good");
  EXPECT_EQ(FindString(lib, 5), "fine");
  EXPECT_FALSE(FindString(lib, 3));
  EXPECT_FALSE(FindString(lib, 4));
}

TEST(Resources, DataByNameOrNumber) {
  const HINSTANCE lib = RegisterModule("DIALOGS.DLL");
  RegisterResource(lib, rtDialog, "I_TT", "dialog I_TT");
  RegisterResource(lib, rtBitmap, 300, "bitmap 300");
  EXPECT_EQ(FindResourceData(lib, rtDialog, "i_tt"), "dialog I_TT");
  EXPECT_EQ(FindResourceData(lib, rtBitmap, 300), "bitmap 300");
  EXPECT_FALSE(FindResourceData(lib, rtBitmap, "I_TT")) << "types are apart";
  EXPECT_FALSE(FindResourceData(lib, rtDialog, 300));
  EXPECT_FALSE(FindResourceData(kProgramModule, rtDialog, "I_TT"));
  RegisterResource(lib, rtDialog, "I_TT", "replaced");
  EXPECT_EQ(FindResourceData(lib, rtDialog, "I_TT"), "replaced");
}

TEST(Resources, MadeWhenFirstAskedForAndKept) {
  const HINSTANCE lib = RegisterModule("LAZY.DLL");
  int made = 0;
  // The makers hold a reference to the local made and stay registered after the test, so each of
  // them has to be run or replaced before the test ends.
  RegisterResourceMaker(lib, rtDialog, "MADE", [&made] {
    ++made;
    return std::optional<std::string>("bytes");
  });
  RegisterResourceMaker(lib, rtDialog, "FAULTY", [&made] {
    ++made;
    return std::optional<std::string>();
  });
  RegisterResourceMaker(lib, rtDialog, "REPLACED", [&made] {
    ++made;
    return std::optional<std::string>("old");
  });
  // The later registration wins whichever kind it is: data over a maker here, a maker over data
  // for LATER.
  RegisterResource(lib, rtDialog, "REPLACED", "new");
  RegisterResource(lib, rtBitmap, "LATER", "plain");
  RegisterResourceMaker(lib, rtBitmap, "LATER", [] { return std::optional<std::string>("made"); });
  EXPECT_EQ(made, 0) << "nothing is made at registration";

  EXPECT_EQ(FindResourceData(lib, rtDialog, "made"), "bytes");
  EXPECT_EQ(FindResourceData(lib, rtDialog, "MADE"), "bytes");
  EXPECT_EQ(made, 1) << "made once, then kept";
  EXPECT_FALSE(FindResourceData(lib, rtDialog, "FAULTY"));
  EXPECT_FALSE(FindResourceData(lib, rtDialog, "FAULTY"));
  EXPECT_EQ(made, 2) << "a maker that gives nothing leaves no resource and is not asked again";
  EXPECT_EQ(FindResourceData(lib, rtDialog, "REPLACED"), "new");
  EXPECT_EQ(made, 2) << "a replaced maker never runs";
  EXPECT_EQ(FindResourceData(lib, rtBitmap, "LATER"), "made");
}

}  // namespace
}  // namespace vez
