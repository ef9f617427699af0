#include "outline/simple_glyph.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/be_writer.h"
#include "tests/support/ttf_tables.h"
#include "truetype/error_state.h"

namespace vez {
namespace {

using test::BeWriter;
using test::Bytes;

// A glyph's bytes: header, end points, instructions, then the raw rest
// (flags and coordinates) exactly as given.
Bytes RawGlyph(std::int16_t contours, const std::vector<std::uint16_t>& endPts, std::uint16_t instructionLength,
               std::size_t instructionBytes, const Bytes& rest) {
  BeWriter w;
  w.S16(contours).S16(0).S16(0).S16(0).S16(0);
  for (std::uint16_t e : endPts) w.U16(e);
  w.U16(instructionLength);
  for (std::size_t i = 0; i < instructionBytes; ++i) w.U8(0xB0);
  Bytes b = w.bytes();
  b.insert(b.end(), rest.begin(), rest.end());
  return b;
}

struct ReadCase {
  const char* name;
  Bytes glyph;
  bool ok;
  std::int16_t error;
};

bool Read(const Bytes& glyph, TGlyphParseState& st, std::int16_t& error) {
  st = TGlyphParseState{};
  st.ContourCount = static_cast<std::int16_t>((glyph[0] << 8) | glyph[1]);
  st.ReadPos = kGlyphHeaderSize;
  return ReadPoints(st, glyph, error);
}

// CheckPoints on the same bytes: it must answer as ReadPoints does.
bool Check(const Bytes& glyph, TGlyphParseState& st, std::int16_t& error) {
  st = TGlyphParseState{};
  st.ContourCount = static_cast<std::int16_t>((glyph[0] << 8) | glyph[1]);
  st.ReadPos = kGlyphHeaderSize;
  return CheckPoints(st, glyph, error);
}

class ReadPointsLimitTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadPointsLimitTest, Reads) {
  const ReadCase& c = GetParam();
  TGlyphParseState st;
  std::int16_t error = -1;
  EXPECT_EQ(Read(c.glyph, st, error), c.ok);
  EXPECT_EQ(error, c.error);
  std::int16_t checkError = -1;
  EXPECT_EQ(Check(c.glyph, st, checkError), c.ok);
  EXPECT_EQ(checkError, c.error);
}

std::vector<test::Contour> SinglePointContours(int n) {
  std::vector<test::Contour> contours;
  for (int i = 0; i < n; ++i) contours.push_back({{static_cast<std::int16_t>(i), 0, true}});
  return contours;
}

test::Contour Line(int points) {
  test::Contour c;
  for (int i = 0; i < points; ++i) c.push_back({static_cast<std::int16_t>(i % 7), static_cast<std::int16_t>(i % 5), true});
  return c;
}

INSTANTIATE_TEST_SUITE_P(
    Limits, ReadPointsLimitTest,
    ::testing::Values(
        ReadCase{"ThousandContours", test::SimpleGlyph(SinglePointContours(1000)), true, 0},
        ReadCase{"TooManyContours", RawGlyph(1001, {}, 0, 0, {}), false, kErrGlyphTooBig},
        ReadCase{"FiveThousandPoints", test::SimpleGlyph({Line(5000)}), true, 0},
        ReadCase{"TooManyPoints", RawGlyph(1, {5000}, 0, 0, {}), false, kErrGlyphTooBig},
        ReadCase{"LastEndPointFFFF", RawGlyph(1, {0xFFFF}, 0, 0, {}), false, kErrGlyphTooBig},
        // Three points; a repeat count of 3 on the first flag ends one past the last.
        ReadCase{"RepeatEndsOnePastTheEnd", RawGlyph(1, {2}, 0, 0, {0x3F, 3, 0, 0, 0, 0, 0, 0}), true, 0},
        ReadCase{"RepeatRunsFurther", RawGlyph(1, {2}, 0, 0, {0x3F, 4, 0, 0, 0, 0, 0, 0}), false, kErrGlyfFlags},
        // An instruction length past the data fails at the first flag read.
        ReadCase{"InstructionsPastTheData", RawGlyph(1, {0}, 300, 10, {0x31}), false, 0},
        ReadCase{"EndPointsCutShort", Bytes{0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, false, 0},
        ReadCase{"FlagsCutShort", RawGlyph(1, {3}, 0, 0, {0x31, 0x31}), false, 0},
        ReadCase{"RepeatCountMissing", RawGlyph(1, {3}, 0, 0, {0x39}), false, 0},
        ReadCase{"XCutShort", RawGlyph(1, {1}, 0, 0, {0x01, 0x01, 0x00}), false, 0},
        ReadCase{"YCutShort", RawGlyph(1, {0}, 0, 0, {0x13, 5}), false, 0}),
    [](const auto& info) { return info.param.name; });

// Every cut of glyphs with repeat runs and all delta encodings: checking
// without reading fails and passes exactly where reading does, with the
// same code, point count and end position; the point count can be read
// from the end points alone.
TEST(ReadPointsTest, CheckingAnswersAsReading) {
  test::Contour mixed;
  for (int i = 0; i < 40; ++i) {
    const int x = i < 10 ? 0 : (i % 3 == 0 ? 300 * i : i);   // same, word and byte deltas
    const int y = i < 20 ? 5 : (i % 4 == 0 ? -400 * i : -i);
    mixed.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), i % 5 != 1});
  }
  const Bytes glyphs[] = {
      test::SimpleGlyph({mixed, Line(12)}, Bytes(7, 0xB0)),
      RawGlyph(1, {2}, 0, 0, {0x3F, 3, 0, 0, 0, 0, 0, 0}),  // a repeat ending one past the last point
      // Five points of one repeated flag with word deltas: 10 bytes of x, 10 of y.
      RawGlyph(2, {1, 4}, 1, 1, {0x09, 4, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}),
  };
  for (const Bytes& whole : glyphs) {
    TGlyphParseState st;
    std::int16_t error = -1;
    ASSERT_TRUE(Read(whole, st, error));
    for (std::size_t cut = kGlyphHeaderSize; cut <= whole.size(); ++cut) {
      SCOPED_TRACE(cut);
      const Bytes glyph(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
      TGlyphParseState read, checked;
      std::int16_t readError = -1, checkError = -1;
      const bool readOk = Read(glyph, read, readError);
      ASSERT_EQ(Check(glyph, checked, checkError), readOk);
      EXPECT_EQ(checkError, readError);
      if (!readOk) continue;
      EXPECT_EQ(checked.PointCount, read.PointCount);
      EXPECT_EQ(checked.LastPoint, read.LastPoint);
      EXPECT_EQ(checked.ReadPos, read.ReadPos);
      EXPECT_EQ(checked.FontPoints, read.FontPoints);
      EXPECT_EQ(PeekPointCount(glyph, read.ContourCount), read.PointCount);
    }
  }
}

