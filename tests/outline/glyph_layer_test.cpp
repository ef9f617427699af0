// The glyph operations on small fixture fonts: pass 1 (simple glyphs parsed
// and converted, composites registered) and pass 2 (composites decomposed
// or stored as references), with their errors.
#include "outline/glyph_layer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "outline/component_ref.h"
#include "tests/outline/outline_text.h"
#include "tests/support/glyph_passes.h"
#include "tests/support/sample_font.h"
#include "tests/support/temp_file.h"
#include "truetype/error_state.h"

namespace vez {
namespace {

using test::BeWriter;
using test::Bytes;
using test::Contour;
using test::OutlineText;

constexpr bool off = false;

// Raw component records, for what the table helpers do not write (byte
// arguments, 2x2 matrices, damaged records).
struct RawComponent {
  std::uint16_t flags;
  std::uint16_t glyph;
  std::vector<std::uint8_t> args;        // 2 or 4 bytes as the flags say
  std::vector<std::int16_t> transform{};  // F2Dot14 words
};

Bytes RawComposite(const std::vector<RawComponent>& components) {
  BeWriter w;
  w.S16(-1).S16(0).S16(0).S16(100).S16(100);
  for (std::size_t i = 0; i < components.size(); ++i) {
    const RawComponent& c = components[i];
    std::uint16_t more = i + 1 < components.size() ? kMoreComponents : 0;
    w.U16(static_cast<std::uint16_t>(c.flags | more)).U16(c.glyph);
    for (std::uint8_t b : c.args) w.U8(b);
    for (std::int16_t t : c.transform) w.S16(t);
  }
  return w.Take();
}

test::ComponentSpec At(std::uint16_t glyph, std::int16_t dx, std::int16_t dy) {
  test::ComponentSpec c;
  c.glyphIndex = glyph;
  c.arg1 = dx;
  c.arg2 = dy;
  return c;
}

Bytes Composite(const std::vector<test::ComponentSpec>& components) {
  return test::CompositeGlyph(components, 0, 0, 100, 100);
}

const Contour kTriangle = {{0, 0}, {100, 0}, {0, 100}};
const Contour kDot = {{10, 10}, {20, 10}, {20, 20}};

class GlyphLayerTest : public ::testing::Test {
 protected:
  void SetUp() override { SetGlobalError(0, ""); }
  void TearDown() override { SetGlobalError(0, ""); }

  // A font of the given glyphs; the glyf table is kept in memory.
  test::GlyphPassFile& Open(const std::vector<Bytes>& glyphs, std::uint16_t unitsPerEm = 1000) {
    test::GlyfLoca gl = test::BuildGlyfLoca(glyphs, true);
    Bytes font = test::RequiredTables({.numGlyphs = static_cast<std::uint16_t>(glyphs.size())},
                                      {.unitsPerEm = unitsPerEm, .indexToLocFormat = 1})
                     .Add("loca", gl.loca)
                     .Add("glyf", gl.glyf)
                     .Build();
    file_ = std::make_unique<test::TempFile>(font);
    font_ = std::make_unique<test::GlyphPassFile>();
    EXPECT_TRUE(font_->OpenForGlyphs(file_->path()));
    return *font_;
  }

  bool Convert(bool paste = false) {
    font_->PasteComposites = paste;
    return font_->RunPass1() && font_->RunPass2();
  }

  TBlockNode* Node(std::int16_t g) { return font_->GlyphStore.Find(g); }
  std::string Text(std::int16_t g) { return OutlineText(Node(g)); }

  std::vector<TComponentRef> Refs(std::int16_t g) {
    std::vector<TComponentRef> refs;
    TBlockNode* n = Node(g);
    for (std::size_t i = 0; i + kComponentRefSize <= n->size; i += kComponentRefSize) {
      refs.push_back(DecodeComponentRef(n->data.get() + i));
    }
    return refs;
  }

