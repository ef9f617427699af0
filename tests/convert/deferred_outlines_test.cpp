// Outlines built on demand: a font larger than the code space leaves most
// glyphs out, and the conversion builds their nodes only when a composite
// copies them. Whatever waits, the written file, the counters and every
// glyph's payload (once built) must be those of the conversion that builds
// every outline at once, and a glyph's error must stop the import at that
// glyph as before.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "convert/native_writer.h"
#include "convert/subset_selection.h"
#include "tests/convert/convert_font_fixture.h"

namespace vez::test {
namespace {

// The conversion as it was: no outline waits.
class EagerFile : public TTrueTypeFile {
  bool MayDeferOutline(const TBlockNode&) const override { return false; }
};

// Every outline that may wait does, written glyphs too: what the writer
// needs must be built by the end of the conversion all the same.
class WaitingFile : public TTrueTypeFile {
  bool MayDeferOutline(const TBlockNode&) const override { return true; }
};

constexpr std::uint16_t kGlyphs = 720;
constexpr std::uint16_t kFirstCjk = 101;    // glyphs 101 .. 690 map to U+4E65 ..: left out
constexpr std::uint16_t kFirstUnmapped = 691;
constexpr std::uint16_t kFirstComposite = 700;

// A closed curve with runs of one, two and several off-curve points, so
// that every kind of run conversion (and some refits) takes place.
Contour Curvy(std::int16_t d) {
  auto p = [](int x, int y, bool on) {
    return GlyphPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), on};
  };
  return {p(d, 0, true),          p(300, d, false),        p(400, 300, true),  p(420 + d, 400, false),
          p(380, 520, false),     p(300, 600 + d, true),   p(200, 700, false), p(100, 650, false),
          p(0 + d, 720, false),   p(-80, 600, false),      p(-100, 400, true), p(-60, 200 + d, false)};
}

Bytes Composite(std::vector<ComponentSpec> components) { return CompositeGlyph(components, 0, 0, 500, 700); }

struct TestFont {
  SampleFontSpec recipe;
  std::vector<Bytes> glyphs;  // glyf data by glyph index
};

// Latin glyphs 1 to 100, CJK glyphs that a Latin subset leaves out, a few
// unmapped ones, and composites of every kind that copy left-out glyphs.
TestFont MixedFont() {
  TestFont font;
  font.recipe.glyphs.resize(kGlyphs);
  font.glyphs.resize(kGlyphs);
  for (std::uint16_t g = 0; g < kFirstComposite; ++g) {
    font.glyphs[g] = SimpleGlyph({Curvy(static_cast<std::int16_t>(g % 37)), Square(10, 10, 50)});
    if (g >= 1 && g < kFirstCjk) font.recipe.glyphs[g].unicodes = {static_cast<std::uint16_t>(0x0040 + g)};
    if (g >= kFirstCjk && g < kFirstUnmapped) font.recipe.glyphs[g].unicodes = {static_cast<std::uint16_t>(0x4E00 + g)};
  }
  font.glyphs[150] = {};  // an empty glyph among the left-out ones
  auto latin = [&](std::uint16_t g, std::uint16_t u, Bytes data) {
    font.glyphs[g] = std::move(data);
    font.recipe.glyphs[g].unicodes = {u};
  };
  // Copies a left-out glyph and a written one.
  latin(700, 0x00C0, Composite({{.glyphIndex = 200, .arg1 = 10}, {.glyphIndex = 5, .arg2 = -20}}));
  // Copies an unmapped composite (decomposed, without code) of left-out glyphs.
  latin(701, 0x00C1, Composite({{.glyphIndex = 702, .arg1 = 7}}));
  font.glyphs[702] = Composite({{.glyphIndex = 300}, {.glyphIndex = 301, .arg1 = 50}, {.glyphIndex = 703}});
  font.glyphs[703] = Composite({{.glyphIndex = 302, .arg2 = 9}});
  // A scaled left-out glyph.
  latin(704, 0x00C2, Composite({{.glyphIndex = 400, .scale = 0.5}}));
  // References to written glyphs, then a composite that copies that list.
  latin(705, 0x00C3, Composite({{.glyphIndex = 6}, {.glyphIndex = 7, .arg1 = 100}}));
  latin(706, 0x00C4, Composite({{.glyphIndex = 705, .arg1 = 3}, {.glyphIndex = 410}}));
  // A left-out composite of left-out glyphs, and one of a glyph on both sides.
  font.glyphs[707] = Composite({{.glyphIndex = 500}, {.glyphIndex = 501, .xyScale = std::pair{0.5, 2.0}}});
  font.recipe.glyphs[707].unicodes = {0x4F00};
  font.glyphs[708] = Composite({{.glyphIndex = 8}, {.glyphIndex = 600}});
  font.recipe.glyphs[708].unicodes = {0x4F01};
  // Unmapped composites: one of written glyphs, one of nothing that exists.
  font.glyphs[709] = Composite({{.glyphIndex = 9}, {.glyphIndex = 10}});
  font.glyphs[710] = Composite({{.glyphIndex = 9999}});
  for (std::uint16_t g = 711; g < kGlyphs; ++g) font.glyphs[g] = SimpleGlyph({Square(static_cast<std::int16_t>(g), 0, 80)});
  // A left-out composite that places a left-out glyph by point numbers,
  // copied by a written one.
  font.glyphs[711] = Composite({{.glyphIndex = 310}, {.glyphIndex = 311, .arg1 = 3, .arg2 = 1, .argsAreXY = false}});
  font.recipe.glyphs[711].unicodes = {0x4F02};
  latin(712, 0x00C5, Composite({{.glyphIndex = 711, .arg1 = 4}}));
  // Left-out composites on a cycle, with glyphs outside it, copied by a
  // written one.
  font.glyphs[713] = Composite({{.glyphIndex = 714}, {.glyphIndex = 320}});
  font.glyphs[714] = Composite({{.glyphIndex = 713}, {.glyphIndex = 321, .arg1 = 5}});
  latin(715, 0x00C6, Composite({{.glyphIndex = 713, .arg2 = 3}}));
  return font;
}

