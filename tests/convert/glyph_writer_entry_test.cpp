// Glyph entries: one per code a glyph occupies, their names, metrics,
// outlines and component references, and the counters.
#include "nativefile/native_records.h"
#include "outline/component_ref.h"
#include "hostlib/encodings.h"
#include "tests/convert/writer_fixture.h"

namespace vez::test {
namespace {

using Tags16 = std::vector<std::uint16_t>;

std::vector<std::uint8_t> Payload(const TBlockNode& node) {
  return {node.data.get(), node.data.get() + node.size};
}

std::vector<std::uint8_t> References(const std::vector<TComponentRef>& refs) {
  std::vector<std::uint8_t> bytes(refs.size() * kComponentRefSize);
  for (std::size_t i = 0; i < refs.size(); ++i) EncodeComponentRef(refs[i], bytes.data() + i * kComponentRefSize);
  return bytes;
}

const WrittenGlyph* EntryAt(const std::vector<WrittenGlyph>& glyphs, std::uint16_t code) {
  for (const WrittenGlyph& g : glyphs)
    if (g.code == code) return &g;
  return nullptr;
}

class GlyphWriterEntries : public WriterTest {};

TEST_F(GlyphWriterEntries, GlyphWithTwoCodesIsTwoEntriesWithTheSameOutline) {
  Convert(UnmappedGlyphs(3));
  SetName(1, "A");
  SetCode(65, 0x0041, 1);
  SetCode(97, 0x0061, 1);
  ASSERT_TRUE(Write());
  const std::vector<WrittenGlyph> glyphs = Glyphs();
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_EQ(glyphs[0].code, 65);
  EXPECT_EQ(glyphs[0].unicode, "0041");
  EXPECT_EQ(glyphs[0].name, "A");
  EXPECT_EQ(glyphs[0].tags, (Tags16{1200, 1250, 1232, 1211, 1212, 1216, 1217, 1210, 1201}));
  EXPECT_EQ(glyphs[1].code, 97);
  EXPECT_EQ(glyphs[1].unicode, "0061");
  EXPECT_EQ(glyphs[1].name, std::nullopt);
  ASSERT_TRUE(glyphs[0].outline.has_value());
  EXPECT_EQ(*glyphs[0].outline, Payload(Node(1)));
  EXPECT_EQ(glyphs[1].outline, glyphs[0].outline);
  EXPECT_EQ(counts.glyphEntries, 2);
  EXPECT_EQ(status.Last(StatusField::CountGlyphs), "2");
}

TEST_F(GlyphWriterEntries, NameRecordRules) {
  struct Case {
    const char* what;
    std::optional<std::string> name;         // glyph 1's own name
    std::vector<std::uint16_t> codes;        // glyph 1's codes, ascending
    std::vector<std::optional<std::string>> written;  // 1232 per entry
  };
  const std::string spaceWithZero("space", 6);
  const Case cases[] = {
      {"space at 32 and 160", "space", {32, 160}, {"space", std::nullopt}},
      {"space elsewhere is no name", "space", {202}, {std::nullopt}},
      {"second code 32 of a named glyph", "bullet", {10, 32}, {"bullet", spaceWithZero}},
      {"second code 32 of a nameless glyph", std::nullopt, {10, 32}, {std::nullopt, spaceWithZero}},
      {"an empty name is none", "", {65}, {std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Convert(UnmappedGlyphs(3));
    Node(1).info->name = c.name;
    for (std::uint16_t x : c.codes) SetCode(x, x, 1);
    ASSERT_TRUE(Write());
    const std::vector<WrittenGlyph> glyphs = Glyphs();
    ASSERT_EQ(glyphs.size(), c.written.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) EXPECT_EQ(glyphs[i].name, c.written[i]) << "entry " << i;
  }
}

TEST_F(GlyphWriterEntries, NameGoesOnlyToTheFirstNodeThatCarriesIt) {
  Convert(UnmappedGlyphs(5));
  SetName(1, "A");
  SetName(2, "A");
  SetName(3, "B");  // has no code, but comes first
  SetName(4, "B");
  SetCode(65, 0x41, 1);
  SetCode(66, 0x42, 2);
  SetCode(67, 0x43, 4);
  ASSERT_TRUE(Write());
  const std::vector<WrittenGlyph> glyphs = Glyphs();
  ASSERT_EQ(glyphs.size(), 3u);
  EXPECT_EQ(EntryAt(glyphs, 65)->name, "A");
  EXPECT_EQ(EntryAt(glyphs, 66)->name, std::nullopt);
  EXPECT_EQ(EntryAt(glyphs, 67)->name, std::nullopt);
}

TEST_F(GlyphWriterEntries, LaterCodeOfANamelessGlyphTakesTheNameOfItsValue) {
  Convert(UnmappedGlyphs(5));
  ASSERT_TRUE(SETREENC(font->NameByUnicode.data(), font->NameByUnicode.size(), "UGL2PS", 273, 1));
  SetName(1, "AE");
  SetCode(65, 0x0041, 2);
  SetCode(197, 0x00C5, 2);  // Aring
  SetCode(66, 0x0042, 3);
  SetCode(198, 0x00C6, 3);  // AE, the name of glyph 1, which comes before
  SetCode(67, 0x0043, 4);
  SetCode(199, 0x00C7, 4);  // Ccedilla, the name of glyph 5, which comes after
  SetName(5, "Ccedilla");
  ASSERT_TRUE(Write());
  const std::vector<WrittenGlyph> glyphs = Glyphs();
  EXPECT_EQ(EntryAt(glyphs, 65)->name, std::nullopt);
  EXPECT_EQ(EntryAt(glyphs, 197)->name, "Aring");
  EXPECT_EQ(EntryAt(glyphs, 198)->name, std::nullopt);
  EXPECT_EQ(EntryAt(glyphs, 199)->name, "Ccedilla");
}

TEST_F(GlyphWriterEntries, UnicodeRecordOnlyForARealValue) {
  Convert(UnmappedGlyphs(4));
  SetCode(256, 0xFFFF, 1);  // an unmapped glyph
  SetCode(257, 0, 2);       // a Macintosh code: no value recorded
  SetCode(258, 0x0416, 3);
  ASSERT_TRUE(Write());
  const std::vector<WrittenGlyph> glyphs = Glyphs();
  EXPECT_EQ(EntryAt(glyphs, 256)->unicode, std::nullopt);
  EXPECT_EQ(EntryAt(glyphs, 257)->unicode, std::nullopt);
  EXPECT_EQ(EntryAt(glyphs, 258)->unicode, "0416");
}

TEST_F(GlyphWriterEntries, MetricsFromHmtx) {
  // Glyph g is a square at x = 10 g; glyph 2 is empty. Two long metrics,
  // then side bearings for glyphs 2 and 3.
  FontBuilder builder = SampleFont(UnmappedGlyphs(4, {2}));
  builder.Replace("hhea", HheaTable({.numberOfHMetrics = 2}));
  builder.Replace("hmtx", HmtxTable({{500, 0}, {601, 14}}, {60, 36}));
  Convert(builder);
  for (std::uint16_t g = 1; g < 4; ++g) SetCode(static_cast<std::uint16_t>(64 + g), 0x40 + g, g);
  SetCode(70, 0x46, 40);  // a glyph the font does not have, with a node of its own
  Node(40);
  ASSERT_TRUE(Write());
  const std::vector<WrittenGlyph> glyphs = Glyphs();
  struct Expect {
    std::uint16_t code;
    std::int16_t shift, advance;
  };
  const Expect expected[] = {
      {65, 2, 300},  // (14 - 10) / 2; 601 / 2 = 300.5 goes to the even 300
      {66, 30, 300},  // empty: the shift is the scaled side bearing
      {67, 3, 300},  // beyond numberOfHMetrics: the last advance, its own lsb (36 - 30) / 2
      {70, 0, 300},  // no entry of its own: the last advance, the outline left where it is
  };
  for (const Expect& e : expected) {
    const WrittenGlyph* g = EntryAt(glyphs, e.code);
    ASSERT_NE(g, nullptr) << e.code;
    EXPECT_EQ(g->shift, e.shift) << e.code;
    EXPECT_EQ(g->advance, e.advance) << e.code;
  }
  EXPECT_EQ(EntryAt(glyphs, 66)->outline, std::nullopt);
}

TEST_F(GlyphWriterEntries, SideBearingsCutShortAreNotReadPastTheTable) {
  FontBuilder builder = SampleFont(UnmappedGlyphs(4));
  builder.Replace("hhea", HheaTable({.numberOfHMetrics = 2}));
  builder.Replace("hmtx", HmtxTable({{500, 0}, {600, 14}}, {24}));  // none for glyph 3
  Convert(builder);
  SetCode(66, 0x42, 2);
  SetCode(67, 0x43, 3);
  ASSERT_TRUE(Write());
  const std::vector<WrittenGlyph> glyphs = Glyphs();
  EXPECT_EQ(EntryAt(glyphs, 66)->shift, 2);
  EXPECT_EQ(EntryAt(glyphs, 67)->shift, 0);
  EXPECT_EQ(EntryAt(glyphs, 67)->advance, 300);
}

TEST_F(GlyphWriterEntries, WithoutHmtxTheBoxGivesTheMetrics) {
  FontBuilder builder = SampleFont(UnmappedGlyphs(3, {2}));
  builder.Remove("hmtx");
  Convert(builder);
  SetCode(65, 0x41, 1);  // x from 10 to 110
  SetCode(32, 0x20, 2);  // empty
  ASSERT_TRUE(Write());
  const std::vector<WrittenGlyph> glyphs = Glyphs();
  EXPECT_EQ(EntryAt(glyphs, 65)->shift, 0);
  EXPECT_EQ(EntryAt(glyphs, 65)->advance, 60);  // side bearings of 10 on both sides, halved
  EXPECT_EQ(EntryAt(glyphs, 32)->shift, 0);
  EXPECT_EQ(EntryAt(glyphs, 32)->advance, 0);
}

TEST_F(GlyphWriterEntries, PlaceholderOfADecomposedCompositeIsNoOutline) {
  FontBuilder builder = SampleFont(UnmappedGlyphs(3));
  builder.Replace("hmtx", HmtxTable({{500, 0}, {500, 10}, {500, 40}}));
  Convert(builder);
  SetPayload(2, {0x00});  // nothing could be assembled; flags as after decomposition
  Node(2).flags = 0;
  SetCode(65, 0x41, 2);
  ASSERT_TRUE(Write());
  const std::vector<WrittenGlyph> glyphs = Glyphs();
  ASSERT_EQ(glyphs.size(), 1u);
  EXPECT_EQ(glyphs[0].outline, std::nullopt);
  EXPECT_EQ(glyphs[0].shift, 20);  // as an empty glyph: the scaled lsb
  EXPECT_EQ(glyphs[0].tags, (Tags16{1200, 1250, 1211, 1212, 1216, 1217, 1210}));
}

TEST_F(GlyphWriterEntries, CompositeByReferenceNamesItsComponentsByCode) {
  Convert(UnmappedGlyphs(6));
  SetCode(65, 0x41, 1);
  SetCode(66, 0x42, 5);
  SetCode(67, 0x43, 4);
  Node(4).flags |= nfExcluded;
  // Glyph 5 refers to glyphs 1, 3 and 4; glyph 3 has no code, glyph 4 holds
  // one but is left out, so it has no entry to refer to.
  const std::vector<std::uint8_t> refs =
      References({{.dx = 10, .dy = -5, .glyph = 1}, {.dx = 3, .glyph = 3}, {.glyph = 4}});
  SetPayload(5, refs);
  Node(5).flags = nfComposite | (3 << kRefCountShift);
  ASSERT_TRUE(Write());
  const std::vector<WrittenGlyph> glyphs = Glyphs();
  const WrittenGlyph* composite = EntryAt(glyphs, 66);
  ASSERT_NE(composite, nullptr);
  ASSERT_TRUE(composite->outline.has_value());
  EXPECT_TRUE(composite->outline->empty());
  ASSERT_TRUE(composite->components.has_value());
  std::vector<std::uint8_t> expected(refs.begin(), refs.begin() + kComponentRefSize);
  expected[24] = 65;  // glyph 1's code in place of its index
  expected[25] = 0;
  EXPECT_EQ(*composite->components, expected);
  EXPECT_EQ(composite->tags.back(), kTagComponents);
}

TEST_F(GlyphWriterEntries, CompositeThatKeptItsPlaceholderHasNoReferences) {
  Convert(UnmappedGlyphs(3));
  SetPayload(2, {0x00});
  Node(2).flags = nfComposite;  // reference count 0: a cycle, or a component without a node
  SetCode(65, 0x41, 2);
  ASSERT_TRUE(Write());
  const std::vector<WrittenGlyph> glyphs = Glyphs();
  const WrittenGlyph* composite = EntryAt(glyphs, 65);
  ASSERT_NE(composite, nullptr);
  ASSERT_TRUE(composite->outline.has_value());
  EXPECT_TRUE(composite->outline->empty());
  EXPECT_EQ(composite->components, std::nullopt);
}

TEST_F(GlyphWriterEntries, OutlinesFirstThenCompositesInStoreOrder) {
  Convert(UnmappedGlyphs(5));
  SetPayload(1, References({{.glyph = 2}}));
  Node(1).flags = nfComposite | (1 << kRefCountShift);
  SetCode(300, 0x41, 1);
  SetCode(301, 0x42, 2);
  SetCode(302, 0x43, 3);
  SetCode(0, 0, 0);      // glyph 0 never has an entry
  SetCode(303, 0x44, 0);
  ASSERT_TRUE(Write());
  std::vector<std::uint16_t> codes;
  for (const WrittenGlyph& g : Glyphs()) codes.push_back(g.code);
  EXPECT_EQ(codes, (std::vector<std::uint16_t>{301, 302, 300}));
}

TEST_F(GlyphWriterEntries, GlyphRecordedAtCodeZeroHasNoEntry) {
  Convert(UnmappedGlyphs(3));
  SetCode(0, 0, 1);  // code 0 is "no code": the glyph's first code ends its list
  SetCode(65, 0x41, 1);
  SetCode(66, 0x42, 2);
  ASSERT_TRUE(Write());
  const std::vector<WrittenGlyph> glyphs = Glyphs();
  ASSERT_EQ(glyphs.size(), 1u);
  EXPECT_EQ(glyphs[0].code, 66);
}

TEST_F(GlyphWriterEntries, ExcludedGlyphsAreCountedAsSkipped) {
  Convert(UnmappedGlyphs(5));
  SetCode(65, 0x41, 1);
  SetCode(66, 0x42, 2);
  SetCode(67, 0x43, 3);
  Node(2).flags |= nfExcluded;
  Node(4).flags |= nfExcluded;
  font->SubsetTable = std::make_unique<TSubsetTable>();
  ASSERT_TRUE(Write());
  const std::vector<WrittenGlyph> glyphs = Glyphs();
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_EQ(font->GlyphsSkipped, 2);
  EXPECT_EQ(counts.glyphsSkipped, 2);
  EXPECT_EQ(status.Last(StatusField::LabelComposites), "Skipped");
  EXPECT_EQ(status.texts[StatusField::CountComposites], (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(status.Last(StatusField::CountGlyphs), "2");
  EXPECT_EQ(status.texts[StatusField::CountGlyphs].front(), "0");
}

TEST_F(GlyphWriterEntries, WithoutSubsetTheMiddleCounterKeepsItsLabel) {
  Convert(UnmappedGlyphs(3));
  SetCode(65, 0x41, 1);
  Node(2).flags |= nfExcluded;
  ASSERT_TRUE(Write());
  EXPECT_EQ(font->GlyphsSkipped, 1);
  EXPECT_EQ(status.texts.count(StatusField::LabelComposites), 0u);
}

}  // namespace
}  // namespace vez::test