// The points of all the glyphs read with one state stop at the budget:
// a floor, and more with every byte of the font's glyf table.
TEST(ReadPointsTest, FontPointsStopAtTheBudgetTheGlyfTableBuys) {
  EXPECT_EQ(FontPointBudget(0), kFontPointFloor);
  EXPECT_EQ(FontPointBudget(3'000'000), kFontPointFloor + 3'000'000u * kPointsPerGlyfByte);
  EXPECT_EQ(FontPointBudget(std::uint64_t{1} << 40), UINT32_MAX);

  const Bytes glyph = test::SimpleGlyph({Line(5000)});
  TGlyphParseState st;
  st.PointBudget = 3 * 5000 + 4999;
  std::int16_t error = -1;
  for (int n = 0; n < 3; ++n) {
    st.Forget();
    st.ContourCount = 1;
    st.ReadPos = kGlyphHeaderSize;
    ASSERT_TRUE(ReadPoints(st, glyph, error)) << n;
  }
  st.Forget();
  st.ContourCount = 1;
  st.ReadPos = kGlyphHeaderSize;
  EXPECT_FALSE(ReadPoints(st, glyph, error));
  EXPECT_EQ(error, kErrGlyphTooBig);
  EXPECT_EQ(st.FontPoints, 15000u);
}

TEST(ReadPointsTest, DeltaEncodings) {
  // Four points: x short negative (0x80 -> -128), x short positive (+128),
  // x same (no bytes), x word; y all "same" (0).
  Bytes rest = {0x23, 0x33, 0x31, 0x21,   // flags
                0x80, 0x80, 0x12, 0x34};  // x: -128, +128, (none), 0x1234
  Bytes glyph = RawGlyph(1, {3}, 2, 2, rest);
  TGlyphParseState st;
  std::int16_t error;
  ASSERT_TRUE(Read(glyph, st, error));
  ASSERT_EQ(st.PointCount, 4u);
  EXPECT_EQ(st.PointBuf[0].x, -128);
  EXPECT_EQ(st.PointBuf[1].x, 128);
  EXPECT_EQ(st.PointBuf[2].x, 0);
  EXPECT_EQ(st.PointBuf[3].x, 0x1234);
  EXPECT_EQ(st.ReadPos, glyph.size());
  AccumulatePoints(st);
  EXPECT_EQ(st.PointBuf[3].x, 0x1234);
  EXPECT_EQ(st.PointBuf[2].x, 0);
  // The spare entries stay zero.
  EXPECT_EQ(st.FlagBuf.size(), 5u);
  EXPECT_EQ(st.PointBuf.size(), 5u);
}

TEST(ReadPointsTest, PositionsWrapAsSixteenBitSums) {
  Bytes rest = {0x01, 0x01, 0x7F, 0xFF, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00};
  Bytes glyph = RawGlyph(1, {1}, 0, 0, rest);
  TGlyphParseState st;
  std::int16_t error;
  ASSERT_TRUE(Read(glyph, st, error));
  AccumulatePoints(st);
  EXPECT_EQ(st.PointBuf[1].x, -32767);  // 32767 + 2
}

}  // namespace
}  // namespace vez
