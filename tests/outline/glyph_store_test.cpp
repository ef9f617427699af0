#include "truetype/glyph_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "truetype/error_state.h"

namespace vez {
namespace {

// The bytes of a store's whole capacity that are not zero.
std::size_t NonzeroBytes(const TGlyphStore& s) {
  std::size_t nonzero = 0;
  for (std::uint32_t i = 0; i < s.BlockSize(); ++i) nonzero += s.buffer()[i] != 0;
  return nonzero;
}

// Two stores assembled the same bytes into the same capacity.
void ExpectSameAssembly(const TGlyphStore& a, const TGlyphStore& b) {
  EXPECT_EQ(a.used, b.used);
  EXPECT_EQ(a.BlockSize(), b.BlockSize());
  EXPECT_EQ(std::vector<std::uint8_t>(a.buffer(), a.buffer() + a.BlockSize()),
            std::vector<std::uint8_t>(b.buffer(), b.buffer() + b.BlockSize()));
}

class GlyphStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { SetGlobalError(0, ""); }
  void TearDown() override { SetGlobalError(0, ""); }

  std::vector<std::int16_t> Keys() const {
    std::vector<std::int16_t> keys;
    for (TBlockNode* n = store.head; n != nullptr; n = n->next) keys.push_back(n->key);
    return keys;
  }

  TGlyphStore store;
};

TEST_F(GlyphStoreTest, NewNodeStartsEmpty) {
  TBlockNode* node = store.Append(7);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->key, 7);
  EXPECT_EQ(node->data, nullptr);
  EXPECT_EQ(node->size, 0);
  EXPECT_EQ(node->flags, 0);
  ASSERT_NE(node->info, nullptr);
  EXPECT_FALSE(node->info->codes.has_value());
  EXPECT_FALSE(node->info->name.has_value());
  EXPECT_EQ(node->info->xMin | node->info->yMin | node->info->xMax | node->info->yMax, 0);
}

TEST_F(GlyphStoreTest, FindOrAppendKeepsKeysUniqueAndOrder) {
  store.FindOrAppend(3);
  store.FindOrAppend(1);
  TBlockNode* three = store.Find(3);
  TBlockNode* again = store.FindOrAppend(3);
  EXPECT_EQ(again, three);
  EXPECT_EQ(store.current, three);
  TBlockNode* fresh = store.FindOrAppend(-2);  // glyph 65534 as a 16-bit key
  EXPECT_EQ(store.tail, fresh);
  EXPECT_EQ(store.current, fresh);
  EXPECT_EQ(Keys(), (std::vector<std::int16_t>{3, 1, -2}));
}

TEST_F(GlyphStoreTest, FindOnEmptyOrMissingClearsCurrent) {
  EXPECT_EQ(store.Find(0), nullptr);
  EXPECT_EQ(store.current, nullptr);
  store.Append(5);
  EXPECT_EQ(store.Find(4), nullptr);
  EXPECT_EQ(store.current, nullptr);
  EXPECT_EQ(store.Find(300), nullptr);
}

TEST_F(GlyphStoreTest, AppendDuplicatesButFindReturnsFirst) {
  TBlockNode* first = store.Append(9);
  TBlockNode* second = store.Append(9);
  EXPECT_NE(first, second);
  EXPECT_EQ(store.Find(9), first);
  EXPECT_EQ(Keys(), (std::vector<std::int16_t>{9, 9}));
}

TEST_F(GlyphStoreTest, FindNameBeforeLooksOnlyBeforeStop) {
  TBlockNode* a = store.Append(1);
  TBlockNode* unnamed = store.Append(2);
  TBlockNode* b = store.Append(3);
  TBlockNode* c = store.Append(4);
  a->info->name = "A";
  b->info->name = "B";
  c->info->name = "A";
  (void)unnamed;
  EXPECT_EQ(store.FindNameBefore(c, "A"), a);
  EXPECT_EQ(store.FindNameBefore(b, "B"), nullptr);  // stop itself is not considered
  EXPECT_EQ(store.FindNameBefore(a, "A"), nullptr);
  EXPECT_EQ(store.FindNameBefore(c, "a"), nullptr);  // case-sensitive
  EXPECT_EQ(store.FindNameBefore(c, nullptr), nullptr);
  EXPECT_EQ(store.FindNameBefore(nullptr, "A"), nullptr);
  EXPECT_EQ(store.FindNameBefore(c, ""), nullptr);   // the unnamed node never matches
}

TEST_F(GlyphStoreTest, StoreGlyphCopiesAndReplacesPayload) {
  const std::uint8_t bytes[] = {1, 2, 3};
  store.ResetBuffer();
  store.PutBytes(bytes, 3);
  store.StoreGlyph(12);
  TBlockNode* node = store.Find(12);
  ASSERT_NE(node, nullptr);
  ASSERT_EQ(node->size, 3);
  EXPECT_EQ(std::vector<std::uint8_t>(node->data.get(), node->data.get() + 3),
            (std::vector<std::uint8_t>{1, 2, 3}));

  store.ResetBuffer();
  store.PutByte(9);
  store.StoreBuffer(node);
  ASSERT_EQ(node->size, 1);
  EXPECT_EQ(node->data[0], 9);

  // Nothing assembled: the node keeps what it had, and an empty glyph keeps nothing.
  store.ResetBuffer();
  store.StoreBuffer(node);
  EXPECT_EQ(node->size, 1);
  store.StoreGlyph(13);
  EXPECT_EQ(store.Find(13)->data, nullptr);
  EXPECT_EQ(store.Find(13)->size, 0);
}

