// The tables and filled blocks, made while the library compiles, against a
// plain reading of the same texts line by line while the test runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hostlib/encodings.h"
#include "hostlib/host_table_parse.h"
#include "hostlib/host_tables.h"

namespace vez {
namespace {

// The reference reading: every line, "\r" cut, empty and "#" lines skipped.
std::vector<std::string> readLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // The last line may lack a newline: it then runs to the end of the text, and start becomes
    // size() + 1, which ends the loop.
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    start = end + 1;
    // The "\r" goes before the empty test, so a line of "\r\n" alone counts as empty.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() != '#') lines.push_back(line);
  }
  return lines;
}

// Refuses the line unless the digits fill everything before the semicolon: in base 16 "12G4" stops
// at G, "1FFFFFFFFF" overflows, and from_chars takes neither "+2" nor, for an unsigned number,
// "-1". An empty name is refused too. Callers may use number and name only when the result is
// true.
bool readEntry(const std::string& line, int base, unsigned& number, std::string& name) {
  const std::size_t semi = line.find(';');
  if (semi == std::string::npos || semi == 0) return false;
  const auto [end, error] = std::from_chars(line.data(), line.data() + semi, number, base);
  if (error != std::errc() || end != line.data() + semi) return false;
  name = line.substr(semi + 1);
  return !name.empty();
}

using NameList = std::vector<std::pair<unsigned, std::string>>;

NameList readNameList(std::string_view text) {
  NameList list;
  for (const auto& line : readLines(text)) {
    unsigned u;
    std::string name;
    if (readEntry(line, 16, u, name) && u <= 0xFFFF) list.emplace_back(u, name);
  }
  // Equal values keep their text order, so for 0020 "space" stays before "second", and both remain
  // in the list. A plain sort could swap them and upset the comparison with the table.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return list;
}

std::array<std::string, 256> readEncoding(std::string_view text) {
  std::array<std::string, 256> names;
  for (const auto& line : readLines(text)) {
    unsigned code;
    std::string name;
    // A later line for the same code replaces the earlier one, and a code without a line keeps its
    // empty name.
    if (readEntry(line, 10, code, name) && code >= 1 && code <= 255) names[code] = name;
  }
  return names;
}

template <typename Table>
NameList asNameList(const Table& table) {
  NameList list;
  for (const auto& [u, name] : table) list.emplace_back(u, std::string(name));
  return list;
}

template <typename Table>
std::vector<std::string> asStrings(const Table& table) {
  return std::vector<std::string>(table.begin(), table.end());
}

TEST(HostTables, AreTheirTextsLineByLine) {
  const HostTables& t = GetHostTables();
  EXPECT_EQ(asNameList(t.nameByUnicode), readNameList(Ugl2psSource()));
  EXPECT_EQ(asStrings(t.appleNames), readLines(AppleNamesSource()));
  const auto encoding = readEncoding(StandardEncodingSource());
  EXPECT_EQ(asStrings(t.standardEncoding), std::vector<std::string>(encoding.begin(), encoding.end()));
  EXPECT_EQ(asStrings(t.unicodeBlocks), readLines(UnicodeBlocksSource()));
}

// Lines the data files do not have (yet), read while compiling.
constexpr std::string_view kOddNameList =
    "# comment\r\n0041;A\r\n\n0020;space\n;x\n12G4;bad\n0042;\n10000;big\n1FFFFFFFFF;huge\n0020;second\n"
    "00e9;eacute\n-1;minus\n0043;C";
// The count is a template argument, so it fixes the table's size while compiling. Five lines
// should survive, in the order 0020 space, 0020 second, 0041 A, 0043 C, 00E9 eacute.
constexpr auto kOddNames =
    table_text::ParseNameList<table_text::CountNameList(kOddNameList)>(kOddNameList);
constexpr std::string_view kOddLines = "#x\nfirst\r\n\r\n second \n#y\nlast";
// Three lines should remain: "first", " second " with its spaces, and "last".
constexpr auto kOddLineTable = table_text::ParseLines<table_text::CountLines(kOddLines)>(kOddLines);
constexpr std::string_view kOddEncoding = "1;one\n0;zero\n256;big\n+2;plus\n3;three\n1;again\n255;last\n7;";
// Code 1 should end as "again", 3 as "three" and 255 as "last", with the other names empty.
constexpr auto kOddEncodingTable = table_text::ParseEncoding(kOddEncoding);

