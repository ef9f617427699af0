/*
 * Checks how outline nodes are packed into a glyph store, shifted and transformed. A node takes
 * five bytes: x and y as little-endian 16-bit values, then a type byte. The tests assemble nodes
 * in a store, pass its bytes through PutTranslated or PutTransformed, and compare the output as
 * text or as raw bytes. A global error code is shared by the tests, so the fixture clears it
 * around each one.
 */
#include "outline/node_encoding.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/outline/outline_text.h"
#include "truetype/error_state.h"

namespace vez {
namespace {

using test::AssembledBytes;
using test::OutlineText;

class NodeEncodingTest : public ::testing::Test {
 protected:
  // The store refuses bytes until ResetBuffer has given it a buffer, so this has to come before
  // the first put.
  void SetUp() override {
    SetGlobalError(0, "");
    store.ResetBuffer();
  }
  void TearDown() override { SetGlobalError(0, ""); }

  // Two contours: a triangle and a curve.
  std::vector<std::uint8_t> TwoContours() {
    // A separate store keeps the fixture's own one empty for the output. The seven nodes make 35
    // bytes.
    TGlyphStore s;
    s.ResetBuffer();
    PutNode(s, 0, 0, ntMoveTo);
    PutNode(s, 100, 0, ntLineTo);
    PutNode(s, 0, 100, ntLineTo);
    PutNode(s, 200, 0, ntMoveTo);
    PutNode(s, 200, 50, ntCurveCtl1);
    PutNode(s, 300, 50, ntCurveCtl2);
    PutNode(s, 300, 0, ntCurveTo);
    return AssembledBytes(s);
  }

  TGlyphStore store;
};

TEST_F(NodeEncodingTest, NodeBytesAreLittleEndianWithTheType) {
  PutNode(store, 0, 0, ntMoveTo);
  PutNode(store, 100, 0, ntLineTo);
  PutNode(store, 0, 100, ntLineTo);
  PutNode(store, -1, 0x1234, ntCurveTo);
  EXPECT_EQ(AssembledBytes(store), (std::vector<std::uint8_t>{0x00, 0x00, 0x00, 0x00, 0x10,  //
                                                             0x64, 0x00, 0x00, 0x00, 0x00,  //
                                                             0x00, 0x00, 0x64, 0x00, 0x00,  //
                                                             0xFF, 0xFF, 0x34, 0x12, 0x43}));
  // Three nodes of five bytes come first, so the fourth starts at byte 15.
  EXPECT_EQ(ReadNode(store.buffer() + 15), (TOutlineNode{-1, 0x1234, ntCurveTo}));
}

TEST_F(NodeEncodingTest, TranslatedKeepsEveryContour) {
  auto src = TwoContours();
  PutTranslated(store, src.data(), src.size(), 10, -5);
  EXPECT_EQ(OutlineText(AssembledBytes(store)), "M10,-5 L110,-5 L10,95 M210,-5 C210,45 310,45 310,-5");
}

TEST_F(NodeEncodingTest, TranslationIsSixteenBitAddition) {
  const std::uint8_t src[] = {0xFF, 0x7F, 0x00, 0x80, 0x10};  // (32767, -32768)
  // 32767 + 1 wraps to -32768, and -32768 - 1 wraps to 32767.
  PutTranslated(store, src, sizeof src, 1, -1);
  EXPECT_EQ(OutlineText(AssembledBytes(store)), "M-32768,32767");
}

TEST_F(NodeEncodingTest, TransformedCases) {
  auto src = TwoContours();
  struct Case {
    const char* name;
    // The order is a, d, b, c: x' = a x + c y + dx / divisor and y' = b x + d y + dy / divisor. In
    // the quarter turn, (100, 0) becomes (0 + 20 / 2, 100 + 40 / 2) = (10, 120).
    float a, d, b, c;
    std::int32_t dx, dy;
    float divisor;
    std::string expected;
  };
  const Case cases[] = {
      {"identity is a byte copy", 1, 1, 0, 0, 0, 0, 1, "M0,0 L100,0 L0,100 M200,0 C200,50 300,50 300,0"},
      {"half scale, halves to even", 0.5f, 0.5f, 0, 0, 0, 0, 1,
       "M0,0 L50,0 L0,50 M100,0 C100,25 150,25 150,0"},
      // xscale 0, scale01 1, scale10 -1, yscale 0: (x, y) -> (-y + dx', x + dy').
      {"quarter turn with offsets", 0, 0, 1, -1, 20, 40, 2,
       "M10,20 L10,120 L-90,20 M10,220 C-40,220 -40,320 10,320"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.ResetBuffer();
    PutTransformed(store, src.data(), src.size(), c.dx, c.dy, c.a, c.d, c.b, c.c, c.divisor);
    EXPECT_EQ(OutlineText(AssembledBytes(store)), c.expected);
  }
  // OutlineText prints the second control and the end point of a curve alike, so the identity is
  // also compared as bytes, which covers the types.
  store.ResetBuffer();
  PutTransformed(store, src.data(), src.size(), 0, 0, 1, 1, 0, 0, 1);
  EXPECT_EQ(AssembledBytes(store), src);
}

TEST_F(NodeEncodingTest, HalfScaleRoundsHalvesToEven) {
  // 1.5 goes up to 2 and 2.5 goes down to 2.
  EXPECT_EQ(TransformNode({3, 5, ntLineTo}, 0, 0, 0.5f, 0.5f, 0, 0, 1), (TOutlineNode{2, 2, ntLineTo}));
}

// Here a x is 768 * 36 / 16384 = 1.6875, and 2 / 0.256f is just under 7.8125.
TEST_F(NodeEncodingTest, TransformedQuotientIsStoredAsSingle) {
  // a x + dx / divisor is 9.49999963 in double, 9.5 once stored as a single
  // real, which rounds to 10.
  TOutlineNode n = TransformNode({768, 0, ntLineTo}, 2, 0, 36 / 16384.0f, 1, 0, 0, 0.256f);
  EXPECT_EQ(n.x, 10);
}

TEST_F(NodeEncodingTest, PartialNodesAreNotCopied) {
  auto src = TwoContours();
  for (std::size_t n : {0u, 1u, 4u}) {
    store.ResetBuffer();
    PutTranslated(store, src.data(), n, 1, 1);
    PutTransformed(store, src.data(), n, 0, 0, 1, 1, 0, 0, 1);
    EXPECT_EQ(store.used, 0) << n;
  }
  store.ResetBuffer();
  // Seven bytes hold one whole node and two spare bytes, which are dropped.
  PutTranslated(store, src.data(), 7, 0, 0);
  EXPECT_EQ(store.used, 5);
}

TEST_F(NodeEncodingTest, FullBufferStopsTheCopyWithError105) {
  std::vector<std::uint8_t> big;
  // 13000 nodes make 65000 bytes, more than the 64512 limit. That limit is not a multiple of five:
  // 12902 nodes fill 64510 bytes, so the last node is cut after two.
  for (int i = 0; i < 13000; ++i) big.insert(big.end(), {1, 0, 2, 0, ntLineTo});
  EXPECT_FALSE(PutTranslated(store, big.data(), big.size(), 0, 0));
  EXPECT_EQ(ErrorCode, kErrGlyphTooBig);
  EXPECT_EQ(store.used, 64512);
}

}  // namespace
}  // namespace vez