TEST_F(GlyphStoreTest, CapacityGrowsInStepsUpToTheLimit) {
  store.ResetBuffer();
  EXPECT_EQ(store.BlockSize(), 1024u);
  for (int i = 0; i < 1024; ++i) store.PutByte(0xAA);
  EXPECT_EQ(store.BlockSize(), 1024u);
  store.PutByte(0xAA);
  EXPECT_EQ(store.BlockSize(), 2048u);
  while (store.used < 64512 && ErrorCode == 0) store.PutByte(0x55);
  EXPECT_EQ(store.used, 64512);
  EXPECT_EQ(store.BlockSize(), 64512u);
  EXPECT_EQ(ErrorCode, 0);

  EXPECT_FALSE(store.PutByte(1));  // the 64513th byte
  EXPECT_EQ(ErrorCode, kErrGlyphTooBig);
  EXPECT_EQ(store.used, 64512);

  // The capacity survives the reset, and all of it reads as zero.
  store.ResetBuffer();
  EXPECT_EQ(store.used, 0);
  ASSERT_EQ(store.BlockSize(), 64512u);
  EXPECT_EQ(NonzeroBytes(store), 0u);
}

// PutBytes appends a block at once where it fits; across a growth step or
// the limit it must end exactly as the same bytes appended one by one.
TEST_F(GlyphStoreTest, PutBytesEndsAsByteByByteAppends) {
  struct Case {
    std::uint32_t before;  // bytes already assembled
    std::size_t count;
  };
  const Case cases[] = {{0, 26}, {1000, 26}, {1024, 5}, {2040, 26}, {64500, 26}, {64512, 5}};
  std::vector<std::uint8_t> block(26);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(0xA0 + i);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    TGlyphStore bulk, single;
    for (TGlyphStore* s : {&bulk, &single}) {
      s->ResetBuffer();
      for (std::uint32_t i = 0; i < c.before; ++i) s->PutByte(0x11);
    }
    SetGlobalError(0, "");
    const bool bulkOk = bulk.PutBytes(block.data(), c.count);
    const std::int16_t bulkError = ErrorCode;
    SetGlobalError(0, "");
    bool singleOk = true;
    for (std::size_t i = 0; i < c.count && singleOk; ++i) singleOk = single.PutByte(block[i]);
    EXPECT_EQ(bulkOk, singleOk);
    EXPECT_EQ(bulkError, ErrorCode);
    ExpectSameAssembly(bulk, single);
    // Whatever was appended, a reset leaves the whole capacity zero.
    bulk.ResetBuffer();
    EXPECT_EQ(NonzeroBytes(bulk), 0u);
  }
}

// Bytes appended in place, or put when they do not fit as the buffer is,
// leave the store as PutBytes of the same bytes does, up to the reset that
// clears them again.
TEST_F(GlyphStoreTest, AppendingInPlaceEndsAsPutBytes) {
  const std::uint32_t befores[] = {0, 1, 1000, 1009, 1010, 1024, 2033, 2034, 64500};
  std::vector<std::uint8_t> block(15);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(0xC0 + i);
  for (std::uint32_t before : befores) {
    SCOPED_TRACE(before);
    TGlyphStore inPlace, put;
    for (TGlyphStore* s : {&inPlace, &put}) {
      s->ResetBuffer();
      for (std::uint32_t i = 0; i < before; ++i) s->PutByte(0x11);
    }
    SetGlobalError(0, "");
    const bool fits = block.size() <= inPlace.BlockSize() - std::min(inPlace.BlockSize(), std::uint32_t{inPlace.used});
    std::uint8_t* at = inPlace.AppendInPlace(block.size());
    EXPECT_EQ(at != nullptr, fits);
    if (at != nullptr) {
      std::copy(block.begin(), block.end(), at);
    } else {
      EXPECT_EQ(inPlace.used, before);
      inPlace.PutBytes(block.data(), block.size());
    }
    const std::int16_t inPlaceError = ErrorCode;
    SetGlobalError(0, "");
    put.PutBytes(block.data(), block.size());
    EXPECT_EQ(inPlaceError, ErrorCode);
    ExpectSameAssembly(inPlace, put);
    inPlace.ResetBuffer();
    EXPECT_EQ(NonzeroBytes(inPlace), 0u);
  }
}

TEST_F(GlyphStoreTest, PutBytesOfNothingAppendsNothing) {
  store.ResetBuffer();
  store.PutBytes(nullptr, 0);
  EXPECT_EQ(store.used, 0);
}

TEST_F(GlyphStoreTest, DoneEmptiesTheStore) {
  store.Append(1)->info->codes = "0041";
  store.Done();
  EXPECT_EQ(store.head, nullptr);
  EXPECT_EQ(store.tail, nullptr);
  EXPECT_EQ(store.Find(1), nullptr);
  // Without a buffer every byte is refused.
  EXPECT_FALSE(store.PutByte(0));
  EXPECT_EQ(ErrorCode, kErrGlyphTooBig);
}

}  // namespace
}  // namespace vez
