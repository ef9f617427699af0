// The standard encoding by name: the index answers as FINDENCCODE does.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "convert/code_space.h"
#include "hostlib/encodings.h"

namespace vez {
namespace {

std::string SlotName(const std::vector<BYTE>& block, std::size_t code) {
  const BYTE* slot = block.data() + code * kEncodingEntrySize;
  return std::string(reinterpret_cast<const char*>(slot + 1), slot[0]);
}

TEST(EncodingNameIndex, AnswersAsTheLibrarysSearch) {
  std::vector<BYTE> block(kEncodingBlockSize, 0);
  ASSERT_TRUE(SETENCTOSTANDARD(block.data(), block.size()));
  // A name given twice: the lower code wins.
  std::memcpy(block.data() + 200 * kEncodingEntrySize, block.data() + 65 * kEncodingEntrySize, kEncodingEntrySize);
  TEncodingNameIndex index;
  index.Build(block.data(), block.size());

  std::vector<std::string> names = {"", "Euro", "unknown", "a-name-longer-than-thirty-chars", "uni0416", "AA"};
  for (std::size_t code = 0; code < 256; ++code) names.push_back(SlotName(block, code));
  for (const std::string& name : names) {
    EXPECT_EQ(index.CodeOf(name), FINDENCCODE(block.data(), block.size(), name)) << name;
  }
  EXPECT_EQ(index.CodeOf("A"), 65);
}

TEST(EncodingNameIndex, StaysInsideASmallBlock) {
  std::vector<BYTE> full(kEncodingBlockSize, 0);
  ASSERT_TRUE(SETENCTOSTANDARD(full.data(), full.size()));
  // Only the first 66 entries: codes from 66 on are not there.
  std::vector<BYTE> block(full.begin(), full.begin() + 66 * kEncodingEntrySize);
  TEncodingNameIndex index;
  index.Build(block.data(), block.size());
  EXPECT_EQ(index.CodeOf("A"), 65);
  EXPECT_EQ(index.CodeOf("B"), 0);
  EXPECT_EQ(index.CodeOf("B"), FINDENCCODE(block.data(), block.size(), "B"));
}

}  // namespace
}  // namespace vez
