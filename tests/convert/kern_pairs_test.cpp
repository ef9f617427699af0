// Which kern subtable gives the pairs, and that nothing past the table is
// read however its counts and lengths lie.
#include "convert/kern_pairs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ttf_tables.h"

namespace vez::test {
namespace {

// Joins the pairs as "left,right=value" with single spaces, so one string comparison checks
// number, order and values together: {1, 2, -50} and {3, 4, 20} give "1,2=-50 3,4=20", and no
// pairs give "".
std::string PairsText(const std::vector<TKernPair>& pairs) {
  std::string text;
  for (const TKernPair& p : pairs)
    text += (text.empty() ? "" : " ") + std::to_string(p.left) + "," + std::to_string(p.right) + "=" +
            std::to_string(p.value);
  return text;
}

// Each subtable is its coverage word and its pairs. The word's high byte is the format and its low
// bits are flags: 0x0001 is horizontal format 0, 0x0003 adds the minimum bit, and 0x0201 is format
// 2.
struct SelectionCase {
  const char* name;
  std::vector<KernSubtableSpec> subtables;
  const char* pairs;
};

class KernSelectionTest : public ::testing::TestWithParam<SelectionCase> {};

// A later subtable that qualifies replaces the pairs instead of adding to them, while one that
// does not qualify leaves the earlier pairs standing.
TEST_P(KernSelectionTest, TakesTheLastHorizontalFormat0Subtable) {
  EXPECT_EQ(PairsText(ReadKernPairs(KernTable(GetParam().subtables))), GetParam().pairs);
}

// Must stay above kOne, which is built from it during static initialisation, and that runs from
// top to bottom within a file.
const std::vector<KernPairSpec> kFirst = {{1, 2, -50}, {3, 4, 20}};
const std::vector<KernPairSpec> kSecond = {{5, 6, -7}};

INSTANTIATE_TEST_SUITE_P(
    Coverage, KernSelectionTest,
    ::testing::Values(SelectionCase{"Horizontal", {{0x0001, kFirst}}, "1,2=-50 3,4=20"},
                      SelectionCase{"MinimumThenHorizontal", {{0x0003, kFirst}, {0x0001, kSecond}}, "5,6=-7"},
                      SelectionCase{"HorizontalThenMinimum", {{0x0001, kFirst}, {0x0003, kSecond}},
                                    "1,2=-50 3,4=20"},
                      SelectionCase{"LaterReplacesEarlier", {{0x0001, kFirst}, {0x0001, kSecond}}, "5,6=-7"},
                      SelectionCase{"Vertical", {{0x0000, kFirst}}, ""},
                      SelectionCase{"Format2", {{0x0201, kFirst}}, ""},
                      // Cross-stream and override bits are not looked at.
                      SelectionCase{"CrossStreamAndOverride", {{0x000D, kFirst}}, "1,2=-50 3,4=20"},
                      SelectionCase{"NoSubtables", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct DamageCase {
  const char* name;
  Bytes kern;
  const char* pairs;
};

// Works on its own copy, so kOne stays whole for the other cases. A size above the present one
// would append zeros instead of cutting.
Bytes Cut(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// Stores the word big-endian, as the font's tables are: 9000 is 0x2328 and becomes 0x23, 0x28.
// Both at and at + 1 must lie inside the bytes.
Bytes Patched(Bytes bytes, std::size_t at, std::uint16_t word) {
  bytes[at] = static_cast<std::uint8_t>(word >> 8);
  bytes[at + 1] = static_cast<std::uint8_t>(word);
  return bytes;
}

class KernDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(KernDamageTest, ReadsOnlyWhatTheTableHolds) {
  EXPECT_EQ(PairsText(ReadKernPairs(GetParam().kern)), GetParam().pairs);
}

const Bytes kOne = KernTable({{0x0001, kFirst}});  // 4 + 14 + 12 bytes

// The offsets follow kOne's layout: the table's subtable count is at 2, the first subtable's
// length at 4 + 2 and its pair count at 4 + 6. LastPairCut keeps 27 of 30 bytes, which is the
// first pair whole and half of the second, so only the first is expected.
INSTANTIATE_TEST_SUITE_P(
    Bounds, KernDamageTest,
    ::testing::Values(DamageCase{"Empty", {}, ""}, DamageCase{"HeaderOnly", Cut(kOne, 4), ""},
                      DamageCase{"SubtableHeaderCut", Cut(kOne, 12), ""},
                      DamageCase{"LastPairCut", Cut(kOne, 4 + 14 + 6 + 3), "1,2=-50"},
                      DamageCase{"NPairsTooLarge", Patched(kOne, 4 + 6, 9000), "1,2=-50 3,4=20"},
                      DamageCase{"NTablesTooLarge", Patched(kOne, 2, 65535), "1,2=-50 3,4=20"},
                      // A zero length would walk on the spot; the walk ends.
                      DamageCase{"ZeroLength", Patched(Patched(kOne, 2, 65535), 4 + 2, 0), "1,2=-50 3,4=20"},
                      DamageCase{"LengthPastTheEnd", Patched(Patched(kOne, 2, 2), 4 + 2, 65535),
                                 "1,2=-50 3,4=20"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vez::test
