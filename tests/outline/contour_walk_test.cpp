#include "outline/contour_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outline/real_math.h"
#include "tests/outline/outline_text.h"

namespace vez {
namespace {

using test::AssembledBytes;
using test::OutlineText;

struct Pt {
  std::int16_t x, y;
  bool on = true;
};
constexpr bool off = false;

// A parsed glyph with absolute positions, as ReadPoints and the delta sums
// leave it.
TGlyphParseState Glyph(const std::vector<std::vector<Pt>>& contours) {
  TGlyphParseState st;
  for (const auto& contour : contours) {
    for (const Pt& p : contour) {
      st.PointBuf.push_back({p.x, p.y});
      st.FlagBuf.push_back(p.on ? kFlagOnCurve : 0);
    }
    st.EndPts.push_back(static_cast<std::uint16_t>(st.PointBuf.size() - 1));
  }
  st.ContourCount = static_cast<std::int16_t>(contours.size());
  st.LastPoint = st.EndPts.back();
  st.PointCount = st.LastPoint + 1u;
  st.PointBuf.push_back({});  // the spare entries
  st.FlagBuf.push_back(0);
  return st;
}

std::string Walk(const TGlyphParseState& st, float divisor = 1.0f) {
  TGlyphStore store;
  store.PutByte(0xEE);  // the walk starts from an empty buffer
  TContourWalker walker;
  walker.Convert(store, st, divisor);
  return OutlineText(AssembledBytes(store));
}

struct WalkCase {
  const char* name;
  std::vector<std::vector<Pt>> contours;
  std::string expected;
  float divisor = 1.0f;
};

class ContourWalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(ContourWalkTest, Converts) {
  const WalkCase& c = GetParam();
  EXPECT_EQ(Walk(Glyph(c.contours), c.divisor), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Contours, ContourWalkTest,
    ::testing::Values(
        WalkCase{"Triangle", {{{0, 0}, {100, 0}, {0, 100}}}, "M0,0 L100,0 L0,100"},
        // (P0 + 2Q) / 3 = (20, 60), (P3 + 2Q) / 3 = (53.3, 60).
        WalkCase{"OneOffCurvePoint", {{{0, 0}, {30, 90, off}, {100, 0}}}, "M0,0 C20,60 53,60 100,0"},
        WalkCase{"EndsOffCurveClosesOntoTheStart",
                 {{{0, 0}, {0, 90, off}, {90, 90}, {90, 0, off}}},
                 "M0,0 C0,60 30,90 90,90 C90,30 60,0 0,0"},
        WalkCase{"ClosingCurveBeforeTheNextMove",
                 {{{0, 0}, {90, 0}, {90, 90, off}}, {{200, 0}, {300, 0}, {300, 100}}},
                 "M0,0 L90,0 C90,60 60,60 0,0 M200,0 L300,0 L300,100"},
        WalkCase{"HalvesToEven", {{{3, 5}, {-3, 7}, {5, -5}}}, "M2,2 L-2,4 L2,-2", 2.0f},
        // A first point off-curve: the contour begins at its last point when
        // that one is on-curve ...
        WalkCase{"OffCurveStartRotatesByOne",
                 {{{0, 90, off}, {90, 90}, {90, 0}, {0, 0}}},
                 "M0,0 C0,60 30,90 90,90 L90,0"},
        // ... otherwise at the midpoint of its last and first points.
        WalkCase{"NoOnCurvePointStartsAtAMidpoint",
                 {{{0, 100, off}, {100, 100, off}, {100, 0, off}, {0, 0, off}}},
                 "M0,50 C0,83 17,100 50,100 C83,100 100,83 100,50 C100,17 83,0 50,0 C17,0 0,17 0,50"},
        WalkCase{"LaterContourStartingOffCurveIsItsOwn",
                 {{{0, 0}, {10, 0}, {10, 10}}, {{100, 10, off}, {110, 10}, {110, 0}, {100, 0}}},
                 "M0,0 L10,0 L10,10 M100,0 C100,7 103,10 110,10 L110,0"},
        // The midpoint (1.5, 0) is a real point, divided and rounded like a
        // curve point: 0.75 -> 1.
        WalkCase{"MidpointStartIsRoundedAsAReal",
                 {{{3, 0, off}, {3, 3}, {0, 0, off}}},
                 "M1,0 C1,0 2,0 2,2 C0,0 0,0 1,0", 2.0f},
        WalkCase{"SinglePointContours", {{{5, 5}}, {{7, 7, off}}}, "M5,5 M7,7 C7,7 7,7 7,7"},
        // Three off-curve points in a row: one least-squares cubic through
        // the implied points (7.5, 37.5) and (22.5, 37.5) ...
        WalkCase{"LongRun",
                 {{{0, 0}, {0, 30, off}, {15, 45, off}, {30, 30, off}, {30, 0}}},
                 "M0,0 C-1,56 31,56 30,0"},
        // ... unless one cubic strays beyond the tolerance: then one exact
        // cubic per off-curve point, joined at the implied points.
        WalkCase{"LongRunBeyondTolerance",
                 {{{0, 0}, {0, 100, off}, {50, 150, off}, {100, 100, off}, {100, 0}}},
                 "M0,0 C0,67 8,108 25,125 C42,142 58,142 75,125 C92,108 100,67 100,0"}),
    [](const auto& info) { return info.param.name; });

// Every point, on-curve or a curve's end, is scaled by one rule: a contour
// that ends off-curve closes exactly onto its move, and a curve's end lands
// where a line to the same point would, for every 16-bit value.
TEST(ContourWalkScaleTest, CurveEndsLandWhereTheirPointsDo) {
  for (const float divisor : {static_cast<float>(1200 / 1000.0), 2.0f}) {
    int misses = 0;
    int firstMiss = 0;
    for (int v = -32768; v <= 32767; ++v) {
      const auto c = static_cast<std::int16_t>(v);
      // (v, v) on, (0, 0) off, (v, 0) on, (0, v) off: a curve onto (v, 0),
      // then the closing curve onto (v, v).
      TGlyphStore store;
      TContourWalker walker;
      walker.Convert(store, Glyph({{{c, c}, {0, 0, off}, {c, 0}, {0, c, off}}}), divisor);
      const std::vector<std::uint8_t> bytes = AssembledBytes(store);
      ASSERT_EQ(bytes.size(), 7 * kNodeSize);
      const std::int16_t scaled = ScaleCoord(v, divisor);
      const TOutlineNode move = ReadNode(bytes.data());
      const TOutlineNode curveEnd = ReadNode(bytes.data() + 3 * kNodeSize);
      const TOutlineNode closingEnd = ReadNode(bytes.data() + 6 * kNodeSize);
      if (move.x != scaled || curveEnd.x != scaled || closingEnd.x != move.x || closingEnd.y != move.y) {
        if (misses++ == 0) firstMiss = v;
      }
    }
    EXPECT_EQ(misses, 0) << "divisor " << divisor << ", first at " << firstMiss;
  }
}

TEST(ContourWalkOrderTest, OutOfOrderEndPointsRunToTheLastPoint) {
  // End points 5 then 3: the first contour's end lies beyond the last point,
  // so every point belongs to one contour.
  TGlyphParseState st = Glyph({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}});
  st.EndPts = {5, 3};
  st.ContourCount = 2;
  st.LastPoint = 3;
  EXPECT_EQ(Walk(st), "M0,0 L10,0 L10,10 L0,10");
}

TEST(ContourWalkOrderTest, RepeatedEndPointStartsNoEmptyContour) {
  TGlyphParseState st = Glyph({{{0, 0}, {10, 0}}, {{20, 0}, {30, 0}}});
  st.EndPts = {1, 1, 3};
  st.ContourCount = 3;
  // After the second end point repeats the first, no contour start is met
  // again; the rest joins the first contour.
  EXPECT_EQ(Walk(st), "M0,0 L10,0 M20,0 L30,0");
}

}  // namespace
}  // namespace vez