TEST(HostTables, OddLinesAreReadAsTheLineByLineReading) {
  EXPECT_EQ(asNameList(kOddNames), readNameList(kOddNameList));
  EXPECT_EQ(asStrings(kOddLineTable), readLines(kOddLines));
  const auto encoding = readEncoding(kOddEncoding);
  EXPECT_EQ(asStrings(kOddEncodingTable), std::vector<std::string>(encoding.begin(), encoding.end()));
}

// A block as the fill by entries makes it: zeroed up to the block's size
// (at most its full size), then each entry's slot, names cut to 30.
void putSlot(std::vector<BYTE>& block, std::size_t at, std::string_view name) {
  // A slot is a length byte followed by the characters, without a terminator: "space" is 5 and
  // then five letters. Bytes after a short name keep the zero of the earlier fill.
  const std::size_t n = std::min(name.size(), kMaxSlotName);
  block[at] = static_cast<BYTE>(n);
  std::memcpy(block.data() + at + 1, name.data(), n);
}

// A value other than zero, so that a byte the fill left alone can be told from one it cleared.
constexpr BYTE kUntouched = 0xA5;

// Entry i starts at i * kReencodingEntrySize with its value as a WORD, and its slot follows 2
// bytes later. size must hold every entry, as the offsets are not checked.
std::vector<BYTE> reencodingBlock(std::size_t size, const NameList& names) {
  std::vector<BYTE> block(size, kUntouched);
  // Bytes past kReencodingBlockSize keep kUntouched, so the comparison catches a fill that writes
  // beyond the full size.
  std::fill_n(block.begin(), std::min(size, kReencodingBlockSize), BYTE{0});
  for (std::size_t i = 0; i < names.size(); ++i) {
    const WORD value = static_cast<WORD>(names[i].first);
    std::memcpy(block.data() + i * kReencodingEntrySize, &value, sizeof value);
    putSlot(block, i * kReencodingEntrySize + 2, names[i].second);
  }
  return block;
}

// An entry here is a slot alone, found by its index: the code for the standard encoding, the place
// in the list for the Apple names.
template <typename Names>
std::vector<BYTE> encodingBlock(std::size_t size, const Names& names) {
  std::vector<BYTE> block(size, kUntouched);
  std::fill_n(block.begin(), std::min(size, kEncodingBlockSize), BYTE{0});
  for (std::size_t i = 0; i < names.size(); ++i) putSlot(block, i * kEncodingEntrySize, names[i]);
  return block;
}

TEST(HostTables, FilledBlocksHoldEveryEntryAndNothingPastTheirSize) {
  const NameList names = readNameList(Ugl2psSource());
  const auto apple = readLines(AppleNamesSource());
  const auto encoding = readEncoding(StandardEncodingSource());
  // The full size, more than it, and just enough for the table.
  for (const std::size_t size : {kReencodingBlockSize, kReencodingBlockSize + 40, names.size() * kReencodingEntrySize + 5}) {
    std::vector<BYTE> block(size, kUntouched);
    ASSERT_TRUE(SETREENC(block.data(), size, "UGL2PS", 273, 1)) << size;
    EXPECT_EQ(block, reencodingBlock(size, names)) << size;
  }
  for (const std::size_t size : {kEncodingBlockSize, kEncodingBlockSize + 40, 258 * kEncodingEntrySize + 7}) {
    std::vector<BYTE> block(size, kUntouched);
    ASSERT_TRUE(SETENCTOSTANDARD(block.data(), size)) << size;
    EXPECT_EQ(block, encodingBlock(size, encoding)) << size;
    // Without this refill, bytes left by the first call could hide ones the second fails to write.
    std::fill(block.begin(), block.end(), kUntouched);
    ASSERT_TRUE(SETENCTO(block.data(), size, "APPLENAMES", 273, 0)) << size;
    EXPECT_EQ(block, encodingBlock(size, apple)) << size;
  }
}

}  // namespace
}  // namespace vez
