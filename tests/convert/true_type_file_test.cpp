// The font object: options taken at creation, glyph operations chosen by
// number (and replaceable), glyphs read from the file when glyf is too long
// to load, and the status window closed with the object.
#include "convert/true_type_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/convert/convert_font_fixture.h"

namespace vez::test {
namespace {

using TrueTypeFileTest = ConversionTest;

TEST_F(TrueTypeFileTest, CreationTakesTranslateMacAndPasteComposites) {
  ImportOptions = {.SkipEmpty = 1, .PasteComposites = 1, .TranslateMac = 1};
  auto font = OpenFontFile(SampleFont(SquareGlyphs(2)).Build());
  ImportOptions = TImportOptions{};  // later changes do not reach this object
  EXPECT_TRUE(font->TranslateMacCopy);
  EXPECT_TRUE(font->PasteComposites);
  EXPECT_EQ(font->AutoCodeCursor, 255);
  EXPECT_EQ(font->NameByUnicode.size(), kNameByUnicodeSize);
  EXPECT_EQ(font->StandardEncoding.size(), kStandardEncodingSize);
  EXPECT_FALSE(font->SubsetTable);
  EXPECT_FALSE(font->MacGlyphArray);
}

TEST_F(TrueTypeFileTest, DoneReleasesTheStateAndClosesTheStatusWindow) {
  SampleFontSpec recipe = SquareGlyphs(3);
  recipe.kernPairs = {{1, 2, -5}};
  auto font = OpenFontFile(SampleFont(recipe).Build());
  ASSERT_TRUE(font->ConvertFont());
  font->Done();
  EXPECT_EQ(status.closes, 1);
  EXPECT_EQ(font->KernPairCount, 0);
  EXPECT_TRUE(font->KernPairs.empty());
  EXPECT_EQ(font->GlyphStore.head, nullptr);
  font->Done();  // a second Done does nothing more
  EXPECT_EQ(status.closes, 1);
}

// A font object further down that replaces glyph operation 1.
class CountingFile : public TTrueTypeFile {
 public:
  GlyphOperation GlyphOperationFor(int n) const override {
    if (n == kOpParseGlyph) return static_cast<GlyphOperation>(&CountingFile::CountGlyph);
    return TTrueTypeFile::GlyphOperationFor(n);
  }
  bool CountGlyph(std::int16_t g, const std::uint8_t* data) {
    seen.push_back(g);
    first_bytes.push_back(data[0] << 8 | data[1]);
    return true;
  }
  std::vector<std::int16_t> seen;
  std::vector<int> first_bytes;  // numberOfContours of each glyph
};

TEST_F(TrueTypeFileTest, AReplacedOperationRunsInsteadOfTheLayers) {
  SampleFontSpec recipe = SquareGlyphs(3);
  recipe.glyphs[1].contours.clear();
  auto font = OpenFontFile<CountingFile>(SampleFont(recipe).Build());
  ASSERT_TRUE(font->ConvertFont());
  // The empty glyph is not handed to the operation; the others get their
  // own bytes (one contour each).
  EXPECT_EQ(font->seen, (std::vector<std::int16_t>{0, 2}));
  EXPECT_EQ(font->first_bytes, (std::vector<int>{1, 1}));
  // The replaced operation stored no outline.
  for (TBlockNode* n = font->GlyphStore.head; n != nullptr; n = n->next) EXPECT_FALSE(n->HasPayload());
}

TEST_F(TrueTypeFileTest, RunGlyphOperationRefusesWhatItCannotRun) {
  auto font = OpenFontFile(SampleFont(SquareGlyphs(2)).Build());
  EXPECT_FALSE(font->RunGlyphOperation(0, kOpParseGlyph));  // no locations yet
  ASSERT_TRUE(font->ConvertFont());
  EXPECT_FALSE(font->RunGlyphOperation(0, 3));
  EXPECT_FALSE(font->RunGlyphOperation(0, 0));
  EXPECT_TRUE(font->RunGlyphOperation(1, kOpParseGlyph));
  // Beyond the locations a glyph is empty.
  EXPECT_TRUE(font->RunGlyphOperation(500, kOpParseGlyph));
  EXPECT_NE(font->GlyphStore.Find(500), nullptr);
}

// The payloads of every glyph, in key order.
std::vector<Bytes> Payloads(TGlyphStore& store, std::int16_t count) {
  std::vector<Bytes> payloads;
  for (std::int16_t g = 0; g < count; ++g) {
    TBlockNode* n = store.Find(g);
    payloads.push_back(n != nullptr && n->HasPayload() ? Bytes(n->data.get(), n->data.get() + n->size) : Bytes{});
  }
  return payloads;
}

FontBuilder WithLongGlyf(const FontBuilder& compact) {
  FontBuilder b = compact;
  Bytes glyf = TableBytes(b, "glyf");
  glyf.resize(70000, 0);  // the glyphs stay where loca says; the rest is padding
  b.Replace("glyf", glyf);
  return b;
}

TEST_F(TrueTypeFileTest, LongGlyfIsReadGlyphByGlyphFromTheFile) {
  const FontBuilder compact = SampleFont(SquareGlyphs(5));
  auto small = OpenFontFile(compact.Build());
  ASSERT_TRUE(small->ConvertFont());
  const std::vector<Bytes> expected = Payloads(small->GlyphStore, 5);

  auto large = OpenFontFile(WithLongGlyf(compact).Build());
  ASSERT_TRUE(large->ConvertFont());
  EXPECT_FALSE(large->IsTableLoaded("glyf"));
  EXPECT_EQ(Payloads(large->GlyphStore, 5), expected);

  SetLargeTables(true);  // the setting loads it whole instead
  auto loaded = OpenFontFile(WithLongGlyf(compact).Build());
  ASSERT_TRUE(loaded->ConvertFont());
  EXPECT_TRUE(loaded->IsTableLoaded("glyf"));
  EXPECT_EQ(Payloads(loaded->GlyphStore, 5), expected);
}

TEST_F(TrueTypeFileTest, GlyphPastTheEndOfTheFileIsAReadError) {
  FontBuilder b = SampleFont(SquareGlyphs(3));
  Bytes glyf = TableBytes(b, "glyf");
  Bytes loca = TableBytes(b, "loca");
  // glyf claims 100000 bytes; glyph 2 is placed near that end.
  loca[4] = 0x9C;  // word 2 = 0x9C40: offset 80000
  loca[5] = 0x40;
  loca[6] = 0x9C;
  loca[7] = 0x50;
  b.Remove("glyf");
  b.Add("glyf", glyf, {.length = 100000});
  b.Replace("loca", loca);
  auto font = OpenFontFile(b.Build());
  EXPECT_FALSE(font->ConvertFont());
  EXPECT_EQ(ErrorCode, kErrReadFile);
}

TEST_F(TrueTypeFileTest, AFileCutShortStopsThePassAtTheFirstGlyphItLacks) {
  // A long glyf table last in the file, the file ending inside glyph 3: the
  // glyphs before it convert, glyph 3 is the read error.
  FontBuilder b = WithLongGlyf(SampleFont(SquareGlyphs(5)));
  const Bytes glyf = TableBytes(b, "glyf");
  const Bytes head = TableBytes(b, "head");
  const auto format = static_cast<std::int16_t>(head[50] << 8 | head[51]);
  const std::vector<TGlyphLocation> locations =
      BuildGlyphLocations(TableBytes(b, "loca"), format, 5, static_cast<std::uint32_t>(glyf.size()));
  ASSERT_GT(locations[3].length, 2);
  b.Remove("glyf");
  b.Add("glyf", glyf);
  Bytes file = b.Build();
  const std::size_t glyfStart = file.size() - glyf.size();
  file.resize(glyfStart + locations[3].offset + 2);

  auto font = OpenFontFile(file);
  ASSERT_EQ(ErrorCode, kErrNone);
  EXPECT_FALSE(font->ConvertFont());
  EXPECT_EQ(ErrorCode, kErrReadFile);
  EXPECT_EQ(status.texts[StatusField::CountGlyphs], "2");
  EXPECT_TRUE(font->GlyphStore.Find(2)->HasPayload());
  for (std::int16_t g : {3, 4}) {
    const TBlockNode* node = font->GlyphStore.Find(g);
    EXPECT_TRUE(node == nullptr || !node->HasPayload()) << g;
  }
}

}  // namespace
}  // namespace vez::test