Bytes Build(const TestFont& font) {
  FontBuilder b = SampleFont(font.recipe);
  GlyfLoca glyf = BuildGlyfLoca(font.glyphs, font.recipe.longLoca);
  b.Replace("glyf", glyf.glyf);
  b.Replace("loca", glyf.loca);
  return b.Build();
}

Bytes FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

struct Outcome {
  bool converted = false;
  std::int16_t error = 0;
  std::string lastGlyph;  // the glyph counter's text
  std::vector<std::uint16_t> flags;
  std::vector<Bytes> payloads;  // every glyph's, waiting ones built
  Bytes file;
  TNativeFileCounts counts;
  int waited = 0;        // glyphs still waiting after the conversion
  int waitedWritable = 0;  // of them, glyphs the writer may write
};

class DeferredOutlinesTest : public ConversionTest {
 protected:
  void TearDown() override {
    ClearSubsetPreselection();
    ConversionTest::TearDown();
  }

  template <class FontObject>
  Outcome Run(const Bytes& bytes) {
    SetGlobalError(kErrNone, "");
    status.texts.clear();
    Outcome out;
    auto font = OpenFontFile<FontObject>(bytes);
    out.converted = font->ConvertFont();
    out.error = ErrorCode;
    out.lastGlyph = status.texts[StatusField::CountGlyphs];
    if (!out.converted) return out;
    for (TBlockNode* n = font->GlyphStore.head; n != nullptr; n = n->next) {
      if (!n->PayloadPending()) continue;
      ++out.waited;
      if ((n->flags & nfExcluded) == 0 && n->key != 0 && font->CodeOfGlyph(n->key) != 0) ++out.waitedWritable;
    }
    const TempFile file(Bytes{});
    EXPECT_TRUE(WriteNativeFile(*font.font, file.path().c_str(), &out.counts));
    out.file = FileBytes(file.path());
    for (TBlockNode* n = font->GlyphStore.head; n != nullptr; n = n->next) {
      font->BuildPendingPayload(n);
      out.flags.push_back(n->flags);
      out.payloads.push_back(n->HasPayload() ? Bytes(n->data.get(), n->data.get() + n->size) : Bytes{});
    }
    return out;
  }
};

