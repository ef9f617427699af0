// The conversion pass: tables in order, the failures it reports (and the
// one it keeps quiet about), the scale, glyph locations of both loca
// formats, pass 1 with Cancel, and the status texts.
#include "convert/convert_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "convert/status_texts.h"
#include "platform/kernel/code_page.h"
#include "tests/convert/convert_font_fixture.h"

namespace vez::test {
namespace {

// One row of the scaling table: an em size from the head table and the divisor expected for it.
struct DivisorCase {
  std::uint16_t unitsPerEm;
  float divisor;
};

// Runs the one test below per DivisorCase. It needs no font file and no status window, so it
// derives from the plain gtest base and not from ConversionTest.
class UnitDivisorTest : public ::testing::TestWithParam<DivisorCase> {};

// 1024, 2048 and 4096 are divided by 1024, and the other sizes listed by 1000. A power of two
// alone does not select 1024: 256 gives 0.256 and 16 gives 0.016.
TEST_P(UnitDivisorTest, ScalesToThousandOr1024HostUnits) {
  EXPECT_FLOAT_EQ(UnitDivisorFor(GetParam().unitsPerEm), GetParam().divisor);
}

INSTANTIATE_TEST_SUITE_P(UnitsPerEm, UnitDivisorTest,
                         ::testing::Values(DivisorCase{2048, 2.0f}, DivisorCase{1000, 1.0f},
                                           DivisorCase{2000, 2.0f}, DivisorCase{4096, 4.0f},
                                           DivisorCase{1024, 1.0f}, DivisorCase{256, 0.256f},
                                           DivisorCase{3000, 3.0f}, DivisorCase{1200, 1.2f},
                                           DivisorCase{16, 0.016f}, DivisorCase{65535, 65.535f}));

// The constants hold Windows-1251 bytes, so each is converted to UTF-8 before it is compared with
// the readable literal. An edit to a constant has to keep that encoding.
TEST(StatusTextsTest, ReadAsTheRussianPhaseNames) {
  const std::pair<std::string_view, const char*> texts[] = {
      {kStatusReadingCharMap, "Выясняется расстановка символов..."},
      {kStatusReadingNames, "Выясняются имена символов..."},
      {kStatusConvertingOutlines, "Преобразуются контуры..."},
      {kStatusAssigningCodes, "Делается перекодирование..."},
      {kStatusConvertingComposites, "Преобразуются композиты..."},
      {kStatusWritingOutlines, "Записываются контуры..."},
  };
  for (const auto& [bytes, russian] : texts) EXPECT_EQ(Win1251ToUtf8(bytes), russian);
}

using ConvertFontTest = ConversionTest;

// The glyphs that have an outline, in index order.
std::vector<std::int16_t> KeysWithPayload(TGlyphStore& store) {
  std::vector<std::int16_t> keys;
  // The list is in the order the nodes were created, which need not be glyph order, so the keys
  // are sorted before a test compares them.
  for (TBlockNode* n = store.head; n != nullptr; n = n->next)
    if (n->HasPayload()) keys.push_back(n->key);
  std::sort(keys.begin(), keys.end());
  return keys;
}

// The baseline run with nothing damaged. Four glyphs, glyph 0 among them, must all end with a
// payload, and the global error code must stay 0.
TEST_F(ConvertFontTest, ConvertsEveryGlyphWithTheStatusTextsInOrder) {
  auto font = OpenFontFile(SampleFont(SquareGlyphs(4)).Build());
  ASSERT_EQ(font->ErrorCode, 0);
  ASSERT_TRUE(font->ConvertFont());
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_EQ(font->NumGlyphs, 4);
  EXPECT_FLOAT_EQ(font->UnitDivisor, 2.0f);
  EXPECT_EQ(KeysWithPayload(font->GlyphStore), (std::vector<std::int16_t>{0, 1, 2, 3}));
  EXPECT_EQ(status.texts[StatusField::Line1], "Sample");
  // The whole vector is compared, so a phase that is missing, repeated or out of order fails. The
  // text for writing outlines is absent because ConvertFont ends before anything is written.
  EXPECT_EQ(status.phases, (std::vector<std::string>{
                               std::string(kStatusReadingCharMap), std::string(kStatusReadingNames),
                               std::string(kStatusConvertingOutlines), std::string(kStatusAssigningCodes),
                               std::string(kStatusConvertingComposites)}));
  // The writer needs these loaded, the records in host order.
  for (const char* tag : {"maxp", "head", "hhea", "OS/2", "cmap", "loca", "name", "post", "hmtx", "glyf"})
    EXPECT_NE(font->TablePresent(tag), 0) << tag;
}

TEST_F(ConvertFontTest, FontWithoutOptionalTablesConverts) {
  FontBuilder b = SampleFont(SquareGlyphs(3));
  // All four go at once, so the conversion may depend on none of them.
  for (const char* tag : {"OS/2", "post", "hmtx", "kern"}) b.Remove(tag);
  auto font = OpenFontFile(b.Build());
  EXPECT_TRUE(font->ConvertFont());
  EXPECT_EQ(ErrorCode, 0);
  // Without post there are no names to read, and so no such phase.
  EXPECT_EQ(status.phases.size(), 4u);
}

TEST_F(ConvertFontTest, FamilyNameLineIsEmptyWithoutOne) {
  FontBuilder b = SampleFont(SquareGlyphs(2));
  // Only name ID 2, the style name, is left. ID 1, from which the family line would come, is
  // absent.
  b.Replace("name", NameTable({WinName(2, u"Regular")}));
  auto font = OpenFontFile(b.Build());
  // Reading a missing map key also yields an empty string. The old text makes the final check
  // prove that the conversion really wrote an empty line.
  status.texts[StatusField::Line1] = "stale";
  EXPECT_TRUE(font->ConvertFont());
  EXPECT_EQ(status.texts[StatusField::Line1], "");
}

// One way to spoil a font that is otherwise good: damage edits the builder before the file is
// made, and code and message are what ConvertFont must leave behind.
struct TableFault {
  const char* name;
  std::function<void(FontBuilder&)> damage;
  std::int16_t code;
  const char* message;
};

class RequiredTableTest : public ConversionTest, public ::testing::WithParamInterface<TableFault> {};

TEST_P(RequiredTableTest, StopsWithTheCodeAndMessage) {
  FontBuilder b = SampleFont(SquareGlyphs(3));
  GetParam().damage(b);
  auto font = OpenFontFile(b.Build());
  // Opening must still succeed. The fault may only come to light in ConvertFont, otherwise the
  // test would be checking the wrong step.
  ASSERT_EQ(font->ErrorCode, 0);
  EXPECT_FALSE(font->ConvertFont());
  EXPECT_EQ(ErrorCode, GetParam().code);
  EXPECT_EQ(ErrorMessage, GetParam().message);
  // The error has to be readable both from the global code and from the font object.
  EXPECT_EQ(font->ErrorCode, GetParam().code);
  // The required tables are checked before the first phase text is shown.
  EXPECT_EQ(status.phases.size(), 0u);
}

// Pads with zero bytes up to length. A length below the current size would cut the data instead,
// so callers pass a larger one.
Bytes Long(Bytes bytes, std::size_t length) {
  bytes.resize(length, 0);
  return bytes;
}

// Code 21 covers a table that is absent, empty or reaches past the file; code 23 covers one that
// is too long to load. The number in the message is hexadecimal: 70000 is 0x11170, hence "loca
// 11170".
INSTANTIATE_TEST_SUITE_P(
    Faults, RequiredTableTest,
    ::testing::Values(
        TableFault{"CmapMissing", [](FontBuilder& b) { b.Remove("cmap"); }, 21, "cmap"},
        TableFault{"LocaMissing", [](FontBuilder& b) { b.Remove("loca"); }, 21, "loca"},
        TableFault{"NameMissing", [](FontBuilder& b) { b.Remove("name"); }, 21, "name"},
        TableFault{"CmapEmpty",
                   [](FontBuilder& b) {
                     b.Remove("cmap");
                     // The entry exists in the table directory but with length 0, and it must be
                     // reported just like a missing table.
                     b.Add("cmap", {}, {.length = 0});
                   },
                   21, "cmap"},
        TableFault{"NamePastTheFile",
                   [](FontBuilder& b) {
                     Bytes name = NameTable({WinName(1, u"Sample")});
                     b.Remove("name");
                     // The directory claims 60000 bytes where only a short table follows. The
                     // claim stays below the 70000 used for the too-long cases, so the result is
                     // 21 and not 23.
                     b.Add("name", name, {.length = 60000});
                   },
                   21, "name"},
        // Too long to load: the table is there, and the message says how long.
        TableFault{"LocaTooLong",
                   [](FontBuilder& b) { b.Replace("loca", Long(TableBytes(b, "loca"), 70000)); }, 23,
                   "loca 11170"},
        TableFault{"CmapTooLong", [](FontBuilder& b) { b.Replace("cmap", Long({0, 0, 0, 0}, 70000)); }, 23,
                   "cmap 11170"}),
    [](const auto& info) { return std::string(info.param.name); });

// A font may lack kern, but a kern table too long to load still sets the error code, and that code
// ends the conversion.
TEST_F(ConvertFontTest, OversizedOptionalTableStopsAtTheNextCheck) {
  FontBuilder b = SampleFont(SquareGlyphs(3));
  b.Add("kern", Long(KernTable({{0x0001, {{1, 2, -50}}}}), 70000));
  auto font = OpenFontFile(b.Build());
  EXPECT_FALSE(font->ConvertFont());
  EXPECT_EQ(ErrorCode, 23);
  EXPECT_EQ(ErrorMessage, "kern 11170");
  // It stopped at the check after the family name: no glyph was touched.
  EXPECT_EQ(font->GlyphStore.head, nullptr);
}

// Zero cannot give a usable scale: by the rule for other sizes the divisor would be 0 / 1000 = 0.
// The message is a full sentence here, not a table tag.
TEST_F(ConvertFontTest, ZeroUnitsPerEmIsRefused) {
  FontBuilder b = SampleFont(SquareGlyphs(2));
  b.Replace("head", HeadTable({.unitsPerEm = 0}));
  auto font = OpenFontFile(b.Build());
  EXPECT_FALSE(font->ConvertFont());
  EXPECT_EQ(ErrorCode, kErrBadHeader);
  EXPECT_EQ(ErrorMessage, "Invalid Font Header: unitsPerEm is 0");
}

// The quiet failure: the result is false while the code stays 0 and the message empty. A caller
// must therefore look at the return value and not at ErrorCode alone.
TEST_F(ConvertFontTest, WithoutGlyfStopsWithoutACode) {
  FontBuilder b = SampleFont(SquareGlyphs(2));
  b.Remove("glyf");
  auto font = OpenFontFile(b.Build());
  EXPECT_FALSE(font->ConvertFont());
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_EQ(ErrorMessage, "");
}

// The parameter is SampleFontSpec::longLoca: false for 16-bit half offsets, true for 32-bit
// offsets. Both must give the same locations.
class LocaFormatTest : public ConversionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LocaFormatTest, LocationsFollowTheHeadFormat) {
  SampleFontSpec recipe = SquareGlyphs(4);
  recipe.glyphs[1].contours.clear();  // empty: equal offsets
  recipe.glyphs[3].contours.push_back(Square(300, 300, 50));
  recipe.longLoca = GetParam();
  auto font = OpenFontFile(SampleFont(recipe).Build());
  ASSERT_TRUE(font->ConvertFont());

