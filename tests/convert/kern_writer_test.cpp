// The kerning section: pairs by code, values negated and scaled, pairs of
// glyphs without a code or a node left out.
#include "convert/kern_writer.h"
#include "nativefile/native_records.h"
#include "tests/convert/writer_fixture.h"

namespace vez::test {
namespace {

TEST(HostKernValue, NegatesScalesAndRoundsHalvesToEven) {
  struct Case {
    std::int16_t value;
    float divisor;
    std::int16_t host;
  };
  const Case cases[] = {
      {-150, 2.0f, 75},    {150, 2.0f, -75},   {-3, 2.0f, 2},  // 1.5 goes to 2
      {-5, 2.0f, 2},                                           // 2.5 goes to 2
      {100, 1.0f, -100},   {1, 0.256f, -4},                    // 3.90625
      {-32768, 0.256f, 32767},                                 // beyond 16 bits: saturated
      {32767, 0.256f, -32768},
  };
  for (const Case& c : cases) EXPECT_EQ(HostKernValue(c.value, c.divisor), c.host) << c.value << " / " << c.divisor;
}

class KernWriter : public WriterTest {
 protected:
  // 60 glyphs; codes 65 for glyph 36 and 86 for glyph 55; glyph 40 has no code.
  void ConvertWithPairs(const std::vector<KernPairSpec>& pairs) {
    SampleFontSpec recipe = UnmappedGlyphs(60);
    recipe.kernPairs = pairs;
    Convert(recipe);
    SetCode(65, 0x41, 36);
    SetCode(86, 0x56, 55);
  }
};

TEST_F(KernWriter, PairIsWrittenWithCodesAndHostValue) {
  ConvertWithPairs({{36, 55, -150}});
  ASSERT_TRUE(Write());
  const std::vector<NativeRecord> records = Records();
  EXPECT_EQ(KernRecords(records), (std::vector<WrittenKernPair>{{65, 86, 75}}));
  // The section follows the glyph section.
  const std::vector<std::uint16_t> tags = Tags(records);
  const std::vector<std::uint16_t> tail(tags.end() - 6, tags.end());
  EXPECT_EQ(tail, (std::vector<std::uint16_t>{515, 263, 1400, 519, 5, 2}));
  EXPECT_EQ(counts.kernPairsWritten, 1u);
  // Converted in place.
  EXPECT_EQ(font->KernPairs[0].left, 65);
  EXPECT_EQ(font->KernPairs[0].value, 75);
}

TEST_F(KernWriter, PairsWithoutCodeOrNodeAreLeftOut) {
  ConvertWithPairs({
      {36, 55, -150},
      {36, 200, -100},  // glyph 200 has no node: not even its position is shown
      {40, 55, -20},    // glyph 40 has no code: left out, its position shown
      {55, 36, 10},
      {20, 55, -30},    // glyph 20 holds a code but is left out: no entry to refer to
  });
  SetCode(90, 0x5A, 20);
  Node(20).flags |= nfExcluded;
  ASSERT_TRUE(Write());
  EXPECT_EQ(KernRecords(Records()), (std::vector<WrittenKernPair>{{65, 86, 75}, {86, 65, -5}}));
  EXPECT_EQ(status.texts[StatusField::CountKern], (std::vector<std::string>{"1", "3", "4", "5"}));
  EXPECT_EQ(counts.kernPairsWritten, 2u);
}

TEST_F(KernWriter, FontWithoutPairsHasNoKerningSection) {
  ConvertWithPairs({});
  ASSERT_TRUE(Write());
  const std::vector<NativeRecord> records = Records();
  EXPECT_EQ(FindNative(records, kTagKerningOpen), nullptr);
  EXPECT_EQ(FindNative(records, kTagKerningClose), nullptr);
}

TEST_F(KernWriter, PairCountBeyondThePairsHeldIsNotTrusted) {
  ConvertWithPairs({{36, 55, -150}});
  font->KernPairCount = 5;
  ASSERT_TRUE(Write());
  EXPECT_EQ(KernRecords(Records()).size(), 1u);
}

}  // namespace
}  // namespace vez::test
