// The library's data files, checked against the rules they were made by.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kernel/module.h"
#include "platform/kernel/resources.h"
#include "hostlib/host_tables.h"
#include "hostlib/library_module.h"

namespace vez {
namespace {

// Splits at '\n' alone: a final newline adds no empty line, but a blank line or a trailing '\r'
// stays in the result, so a test that matches each line against a pattern sees the text as it is.
std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Accepts 1 to 30 characters, each an ASCII letter, a digit, '.' or '_'.
bool isGlyphName(const std::string& name) {
  return !name.empty() && name.size() <= 30 &&
         name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._") ==
             std::string::npos;
}

TEST(HostData, Ugl2psIsAnAscendingListOfNames) {
  const auto lines = linesOf(Ugl2psSource());
  EXPECT_EQ(lines.size(), 586u);
  const std::regex form("([0-9A-F]{4});(.+)");
  // -1 lies below every value four hexadecimal digits can give, so a first line for 0000 would
  // pass; after that the strict comparison refuses a repeated value as well as a falling one.
  long previous = -1;
  for (const auto& line : lines) {
    std::smatch m;
    // A line that does not match ends the test here, because m would hold no groups and std::stol
    // would throw on the empty text.
    ASSERT_TRUE(std::regex_match(line, m, form)) << line;
    const long value = std::stol(m[1], nullptr, 16);
    EXPECT_GT(value, previous) << line;
    EXPECT_TRUE(isGlyphName(m[2])) << line;
    previous = value;
  }
  EXPECT_EQ(GetHostTables().nameByUnicode.size(), lines.size());
}

TEST(HostData, AppleNamesAreThe258MacintoshNames) {
  const auto& names = GetHostTables().appleNames;
  ASSERT_EQ(names.size(), 258u);
  EXPECT_EQ(names[0], ".notdef");
  EXPECT_EQ(names[3], "space");
  EXPECT_EQ(names[257], "dcroat");
  for (const auto& name : names) EXPECT_TRUE(isGlyphName(std::string(name))) << name;
  // A set drops repeats, so equal sizes prove the names distinct.
  EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), names.size());
}

// The host's standard encoding: code x has the Unicode value the character
// map pairs with it (UnicodeToCodeTable, without code 183), else x itself
// for 32 to 126 and 160 to 255, else none; its name is the list's name of
// that value, else uniXXXX; codes 26 and 27 are "fi" and "fl".
TEST(HostData, StandardEncodingFollowsItsRule) {
  const std::map<int, unsigned> pairs = {
      {5, 0x02D8},   {6, 0x02D9},   {8, 0x02DA},   {10, 0x02DD},  {11, 0x02DB},  {12, 0x02C7},  {13, 0x0131},
      {25, 0x2215},  {28, 0x0141},  {29, 0x0142},  {30, 0x017D},  {31, 0x017E},  {130, 0x201A}, {131, 0x0192},
      {132, 0x201E}, {133, 0x2026}, {134, 0x2020}, {135, 0x2021}, {136, 0x02C6}, {137, 0x2030}, {138, 0x0160},
      {139, 0x2039}, {140, 0x0152}, {145, 0x2018}, {146, 0x2019}, {147, 0x201C}, {148, 0x201D}, {149, 0x2022},
      {150, 0x2013}, {151, 0x2014}, {152, 0x02DC}, {153, 0x2122}, {154, 0x0161}, {155, 0x203A}, {156, 0x0153},
      {159, 0x0178}};
  std::map<unsigned, std::string> listName;
  for (const auto& [u, name] : GetHostTables().nameByUnicode) listName[u] = std::string(name);
  std::vector<std::string> expected;
  // The codes ascend, and the file's lines must do so too, since the two lists are compared
  // element by element; code 0 gets no line.
  for (int x = 1; x <= 255; ++x) {
    std::string name;
    if (x == 26) {
      name = "fi";
    } else if (x == 27) {
      name = "fl";
    } else {
      unsigned u = 0;
      if (pairs.count(x)) {
        u = pairs.at(x);
      } else if ((x >= 32 && x <= 126) || (x >= 160 && x <= 255)) {
        u = static_cast<unsigned>(x);
      } else {
        // A code without a value, such as 127 or 129, has no line at all rather than an empty
        // name.
        continue;
      }
      // Holds "uni", four digits and the terminator: u is at most 0x2215 here, so %04X never needs
      // a fifth digit. Code 160, for instance, gives uni00A0 when the list has no name for 0x00A0.
      char uniName[8];
      std::snprintf(uniName, sizeof uniName, "uni%04X", u);
      name = listName.count(u) ? listName[u] : uniName;
    }
    expected.push_back(std::to_string(x) + ";" + name);
  }
  EXPECT_EQ(linesOf(StandardEncodingSource()), expected);
}

TEST(HostData, UnicodeBlocksAre48BlocksOfTheUnicodeList) {
  const auto& blocks = GetHostTables().unicodeBlocks;
  ASSERT_EQ(blocks.size(), 48u);
  std::ifstream unicodeList("/usr/share/unicode/Blocks.txt");
  ASSERT_TRUE(unicodeList) << "Blocks.txt of the unicode-data package";
  std::set<std::string> known;
  const std::regex listForm("([0-9A-F]+)\\.\\.([0-9A-F]+); (.+)");
  for (std::string line; std::getline(unicodeList, line);) {
    std::smatch m;
    // Keeps the blocks whose two ends have four digits, which leaves out those from 10000 up;
    // "0100..017F; Latin Extended-A" is stored as "0100-017F Latin Extended-A", the form the table
    // uses.
    if (std::regex_match(line, m, listForm) && m[1].length() == 4 && m[2].length() == 4) {
      known.insert(std::string(m[1]) + "-" + std::string(m[2]) + " " + std::string(m[3]));
    }
  }
  const std::regex form("([0-9A-F]{4})-([0-9A-F]{4}) (.+)");
  // Starting from 0x00FF makes 0100 the lowest start allowed; later each block must begin past the
  // end of the one before, so the blocks ascend without overlap, though gaps may remain.
  long previousLast = 0x00FF;
  for (const std::string_view view : blocks) {
    const std::string block(view);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(block, m, form)) << block;
    const long first = std::stol(m[1], nullptr, 16);
    const long last = std::stol(m[2], nullptr, 16);
    EXPECT_GT(first, previousLast) << block;
    EXPECT_LE(last, 0xFFEF) << block;
    EXPECT_TRUE(known.count(block)) << block;
    previousLast = last;
  }
}

TEST(HostLibraryModule, BlockTextsAreItsStrings21100To21147) {
  const HINSTANCE lib = HostLibraryModule();
  EXPECT_EQ(GetModuleHandle("DERUVID.DLL"), lib);
  EXPECT_NE(lib, kProgramModule);
  const auto& blocks = GetHostTables().unicodeBlocks;
  for (int i = 0; i < kBlockStringCount; ++i) {
    EXPECT_EQ(FindString(lib, kFirstBlockString + static_cast<UINT>(i)), blocks[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(FindString(lib, 21100), "0100-017F Latin Extended-A");
  // Both neighbours of the range must be absent: 21100 + 48 = 21148 is the first number past it.
  EXPECT_FALSE(FindString(lib, 21148));
  EXPECT_FALSE(FindString(lib, 21099));
  char text[256];
  EXPECT_EQ(LoadString(lib, 21147, text, sizeof text), 39);
  EXPECT_STREQ(text, "FF00-FFEF Halfwidth and Fullwidth Forms");
}

}  // namespace
}  // namespace vez