TEST_F(DeferredOutlinesTest, WaitingOutlinesChangeNothingThatIsWritten) {
  struct Case {
    const char* name;
    std::vector<std::string> blocks;
    bool paste, skipEmpty;
  };
  const Case cases[] = {
      {"Latin", {"ASCII,Latin1"}, false, true},
      {"Latin, pasted", {"ASCII,Latin1"}, true, true},
      {"Latin, empty kept", {"ASCII,Latin1"}, false, false},
      {"Latin and unmapped", {"ASCII,Latin1", "Unmapped"}, false, true},
      {"Latin and unmapped, pasted", {"ASCII,Latin1", "Unmapped"}, true, false},
  };
  const Bytes bytes = Build(MixedFont());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSubsetPreselection(c.blocks);
    ImportOptions.PasteComposites = c.paste;
    ImportOptions.SkipEmpty = c.skipEmpty;
    const Outcome eager = Run<EagerFile>(bytes);
    const Outcome deferred = Run<TTrueTypeFile>(bytes);
    const Outcome waiting = Run<WaitingFile>(bytes);
    ASSERT_TRUE(eager.converted) << eager.error;
    EXPECT_EQ(eager.waited, 0);
    EXPECT_GT(deferred.waited, 500);  // the left-out glyphs were never built
    for (const Outcome* o : {&deferred, &waiting}) {
      ASSERT_TRUE(o->converted) << o->error;
      EXPECT_EQ(o->waitedWritable, 0);
      EXPECT_EQ(o->file, eager.file);
      EXPECT_EQ(o->counts.glyphEntries, eager.counts.glyphEntries);
      EXPECT_EQ(o->counts.glyphsSkipped, eager.counts.glyphsSkipped);
      EXPECT_EQ(o->counts.composites, eager.counts.composites);
      EXPECT_EQ(o->flags, eager.flags);
      EXPECT_EQ(o->payloads, eager.payloads);
    }
  }
}

// A zigzag whose runs no single cubic follows: every off-curve point
// becomes its own curve, 15 bytes each, more than a payload may hold.
Bytes OverlongGlyph() {
  Contour zigzag;
  for (int run = 0; run < 480; ++run) {
    zigzag.push_back({static_cast<std::int16_t>(run * 40), 0, true});
    for (int k = 0; k < 9; ++k)
      zigzag.push_back({static_cast<std::int16_t>(run * 40 + 4 * k), static_cast<std::int16_t>(k % 2 == 0 ? 3000 : -3000), false});
  }
  return SimpleGlyph({zigzag});
}

TEST_F(DeferredOutlinesTest, ALeftOutGlyphStillStopsTheImportWithItsError) {
  struct Case {
    const char* name;
    Bytes glyph;
    std::int16_t error;
  };
  Bytes badFlags = SimpleGlyph({Square(0, 0, 100)});
  badFlags[10 + 2 + 2] = 0x09;  // the first flag repeats ...
  badFlags[10 + 2 + 2 + 1] = 200;  // ... past the four points
  Bytes cut = SimpleGlyph({Curvy(3)});
  cut.resize(cut.size() - 6);
  const Case cases[] = {
      {"flag run past the points", badFlags, kErrGlyfFlags},
      {"cut short", cut, kErrGlyfData},
      {"payload too big", OverlongGlyph(), kErrGlyphTooBig},
  };
  SetSubsetPreselection({"ASCII,Latin1"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestFont font = MixedFont();
    font.glyphs[333] = c.glyph;  // a CJK glyph: left out
    const Bytes bytes = Build(font);
    const Outcome eager = Run<EagerFile>(bytes);
    const Outcome deferred = Run<TTrueTypeFile>(bytes);
    EXPECT_FALSE(eager.converted);
    EXPECT_EQ(eager.error, c.error);
    EXPECT_EQ(eager.lastGlyph, "333");
    EXPECT_FALSE(deferred.converted);
    EXPECT_EQ(deferred.error, c.error);
    EXPECT_EQ(deferred.lastGlyph, "333");
  }
}

}  // namespace
}  // namespace vez::test
