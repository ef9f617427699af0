/*
 * Checks Region's set operations by total area, bounding box and points inside, never by the list
 * of rectangles, so a different cutting of the same area still passes.
 */
#include "platform/gdi/region.h"

#include <gtest/gtest.h>

namespace vez {
namespace {

// An overlap would be counted twice, so the sum equals the true area only while the rectangles are
// disjoint.
int Area(const Region& r) {
  int a = 0;
  for (const RECT& x : r.rects()) a += x.width() * x.height();
  return a;
}

TEST(Region, SetOperationsKeepRectanglesDisjoint) {
  Region r(RECT{0, 0, 10, 10});
  r.Unite(RECT{5, 5, 15, 15});
  // 100 + 100 less the shared 5x5 corner.
  EXPECT_EQ(Area(r), 175);
  EXPECT_EQ(r.Box(), (RECT{0, 0, 15, 15}));
  EXPECT_TRUE(r.Contains(POINT{14, 14}));
  EXPECT_FALSE(r.Contains(POINT{14, 0}));

  r.Subtract(RECT{2, 2, 8, 8});
  EXPECT_EQ(Area(r), 175 - 36);
  EXPECT_FALSE(r.Contains(POINT{3, 3}));

  Region other(RECT{0, 0, 4, 4});
  r.Intersect(other);
  EXPECT_EQ(Area(r), 16 - 4);  // the hole takes (2..4, 2..4)

  Region a(RECT{0, 0, 4, 4});
  Region b(RECT{2, 0, 6, 4});
  a.Xor(b);
  // Each square keeps 8 after losing the shared 2x4 strip.
  EXPECT_EQ(Area(a), 16);
  EXPECT_FALSE(a.Contains(POINT{2, 1}));
  EXPECT_TRUE(a.Contains(POINT{5, 1}));
}

TEST(Region, EqualityIgnoresHowTheAreaIsCut) {
  Region one(RECT{0, 0, 10, 10});
  Region two(RECT{0, 0, 5, 10});
  two.Unite(RECT{5, 0, 10, 10});
  EXPECT_TRUE(one == two);
  two.Subtract(RECT{9, 9, 10, 10});
  EXPECT_FALSE(one == two);
}

TEST(Region, EmptyRectanglesAddNothing) {
  Region r(RECT{5, 5, 5, 9});
  EXPECT_TRUE(r.IsEmpty());
  r.Unite(RECT{3, 3, 1, 1});
  EXPECT_TRUE(r.IsEmpty());
  EXPECT_EQ(r.Box(), RECT{});
}

}  // namespace
}  // namespace vez