  // The expected lengths come from the same glyph encoder the font is built with, so the test
  // holds no byte counts of its own.
  const auto square = static_cast<std::int32_t>(SimpleGlyph({Square(0, 0, 100)}).size());
  const auto two = static_cast<std::int32_t>(SimpleGlyph({Square(30, 0, 100), Square(300, 300, 50)}).size());
  // Glyph data is padded to an even length, since a short loca can only express even offsets: 47
  // bytes would take 48. The long format is expected to show the same padding.
  auto even = [](std::int32_t n) { return n + (n & 1); };
  // There is one location more than there are glyphs, as in loca itself. The extra one marks the
  // end and has length 0.
  ASSERT_EQ(font->GlyphLocations.size(), 5u);
  std::vector<std::int32_t> lengths;
  for (const TGlyphLocation& l : font->GlyphLocations) lengths.push_back(l.length);
  EXPECT_EQ(lengths, (std::vector<std::int32_t>{even(square), 0, even(square), even(two), 0}));
  EXPECT_EQ(font->GlyphLocations[2].offset, font->GlyphLocations[1].offset);

  // The empty glyph has its node, without payload.
  TBlockNode* empty = font->GlyphStore.Find(1);
  ASSERT_NE(empty, nullptr);
  EXPECT_FALSE(empty->HasPayload());
  EXPECT_EQ(KeysWithPayload(font->GlyphStore), (std::vector<std::int16_t>{0, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(ShortAndLong, LocaFormatTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Long" : "Short"; });

TEST_F(ConvertFontTest, ShortLocaWordsAreHalfOffsets) {
  // loca words 0, 10, 10, 24: glyphs of 20, 0 and 28 bytes.
  Bytes g0 = SimpleGlyph({{{0, 0}, {0, 100}, {100, 0}}});
  Bytes g2 = SimpleGlyph({Square(0, 0, 100)});
  // Guards the resize below: it may only pad the glyph, never cut it.
  ASSERT_LE(g0.size(), 20u);
  g0.resize(20, 0);
  g2.resize(28, 0);
  Bytes glyf = g0;
  glyf.insert(glyf.end(), g2.begin(), g2.end());
  FontBuilder b = SampleFont(SquareGlyphs(3));
  b.Replace("glyf", glyf);
  // Big-endian words. Doubled they are the offsets 0, 20, 20 and 48, and 48 is exactly the size of
  // the glyf table built above.
  b.Replace("loca", {0, 0, 0, 10, 0, 10, 0, 24});
  auto font = OpenFontFile(b.Build());
  ASSERT_TRUE(font->ConvertFont());
  ASSERT_EQ(font->GlyphLocations.size(), 4u);
  EXPECT_EQ(font->GlyphLocations[0].length, 20);
  EXPECT_EQ(font->GlyphLocations[1].length, 0);
  EXPECT_EQ(font->GlyphLocations[2].offset, 20u);
  EXPECT_EQ(font->GlyphLocations[2].length, 28);
  EXPECT_EQ(font->GlyphLocations[3].length, 0);
  EXPECT_EQ(KeysWithPayload(font->GlyphStore), (std::vector<std::int16_t>{0, 2}));
}

TEST_F(ConvertFontTest, GlyphsBeyondLocaOrGlyfAreEmpty) {
  FontBuilder b = SampleFont(SquareGlyphs(3));
  // maxp claims 6 glyphs; loca holds 4 entries, the last pointing past glyf.
  b.Replace("maxp", MaxpTable({.numGlyphs = 6}));
  // TableBytes returns a copy, so the edited bytes must be put back with Replace.
  Bytes loca = TableBytes(b, "loca");
  // Byte 6 is the high byte of the fourth word. With 0x7F there the end offset is at least 0x7F00
  // * 2 = 65024.
  loca[6] = 0x7F;  // the end of glyph 2 far beyond the glyf table
  b.Replace("loca", loca);
  auto font = OpenFontFile(b.Build());
  ASSERT_TRUE(font->ConvertFont());
  EXPECT_EQ(font->NumGlyphs, 6);
  // Glyph 2 fails through its end offset, and glyphs 3 to 5 have no complete pair of loca entries.
  // Each still gets a node, only without payload.
  for (std::int16_t g = 2; g < 6; ++g) {
    TBlockNode* node = font->GlyphStore.Find(g);
    ASSERT_NE(node, nullptr) << g;
    EXPECT_FALSE(node->HasPayload()) << g;
  }
}

TEST_F(ConvertFontTest, CancelDuringPass1StopsAfterTheCurrentGlyph) {
  auto font = OpenFontFile(SampleFont(SquareGlyphs(6)).Build());
  // RecordingStatus::Pump runs this callback before it tests ErrorCode, so the same call that sets
  // the code already answers stop.
  status.on_pump = [&](RecordingStatus&) {
    // The user presses Cancel while glyph 2 is being converted.
    TBlockNode* node = font->GlyphStore.Find(2);
    // A node can exist before its outline is read, because the name step may create it. Only the
    // payload shows that glyph 2 has been converted.
    if (node != nullptr && node->HasPayload()) ErrorCode = kErrCancelled;
  };
  EXPECT_FALSE(font->ConvertFont());
  EXPECT_EQ(ErrorCode, kErrCancelled);
  EXPECT_EQ(KeysWithPayload(font->GlyphStore), (std::vector<std::int16_t>{0, 1, 2}));
  EXPECT_EQ(status.phases.back(), std::string(kStatusConvertingOutlines));
}

// With no status window there is no Pump to say stop, so the pass has to look at the error code
// itself.
TEST_F(ConvertFontTest, ErrorCodeStopsThePassWithoutAStatusWindow) {
  SetStatusLink(nullptr);
  FontBuilder b = SampleFont(SquareGlyphs(3));
  b.Add("kern", Long(KernTable({}), 70000));
  auto font = OpenFontFile(b.Build());
  EXPECT_FALSE(font->ConvertFont());
  EXPECT_EQ(ErrorCode, 23);
  EXPECT_EQ(font->GlyphStore.head, nullptr);
}

// More glyphs than codes: a Unicode font asks which blocks to keep, a
// symbol font does not.
class SubsetTriggerTest : public ConversionTest,
                          public ::testing::WithParamInterface<std::tuple<std::uint16_t, std::uint16_t, bool>> {};

// The limit lies at 640 glyphs: 640 asks and 639 does not. With encoding 0 under platform 3, a
// symbol cmap, even 700 glyphs do not ask.
TEST_P(SubsetTriggerTest, AsksOnlyForLargeUnicodeFonts) {
  const auto [glyphs, encoding, asks] = GetParam();
  SampleFontSpec recipe;
  for (std::uint16_t g = 0; g < glyphs; ++g)
    recipe.glyphs.push_back({.unicodes = {static_cast<std::uint16_t>(0xF020 + g)}});
  FontBuilder b = SampleFont(recipe);
  std::map<std::uint16_t, std::uint16_t> cmap;
  for (std::uint16_t g = 0; g < glyphs; ++g) cmap[static_cast<std::uint16_t>(0xF020 + g)] = g;
  // Replaces the cmap to set the encoding ID. The same codes from U+F020 on are used for both
  // encodings, so only the ID differs.
  b.Replace("cmap", CmapTable({{3, encoding, CmapFormat4(cmap)}}));
  auto font = OpenFontFile(b.Build());
  // The result is left unchecked on purpose: what counts is whether the subset table was created.
  font->ConvertFont();
  EXPECT_EQ(font->SubsetTable != nullptr, asks);
}

INSTANTIATE_TEST_SUITE_P(Glyphs, SubsetTriggerTest,
                         ::testing::Values(std::make_tuple(700, 1, true), std::make_tuple(640, 1, true),
                                           std::make_tuple(639, 1, false), std::make_tuple(700, 0, false)));

// The pairs keep their order, and the values stay in font units: -80 is not divided by
// UnitDivisor.
TEST_F(ConvertFontTest, KerningPairsAreLoaded) {
  SampleFontSpec recipe = SquareGlyphs(3);
  recipe.kernPairs = {{1, 2, -80}, {2, 1, 40}};
  auto font = OpenFontFile(SampleFont(recipe).Build());
  ASSERT_TRUE(font->ConvertFont());
  ASSERT_EQ(font->KernPairCount, 2);
  EXPECT_EQ(font->KernPairs[0].left, 1);
  EXPECT_EQ(font->KernPairs[0].value, -80);
  EXPECT_EQ(font->KernPairs[1].right, 1);
}

}  // namespace
}  // namespace vez::test