  std::unique_ptr<test::TempFile> file_;
  std::unique_ptr<test::GlyphPassFile> font_;
};

TEST_F(GlyphLayerTest, SimpleGlyphBecomesItsOutline) {
  auto& font = Open({test::SimpleGlyph({kTriangle}), test::SimpleGlyph({kTriangle, kDot})});
  ASSERT_TRUE(Convert());
  TBlockNode* tri = Node(0);
  ASSERT_NE(tri, nullptr);
  EXPECT_EQ(tri->size, 15);
  EXPECT_EQ(Text(0), "M0,0 L100,0 L0,100");
  EXPECT_EQ(tri->flags, 0);
  EXPECT_EQ(tri->info->xMax, 100);
  EXPECT_EQ(tri->info->yMax, 100);
  EXPECT_EQ(Text(1), "M0,0 L100,0 L0,100 M10,10 L20,10 L20,20");
  EXPECT_EQ(font.ScaleCoord(3), 3);
}

TEST_F(GlyphLayerTest, CoordinatesAreScaledToHostUnits) {
  Open({test::SimpleGlyph({{{3, 5}, {-3, 7}, {1001, 0}}})}, 2048);
  ASSERT_TRUE(Convert());
  EXPECT_EQ(Text(0), "M2,2 L-2,4 L500,0");  // 1001 / 2 = 500.5 -> 500
}

// A run whose single cubic strays about 1.6 font units from its arcs: within
// 3 font units, but beyond 3 host units where a font unit is four host
// units (256 per em), so there it is written as one exact cubic per
// off-curve point.
TEST_F(GlyphLayerTest, RunToleranceIsThreeHostUnitsInCoarseFonts) {
  const Contour run = {{0, 0}, {0, 50, off}, {25, 75, off}, {50, 50, off}, {50, 0}};
  const std::pair<std::uint16_t, int> cases[] = {{256, 3}, {500, 3}, {1000, 1}, {1200, 1}, {2048, 1}};
  for (const auto& [unitsPerEm, curves] : cases) {
    Open({test::SimpleGlyph({run})}, unitsPerEm);
    ASSERT_TRUE(Convert());
    int ends = 0;
    for (std::size_t i = 0; i < Node(0)->size / kNodeSize; ++i)
      ends += ReadNode(Node(0)->data.get() + i * kNodeSize).type == ntCurveTo ? 1 : 0;
    EXPECT_EQ(ends, curves) << unitsPerEm << " units per em: " << Text(0);
  }
}

TEST_F(GlyphLayerTest, GlyphBytesAreUnchangedAndSharedDataGivesTheSamePayload) {
  Bytes glyph = test::SimpleGlyph({{{0, 0}, {50, 80, off}, {100, 0}}});
  auto& font = Open({glyph});
  // Glyph 1 shares glyph 0's bytes.
  font.NumGlyphs = 2;
  font.GlyphLocations.insert(font.GlyphLocations.begin() + 1, font.GlyphLocations[0]);
  int glyf = font.TablePresent(kTagGlyf);
  ASSERT_NE(glyf, 0);
  Bytes before(font.TableData(glyf).begin(), font.TableData(glyf).end());
  ASSERT_TRUE(Convert());
  EXPECT_EQ(Bytes(font.TableData(glyf).begin(), font.TableData(glyf).end()), before);
  EXPECT_EQ(Text(0), "M0,0 C33,53 67,53 100,0");
  EXPECT_EQ(Text(1), Text(0));
}

TEST_F(GlyphLayerTest, EmptyAndOutOfTableGlyphsHaveNoPayload) {
  Open({test::SimpleGlyph({kTriangle}), Bytes{}});
  ASSERT_TRUE(Convert());
  ASSERT_NE(Node(1), nullptr);
  EXPECT_EQ(Node(1)->data, nullptr);
  // A location past the glyf table: true, and no node is touched.
  auto& font = Open({test::SimpleGlyph({kTriangle})});
  const std::uint8_t* glyf = font.TableData(font.TablePresent(kTagGlyf)).data();
  font.GlyphLocations[0].offset = 4;
  EXPECT_TRUE(font.ParseGlyph(0, glyf));
  EXPECT_EQ(Node(0), nullptr);
  EXPECT_TRUE(font.ParseGlyph(9, glyf));  // beyond the locations
  EXPECT_EQ(Node(9), nullptr);
}

TEST_F(GlyphLayerTest, GlyphOfNoContoursIsEmpty) {
  // The header alone, and the header followed by bytes that would be a
  // component record.
  Bytes bare = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Bytes withTail = bare;
  withTail.insert(withTail.end(), {0x00, 0x21, 0x00, 0x00});
  Open({test::SimpleGlyph({kTriangle}), bare, withTail, Composite({At(1, 0, 0), At(0, 5, 5), At(2, 0, 0)})});
  ASSERT_TRUE(Convert(true));
  for (std::int16_t g : {1, 2}) {
    ASSERT_NE(Node(g), nullptr);
    EXPECT_EQ(Node(g)->data, nullptr);
    EXPECT_EQ(Node(g)->flags, 0);
  }
  EXPECT_EQ(Text(3), "M5,5 L105,5 L5,105");
}

struct BadGlyphCase {
  const char* name;
  Bytes glyph;
  std::int16_t error;
};

class BadGlyphTest : public GlyphLayerTest, public ::testing::WithParamInterface<BadGlyphCase> {};

TEST_P(BadGlyphTest, FailsWithItsCode) {
  Open({GetParam().glyph});
  EXPECT_FALSE(font_->RunPass1());
  EXPECT_EQ(vez::ErrorCode, GetParam().error);
  EXPECT_EQ(font_->ErrorCode, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, BadGlyphTest,
    ::testing::Values(
        BadGlyphCase{"ShorterThanItsHeader", Bytes{0, 1, 0, 0, 0, 0, 0, 0}, kErrGlyfData},
        BadGlyphCase{"TooManyContours", Bytes{0x03, 0xE9, 0, 0, 0, 0, 0, 0, 0, 0}, kErrGlyphTooBig},
        BadGlyphCase{"TooManyPoints", Bytes{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0x13, 0x88, 0, 0}, kErrGlyphTooBig},
        BadGlyphCase{"FlagRunPastThePoints", Bytes{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0x39, 3},
                     kErrGlyfFlags},
        BadGlyphCase{"CutInTheCoordinates", Bytes{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x12},
                     kErrGlyfData},
        BadGlyphCase{"CompositeCutInARecord", Bytes{0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x21, 0, 0},
                     kErrCompositeData},
        BadGlyphCase{"CompositeCutInItsScale",
                     RawComposite({{kHaveScale | kArgsAreWords, 0, {0, 0, 0, 0}, {}}}), kErrCompositeData}),
    [](const auto& info) { return info.param.name; });

TEST_F(GlyphLayerTest, PassOneRegistersCompositesWithAPlaceholder) {
  test::ComponentSpec scaled = At(0, 0, 0);
  scaled.scale = 0.5;
  Open({test::SimpleGlyph({kTriangle}), Composite({At(0, 10, 0)}), Composite({scaled})});
  ASSERT_TRUE(font_->RunPass1());
  EXPECT_EQ(Node(1)->flags, nfComposite);
  EXPECT_EQ(Node(1)->size, 1);
  EXPECT_EQ(Node(2)->flags, nfComposite | nfTransformed);
  EXPECT_EQ(font_->CompScaleX, 0.5f);
  EXPECT_EQ(font_->ComponentGraph.count, 3u);
}

TEST_F(GlyphLayerTest, UntransformedCompositeBecomesTwoReferences) {
  Open({test::SimpleGlyph({kTriangle}), test::SimpleGlyph({kDot}), Composite({At(0, 0, 0), At(1, 301, -50)})},
       2048);
  ASSERT_TRUE(Convert());
  TBlockNode* c = Node(2);
  EXPECT_EQ(c->size, 52);
  EXPECT_EQ(c->flags, nfComposite | (2 << 8));
  auto refs = Refs(2);
  ASSERT_EQ(refs.size(), 2u);
  EXPECT_EQ(refs[1].m1, 1.0f);
  EXPECT_EQ(refs[1].m2, 0.0f);
  EXPECT_EQ(refs[1].m3, 1.0f);
  EXPECT_EQ(refs[1].m4, 0.0f);
  EXPECT_EQ(refs[1].dx, 150.0f);  // 301 / 2 = 150.5 -> 150
  EXPECT_EQ(refs[1].dy, -25.0f);
  EXPECT_EQ(refs[1].glyph, 1);
  EXPECT_EQ(font_->CompositesDone, 1);
}

TEST_F(GlyphLayerTest, PasteCompositesDecomposes) {
  Open({test::SimpleGlyph({kTriangle}), test::SimpleGlyph({kDot}), Composite({At(0, 0, 0), At(1, 300, -50)})});
  ASSERT_TRUE(Convert(true));
  EXPECT_EQ(Text(2), "M0,0 L100,0 L0,100 M310,-40 L320,-40 L320,-30");
  EXPECT_EQ(Node(2)->flags, 0);
}

TEST_F(GlyphLayerTest, ScaledComponentIsDecomposedAnyway) {
  test::ComponentSpec half = At(0, 3, 0);
  half.scale = 0.5;  // F2Dot14 0x2000
  Open({test::SimpleGlyph({{{0, 0}, {100, 0}, {3, 5}}}), Composite({half})}, 2048);
  ASSERT_TRUE(Convert());
  // Host-unit points halved; the offset 3 / 2 = 1.5 is added before rounding.
  EXPECT_EQ(Text(0), "M0,0 L50,0 L2,2");
  EXPECT_EQ(Text(1), "M2,0 L26,0 L2,1");
  EXPECT_EQ(Node(1)->flags, 0);
}

TEST_F(GlyphLayerTest, TwoByTwoMatrixAndByteArguments) {
  // xscale 0, scale01 1, scale10 -1, yscale 0, with byte arguments -1 and -128.
  Open({test::SimpleGlyph({kTriangle}),
        RawComposite({{kHaveTwoByTwo | kArgsAreXYValues, 0, {0xFF, 0x80}, {0, 0x4000, -0x4000, 0}}}),
        RawComposite({{kArgsAreXYValues, 0, {0xFF, 0x80}, {}}})});
  ASSERT_TRUE(Convert(true));
  // (x, y) -> (-y - 1, x - 128).
  EXPECT_EQ(Text(1), "M-1,-128 L-1,-28 L-101,-128");
  EXPECT_EQ(Text(2), "M-1,-128 L99,-128 L-1,-28");
}

TEST_F(GlyphLayerTest, ComponentsThatCannotBeReferencedForceDecomposition) {
  auto& font = Open({test::SimpleGlyph({kTriangle}), test::SimpleGlyph({kDot}),
                     Composite({At(0, 0, 0)}),               // 2: references glyph 0
                     Composite({At(2, 5, 5)}),               // 3: its component is a composite
                     Composite({At(1, 0, 0)}),               // 4: its component has no code
                     Composite({At(0, 1, 1), At(1, 0, 0)}),  // 5: one of two has no code
                     Composite({At(7, 0, 0)}),               // 6: its component is excluded
                     test::SimpleGlyph({kDot})});
  font.Uncoded = {1};
  ASSERT_TRUE(font.RunPass1());
  Node(7)->flags |= nfExcluded;  // as a subset selection leaves it
  ASSERT_TRUE(font.RunPass2());
  EXPECT_EQ(Node(2)->flags, nfComposite | (1 << 8));
  EXPECT_EQ(Text(3), "M5,5 L105,5 L5,105");
  EXPECT_EQ(Node(3)->flags, 0);
  EXPECT_EQ(Text(4), "M10,10 L20,10 L20,20");  // an unencoded caron stays visible
  EXPECT_EQ(Node(4)->flags, 0);
  EXPECT_EQ(Text(5), "M1,1 L101,1 L1,101 M10,10 L20,10 L20,20");
  EXPECT_EQ(Text(6), "M10,10 L20,10 L20,20");
  EXPECT_EQ(Node(6)->flags, 0);
}

TEST_F(GlyphLayerTest, ComponentWithoutANodeLeavesTheOthers) {
  // Glyph 40 has no node: the composite is decomposed with what exists,
  // whether or not references were asked for.
  for (bool paste : {false, true}) {
    Open({test::SimpleGlyph({kTriangle}), Composite({At(0, 0, 0), At(40, 0, 0)})});
    ASSERT_TRUE(Convert(paste));
    EXPECT_EQ(Text(1), "M0,0 L100,0 L0,100");
    EXPECT_EQ(Node(1)->flags, 0);
  }
}

TEST_F(GlyphLayerTest, NestedCompositesFollowTheOrder) {
  // A (glyph 0) uses B (glyph 1) which uses C (glyph 2).
  Open({Composite({At(1, 100, 0)}), Composite({At(2, 0, 10)}), test::SimpleGlyph({kDot})});
  ASSERT_TRUE(Convert(true));
  EXPECT_EQ(Text(1), "M10,20 L20,20 L20,30");
  EXPECT_EQ(Text(0), "M110,20 L120,20 L120,30");
}

TEST_F(GlyphLayerTest, CyclesAreCutAndTheComponentsOutsideThemKept) {
  // 0 uses 1 and the dot (2), 1 uses 0: a cycle. 3 uses 0; 4 uses itself
  // and the dot.
  for (bool paste : {false, true}) {
    Open({Composite({At(1, 0, 0), At(2, 5, 0)}), Composite({At(0, 0, 0)}), test::SimpleGlyph({kDot}),
          Composite({At(0, 0, 100)}), Composite({At(4, 0, 0), At(2, 0, 7)})});
    ASSERT_TRUE(Convert(paste));
    EXPECT_EQ(Text(0), "M15,10 L25,10 L25,20");
    EXPECT_EQ(Node(1)->data, nullptr);  // all it uses lies on its cycle
    EXPECT_EQ(Text(4), "M10,17 L20,17 L20,27");
    for (std::int16_t g : {0, 1, 4}) EXPECT_EQ(Node(g)->flags, 0) << g;
    // 3 comes after the cycle it uses, so 0 has its own outline by then.
    if (paste) {
      EXPECT_EQ(Text(3), "M15,110 L25,110 L25,120");
    } else {
      ASSERT_EQ(Refs(3).size(), 1u);
      EXPECT_EQ(Refs(3)[0].glyph, 0);
      EXPECT_EQ(Refs(3)[0].dy, 100.0f);
    }
    EXPECT_EQ(font_->CompositesDone, 4);
  }
}

TEST_F(GlyphLayerTest, MoreComponentsThanAReferenceListHoldsAreDecomposed) {
  for (int count : {255, 256, 300}) {
    std::vector<test::ComponentSpec> many;
    for (int i = 0; i < count; ++i) many.push_back(At(0, static_cast<std::int16_t>(i), 0));
    Open({test::SimpleGlyph({kTriangle}), Composite(many)});
    ASSERT_TRUE(Convert());
    if (count <= 255) {
      EXPECT_EQ(Node(1)->size, 255 * 26);
      EXPECT_EQ(ReferenceCount(Node(1)->flags), 255);
      EXPECT_EQ(Refs(1).back().dx, 254.0f);
    } else {
      EXPECT_EQ(Node(1)->flags, 0) << count;
      EXPECT_EQ(Node(1)->size, static_cast<std::size_t>(count) * 15);
      const std::string last = "M" + std::to_string(count - 1) + ",0 L" + std::to_string(count + 99) + ",0 L" +
                               std::to_string(count - 1) + ",100";
      EXPECT_EQ(Text(1).substr(Text(1).size() - last.size()), last);
    }
  }
}

test::ComponentSpec ByPoints(std::uint16_t glyph, std::int16_t parentPoint, std::int16_t componentPoint) {
  test::ComponentSpec c = At(glyph, parentPoint, componentPoint);
  c.argsAreXY = false;
  return c;
}

// A component placed by point numbers lands with its point on the point of
// the components before it, points numbered as TrueType numbers them
// (through composites, after their transforms); references cannot say so,
// so the composite is decomposed.
TEST_F(GlyphLayerTest, ComponentsPlacedByPointNumbers) {
  const Contour base = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  const Contour accent = {{10, 10}, {20, 10}, {15, 30}};
  test::ComponentSpec halfAccent = ByPoints(1, 2, 0);
  halfAccent.scale = 0.5;
  for (bool paste : {false, true}) {
    Open({test::SimpleGlyph({base}), test::SimpleGlyph({accent}),
          Composite({At(0, 0, 0), ByPoints(1, 2, 0)}),   // 2: accent point 0 on (100, 100)
          Composite({At(2, 50, 0), ByPoints(1, 6, 2)}),  // 3: point 6 is 2's accent point 2, (155, 120)
          Composite({At(0, 0, 0), halfAccent}),          // 4: the scaled point 0 is (5, 5)
          Composite({At(0, 0, 0), ByPoints(1, 9, 0)}),   // 5: no point 9: no offset
          RawComposite({{kArgsAreXYValues | kArgsAreWords, 0, {0, 0, 0, 0}}, {0, 1, {2, 0}}})});  // 6: bytes
    ASSERT_TRUE(Convert(paste));
    EXPECT_EQ(Text(2), "M0,0 L100,0 L100,100 L0,100 M100,100 L110,100 L105,120");
    EXPECT_EQ(Node(2)->flags, 0);
    EXPECT_EQ(Text(3), "M50,0 L150,0 L150,100 L50,100 M150,100 L160,100 L155,120 M150,100 L160,100 L155,120");
    EXPECT_EQ(Text(4), "M0,0 L100,0 L100,100 L0,100 M100,100 L105,100 L102,110");
    EXPECT_EQ(Text(5), "M0,0 L100,0 L100,100 L0,100 M10,10 L20,10 L15,30");
    EXPECT_EQ(Text(6), Text(2));
  }
}

// A scaled component offset goes through the component's transform, unless
// the unscaled flag says otherwise.
TEST_F(GlyphLayerTest, ScaledComponentOffsets) {
  const Contour accent = {{10, 10}, {20, 10}, {15, 30}};
  auto half = [](std::uint16_t extraFlags) {
    test::ComponentSpec c = At(0, 100, 40);
    c.scale = 0.5;
    c.extraFlags = extraFlags;
    return c;
  };
  Open({test::SimpleGlyph({accent}), Composite({half(kScaledComponentOffset)}),
        Composite({half(kScaledComponentOffset | kUnscaledComponentOffset)}), Composite({half(0)}),
        // (x, y) -> (-y, x), the offset (100, 40) with it: (-40, 100).
        RawComposite({{kHaveTwoByTwo | kArgsAreWords | kArgsAreXYValues | kScaledComponentOffset, 0,
                       {0, 100, 0, 40}, {0, 0x4000, -0x4000, 0}}})});
  ASSERT_TRUE(Convert());
  EXPECT_EQ(Text(1), "M55,25 L60,25 L58,35");
  EXPECT_EQ(Text(2), "M105,45 L110,45 L108,55");
  EXPECT_EQ(Text(3), Text(2));
  EXPECT_EQ(Text(4), "M-50,110 L-50,120 L-70,115");
}

TEST_F(GlyphLayerTest, ReferenceListAsAComponentIsCopiedThroughItsReferences) {
  // Glyph 2 refers to glyphs 0 and 1; glyph 3 uses glyph 2 with a scale, so
  // it is decomposed, and glyph 2's outline is that of its references.
  test::ComponentSpec scaled = At(2, 0, 1000);
  scaled.scale = 1.0;
  Open({test::SimpleGlyph({kTriangle}), test::SimpleGlyph({kDot}), Composite({At(0, 0, 0), At(1, 200, 0)}),
        Composite({scaled})});
  ASSERT_TRUE(Convert());
  EXPECT_EQ(ReferenceCount(Node(2)->flags), 2);
  EXPECT_EQ(Text(3), "M0,1000 L100,1000 L0,1100 M210,1010 L220,1010 L220,1020");
  EXPECT_EQ(Node(3)->flags, 0);
}

TEST_F(GlyphLayerTest, DecomposedCompositeOfNothingHasNoPayload) {
  test::ComponentSpec scaled = At(1, 0, 0);
  scaled.scale = 2.0 - 1.0 / 16384;
  Open({Composite({scaled}), Bytes{}});
  ASSERT_TRUE(Convert());
  EXPECT_EQ(Node(0)->data, nullptr);
  EXPECT_EQ(Node(0)->size, 0);
  EXPECT_EQ(Node(0)->flags, 0);
}

TEST_F(GlyphLayerTest, FullBufferSetsError105) {
  // A composite of 200 copies of a 500-point glyph outgrows 64512 bytes.
  Contour big;
  for (int i = 0; i < 500; ++i) big.push_back({static_cast<std::int16_t>(i), static_cast<std::int16_t>(i % 3), true});
  std::vector<test::ComponentSpec> many(200, At(0, 0, 0));
  Open({test::SimpleGlyph({big}), Composite(many)});
  font_->PasteComposites = true;
  ASSERT_TRUE(font_->RunPass1());
  EXPECT_FALSE(font_->RunPass2());
  EXPECT_EQ(vez::ErrorCode, kErrGlyphTooBig);
}

}  // namespace
}  // namespace vez
