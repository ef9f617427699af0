// Code lists: the text the writer reads and the entries read back from it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "convert/char_map_code_list.h"

namespace vez {
namespace {

TEST(CodeList, EntriesAreFourUpperCaseDigitsJoinedByBlanks) {
  std::optional<std::string> codes;
  AppendCodeEntry(codes, 0x0041);
  EXPECT_EQ(*codes, "0041");
  AppendCodeEntry(codes, 0x00C5);
  AppendCodeEntry(codes, 0xF0AB);
  EXPECT_EQ(*codes, "0041 00C5 F0AB");
}

struct EntryCase {
  std::optional<std::string> text;
  int k;
  std::optional<std::uint16_t> expected;
};

TEST(CodeList, EntryByPosition) {
  const std::vector<EntryCase> cases = {
      {std::nullopt, 1, std::nullopt},   // no list: the glyph is unmapped
      {std::nullopt, 3, std::nullopt},
      {"0041", 1, 0x0041},
      {"0041", 2, 0},                    // past the end
      {"0041 00c5", 2, 0x00C5},          // either case
      {"0041 00C5", 3, 0},
      {"0041,2122", 2, 0x2122},          // any one separator
      {"0041  0042", 2, 0},              // two separators: an empty entry
      {"0041  0042", 3, 0x0042},
      {"", 1, 0},
  };
  for (const EntryCase& c : cases) {
    EXPECT_EQ(CodeListEntry(c.text, c.k), c.expected) << (c.text ? *c.text : "(none)") << " k=" << c.k;
  }
}

TEST(CodeList, CursorWalksEveryEntryOnce) {
  std::optional<std::string> codes;
  for (std::uint32_t v = 1; v <= 0xFFFF; ++v) AppendCodeEntry(codes, static_cast<std::uint16_t>(v));
  CodeListCursor cursor(*codes);
  std::uint32_t expected = 1;
  while (!cursor.AtEnd()) {
    std::uint16_t v = cursor.Next();
    if (v == 0) break;
    ASSERT_EQ(v, expected);
    ++expected;
  }
  EXPECT_EQ(expected, 0x10000u);
  EXPECT_EQ(cursor.Next(), 0);
}

TEST(CodeList, HoldsFindsAnEntry) {
  std::optional<std::string> codes = "0009 00A0";
  EXPECT_FALSE(CodeListHolds(codes, 0x0020));
  EXPECT_TRUE(CodeListHolds(codes, 0x00A0));
  EXPECT_FALSE(CodeListHolds(std::nullopt, 0x0020));
}

}  // namespace
}  // namespace vez
