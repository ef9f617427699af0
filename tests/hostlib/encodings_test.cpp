/*
 * Fills blocks owned by the caller with tables of glyph names, then looks names or values up in
 * them. A SET call has to succeed before a FIND call can find anything; on a block still all zeros
 * the lookups report nothing found. Each call is given the block's size and must stay within it,
 * and a refused SET call leaves the block as it was. Names are kept in slots of a length byte
 * followed by the characters.
 */
#include "hostlib/encodings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace vez {
namespace {

// Blocks are exactly their size, so the address sanitizer sees any read
// past the end.
std::vector<BYTE> zeroBlock(std::size_t size) { return std::vector<BYTE>(size, 0); }

// Keeps a missing slot (null pointer, no value) apart from a slot that is there but empty (length
// byte 0, empty string).
std::optional<std::string> slotText(const BYTE* slot) {
  if (slot == nullptr) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(slot + 1), slot[0]);
}

// 0 is the answer for a name that is not in the table, such as "Euro" here. The last name has 31
// characters, one more than a 31-byte entry can hold after its length byte.
TEST(StandardEncoding, CodesOfNames) {
  auto block = zeroBlock(kEncodingBlockSize);
  ASSERT_TRUE(SETENCTOSTANDARD(block.data(), block.size()));
  const struct {
    const char* name;
    WORD code;
  } cases[] = {
      {"A", 65},          {"a", 97},           {"Zcaron", 30},        {"zcaron", 31},   {"fi", 26},
      {"fl", 27},         {"space", 32},       {"trademark", 153},    {"breve", 5},     {"uni2215", 25},
      {"uni00A0", 160},   {"periodcentered", 183}, {"ydieresis", 255}, {"Euro", 0},      {"unknown", 0},
      {"", 0},            {"a-name-longer-than-thirty-chars", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FINDENCCODE(block.data(), block.size(), c.name), c.code) << c.name;
}

TEST(StandardEncoding, LookupsStayInsideTheBlock) {
  auto block = zeroBlock(kEncodingBlockSize);
  ASSERT_TRUE(SETENCTOSTANDARD(block.data(), block.size()));
  // Only the first 66 entries given: codes from 66 on are not seen.
  EXPECT_EQ(FINDENCCODE(block.data(), 66 * kEncodingEntrySize, "A"), 65);
  // An entry's index is its code, so 66 entries cover codes 0 to 65: "A" (65) is the last one seen
  // and "B" (66) is outside.
  EXPECT_EQ(FINDENCCODE(block.data(), 66 * kEncodingEntrySize, "B"), 0);
  EXPECT_EQ(FINDENCCODE(nullptr, kEncodingBlockSize, "A"), 0);
  const auto empty = zeroBlock(kEncodingBlockSize);
  EXPECT_EQ(FINDENCCODE(empty.data(), empty.size(), "A"), 0);
  // One entry short of the 256 codes: the call must refuse and write nothing rather than fill in
  // part of the table.
  auto small = zeroBlock(255 * kEncodingEntrySize);
  EXPECT_FALSE(SETENCTOSTANDARD(small.data(), small.size()));
  EXPECT_EQ(small, zeroBlock(small.size()));
}

TEST(NameByUnicode, NamesOfValues) {
  auto block = zeroBlock(kReencodingBlockSize);
  ASSERT_TRUE(SETREENC(block.data(), block.size(), "UGL2PS", 273, 1));
  const struct {
    WORD unicode;
    std::optional<std::string> name;
  } cases[] = {{0x0041, "A"},          {0x0020, "space"},  {0x017D, "Zcaron"}, {0x20AC, "Euro"},
               {0x266B, "musicalnotedbl"}, {0x0416, std::nullopt}, {0x0000, std::nullopt},
               {0xFFFF, std::nullopt}, {0x00A0, std::nullopt}};
  for (const auto& c : cases) {
    EXPECT_EQ(slotText(FINDREENCNAME(block.data(), block.size(), c.unicode)), c.name) << std::hex << c.unicode;
  }
  // The block holds entries of a value and a name slot, in value order.
  WORD first;
  // The value is stored in the host's byte order at the start of the entry, and the name slot
  // follows two bytes later.
  std::memcpy(&first, block.data(), 2);
  EXPECT_EQ(first, 0x0020);
  EXPECT_EQ(slotText(block.data() + 2), "space");
}

TEST(NameByUnicode, RefusesOtherTablesAndSmallBlocks) {
  auto block = zeroBlock(kReencodingBlockSize);
  EXPECT_FALSE(SETREENC(block.data(), block.size(), "OTHER", 273, 1));
  EXPECT_FALSE(SETREENC(block.data(), block.size(), nullptr, 273, 1));
  EXPECT_FALSE(SETREENC(block.data(), 100 * kReencodingEntrySize, "UGL2PS", 273, 1));
  EXPECT_EQ(block, zeroBlock(block.size()));
  EXPECT_EQ(FINDREENCNAME(block.data(), block.size(), 0x41), nullptr);
  EXPECT_EQ(FINDREENCNAME(nullptr, block.size(), 0x41), nullptr);
  // The table's name matches in either case, and the two numbers after it may differ from the 273
  // and 1 used above.
  ASSERT_TRUE(SETREENC(block.data(), block.size(), "ugl2ps", 0, 0));
  // Values ascend from 0x0020, so the first ten entries end at 0x0029: that one is found, while
  // 0x0041 lies further on.
  EXPECT_EQ(FINDREENCNAME(block.data(), 10 * kReencodingEntrySize, 0x0041), nullptr);  // beyond the given size
  EXPECT_NE(FINDREENCNAME(block.data(), 10 * kReencodingEntrySize, 0x0029), nullptr);
}

TEST(AppleNames, EntriesOf31BytesInPostTableOrder) {
  auto block = zeroBlock(kEncodingBlockSize);
  ASSERT_TRUE(SETENCTO(block.data(), block.size(), "APPLENAMES", 273, 0));
  const struct {
    std::size_t index;
    std::string name;
  } cases[] = {{0, ".notdef"}, {1, ".null"}, {3, "space"}, {36, "A"}, {257, "dcroat"}, {258, ""}, {740, ""}};
  // Entries are reached by index alone: "A" at 36 starts at byte 1116. The last name is at 257,
  // and slots after it stay empty.
  for (const auto& c : cases) EXPECT_EQ(slotText(block.data() + 31 * c.index), c.name) << c.index;

  auto untouched = zeroBlock(kEncodingBlockSize);
  EXPECT_FALSE(SETENCTO(untouched.data(), untouched.size(), "STANDARD", 273, 0));
  // Indexes 0 to 257 need 258 entries, so room for 257 is refused.
  EXPECT_FALSE(SETENCTO(untouched.data(), 257 * kEncodingEntrySize, "APPLENAMES", 273, 0));
  EXPECT_EQ(untouched, zeroBlock(untouched.size()));
}

}  // namespace
}  // namespace vez
