// Shapes, fills, clipping and block transfers, checked pixel by pixel on
// small memory bitmaps.
#include <gtest/gtest.h>
#include <malloc.h>

#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/raduror.h"

namespace vez {
namespace {

// A memory DC with its own w x h bitmap, white at first.
class Canvas {
 public:
  // Members are initialised in the order they are declared, so dc_ exists by the time bmp_ is made
  // from it.
  Canvas(int w, int h) : dc_(CreateCompatibleDC(0)), bmp_(CreateCompatibleBitmap(dc_, w, h)) {
    old_ = SelectObject(dc_, bmp_);
    RECT all{0, 0, w, h};
    FillRect(dc_, &all, GetStockObject(WHITE_BRUSH));
  }
  ~Canvas() {
    // The first bitmap goes back in before the deletions, since an object still selected into a DC
    // refuses to be deleted.
    SelectObject(dc_, old_);
    DeleteObject(bmp_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bmp_; }
  // Reads the bitmap's own pixels, not through the DC, so a clip or an origin set on the DC does
  // not affect what a test sees.
  COLORREF at(int x, int y) const { return BitmapPixels(bmp_)->GetPixel(x, y); }
  // One character per pixel: '#' black, '.' white, 'g' grey, '?' other.
  std::string Row(int y, int x0, int x1) const {
    std::string s;
    // x1 itself is left out, so Row(y, 0, width) gives the whole row.
    for (int x = x0; x < x1; ++x) {
      const COLORREF c = at(x, y);
      s += c == kColorBlack ? '#' : c == kColorWhite ? '.' : c == kColorGray ? 'g' : '?';
    }
    return s;
  }

 private:
  HDC dc_;
  HBITMAP bmp_;
  HGDIOBJ old_;
};

TEST(Shapes, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  Canvas c(8, 6);
  SelectObject(c.dc(), GetStockObject(GRAY_BRUSH));
  // No pen is selected, so the black outline comes from the DC's default pen. It covers columns 1
  // to 5 and rows 1 to 4.
  Rectangle(c.dc(), 1, 1, 6, 5);  // right and bottom edges are outside
  EXPECT_EQ(c.Row(0, 0, 8), "........");
  EXPECT_EQ(c.Row(1, 0, 8), ".#####..");
  EXPECT_EQ(c.Row(2, 0, 8), ".#ggg#..");
  EXPECT_EQ(c.Row(4, 0, 8), ".#####..");
  EXPECT_EQ(c.Row(5, 0, 8), "........");
}

TEST(Shapes, RoundRectCutsItsCornersAndNullPenDrawsNoOutline) {
  Canvas c(12, 12);
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  RoundRect(c.dc(), 0, 0, 12, 12, 7, 7);
  EXPECT_EQ(c.at(0, 0), kColorWhite);
  EXPECT_EQ(c.at(11, 11), kColorWhite);
  // With no pen, black at the middle of the top and left edges can only be the brush, so the fill
  // has to reach the edge of the box.
  EXPECT_EQ(c.at(6, 0), kColorBlack);
  EXPECT_EQ(c.at(6, 6), kColorBlack);
  EXPECT_EQ(c.at(0, 6), kColorBlack);
}

TEST(Shapes, LinesLeaveOutTheirEndPoint) {
  Canvas c(6, 3);
  MoveTo(c.dc(), 0, 1);
  LineTo(c.dc(), 4, 1);
  EXPECT_EQ(c.Row(1, 0, 6), "####..");
  HPEN grey = CreatePen(PS_SOLID, 1, kColorGray);
  HGDIOBJ old = SelectObject(c.dc(), grey);
  // Starts at 4,1, the pixel the first line left white, and paints rows 1 and 2. Its own end
  // point, row 3, would lie below the bitmap anyway.
  LineTo(c.dc(), 4, 3);  // vertical, from the last end point
  SelectObject(c.dc(), old);
  DeleteObject(grey);
  EXPECT_EQ(c.at(4, 1), kColorGray);
  EXPECT_EQ(c.at(4, 2), kColorGray);
}

TEST(Shapes, InversionAndTheFocusRectangleUndoThemselves) {
  Canvas c(10, 10);
  RECT r{2, 2, 8, 8};
  InvertRect(c.dc(), &r);
  EXPECT_EQ(c.at(2, 2), kColorBlack);
  // 8,8 is the rectangle's right and bottom corner, which is already outside it.
  EXPECT_EQ(c.at(8, 8), kColorWhite);
  InvertRect(c.dc(), &r);
  EXPECT_EQ(c.at(2, 2), kColorWhite);

  DrawFocusRect(c.dc(), &r);
  // Every second pixel of the frame is inverted, so the same call again restores them all. The
  // loop below reads the whole canvas to catch a stray dot.
  EXPECT_EQ(c.Row(2, 2, 8), "#.#.#.");
  EXPECT_EQ(c.at(4, 4), kColorWhite);  // only the frame
  DrawFocusRect(c.dc(), &r);
  for (int y = 0; y < 10; ++y) EXPECT_EQ(c.Row(y, 0, 10), "..........");
}

TEST(Clipping, DrawingStaysInsideTheClipAndTheBitmap) {
  Canvas c(10, 4);
  IntersectClipRect(c.dc(), 2, 0, 5, 4);
  RECT wide{-100, 0, 100, 4};
  FillRect(c.dc(), &wide, GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(c.Row(0, 0, 10), "..###.....");
  ExcludeClipRect(c.dc(), 3, 0, 4, 4);
  RECT box;
  // Columns 2 and 4 remain, two separate pieces, hence a complex region. The box still spans both,
  // from 2 to 5.
  EXPECT_EQ(GetClipBox(c.dc(), &box), COMPLEXREGION);
  EXPECT_EQ(box, (RECT{2, 0, 5, 4}));
  // A null region takes the clip away, and the box becomes the whole bitmap again.
  SelectClipRgn(c.dc(), 0);
  EXPECT_EQ(GetClipBox(c.dc(), &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{0, 0, 10, 4}));
  EXPECT_EQ(SetPixel(c.dc(), 10, 0, kColorBlack), kClrInvalid);
}

TEST(Clipping, SurfaceDcReachesOnlyItsVisibleArea) {
  auto surface = std::make_shared<Raster>(20, 10, kColorWhite);
  // The visible area is given in surface coordinates, while drawing counts from the origin 5,2.
  // The fill from 0,0 to 20,20 thus lands at 5,2 to 25,22, and the clip leaves columns 5 to 9 and
  // rows 2 to 9.
  Region visible(RECT{5, 0, 10, 10});
  HDC dc = CreateSurfaceDC(surface, POINT{5, 2}, visible);
  RECT all{0, 0, 20, 20};
  FillRect(dc, &all, GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(surface->GetPixel(4, 5), kColorWhite);
  EXPECT_EQ(surface->GetPixel(5, 1), kColorWhite);  // above the DC's origin
  EXPECT_EQ(surface->GetPixel(5, 2), kColorBlack);
  EXPECT_EQ(surface->GetPixel(10, 5), kColorWhite);
  // Reading through the DC is shifted too: its 0,0 is the surface's 5,2.
  EXPECT_EQ(GetPixel(dc, 0, 0), kColorBlack);
  DeleteDC(dc);
}

struct RopCase {
  // Becomes the end of the test's name, so it has to be unique and made of letters, digits or
  // underscores.
  const char* name;
  DWORD rop;
  COLORREF src, dst, expected;
};

class RasterOps : public ::testing::TestWithParam<RopCase> {};

TEST_P(RasterOps, CombineSourceAndDestination) {
  const RopCase& k = GetParam();
  Canvas src(1, 1), dst(1, 1);
  SetPixel(src.dc(), 0, 0, k.src);
  SetPixel(dst.dc(), 0, 0, k.dst);
  // One pixel on each side is enough, as the operation works bit by bit on each colour part: for
  // "and", 0xF0 with 0x3C gives 0x30.
  ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 1, 1, src.dc(), 0, 0, k.rop));
  EXPECT_EQ(dst.at(0, 0), k.expected);
}

INSTANTIATE_TEST_SUITE_P(
    All, RasterOps,
    ::testing::Values(RopCase{"copy", SRCCOPY, RGB(1, 2, 3), RGB(9, 9, 9), RGB(1, 2, 3)},
                      RopCase{"and", SRCAND, RGB(0xF0, 0x0F, 0xFF), RGB(0x3C, 0x3C, 0), RGB(0x30, 0x0C, 0)},
                      RopCase{"or", SRCPAINT, RGB(0xF0, 0, 0), RGB(0x0F, 1, 0), RGB(0xFF, 1, 0)},
                      RopCase{"xor", SRCINVERT, RGB(0xFF, 0, 0x0F), RGB(0x0F, 0, 0x0F), RGB(0xF0, 0, 0)},
                      RopCase{"notcopy", NOTSRCCOPY, kColorWhite, kColorGray, kColorBlack},
                      RopCase{"dstinvert", DSTINVERT, kColorBlack, kColorWhite, kColorBlack},
                      RopCase{"srcerase", SRCERASE, kColorWhite, kColorBlack, kColorWhite}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BlockTransfer, CopiesBetweenBitmapsAndSqueezesRows) {
  Canvas src(2, 4), dst(4, 4);
  SetPixel(src.dc(), 0, 0, kColorBlack);
  SetPixel(src.dc(), 1, 2, kColorBlack);
  ASSERT_TRUE(BitBlt(dst.dc(), 2, 0, 2, 4, src.dc(), 0, 0, SRCCOPY));
  // The black pixels at 0,0 and 1,2 arrive two columns further right, at 2,0 and 3,2.
  EXPECT_EQ(dst.Row(0, 0, 4), "..#.");
  EXPECT_EQ(dst.Row(2, 0, 4), "...#");
  // Four source rows into two: rows 0 and 2 are taken.
  Canvas squeezed(2, 2);
  ASSERT_TRUE(StretchBlt(squeezed.dc(), 0, 0, 2, 2, src.dc(), 0, 0, 2, 4, SRCCOPY));
  EXPECT_EQ(squeezed.Row(0, 0, 2), "#.");
  EXPECT_EQ(squeezed.Row(1, 0, 2), ".#");
  // Windows GDI takes a negative width as a mirror image; here the call is refused.
  EXPECT_FALSE(StretchBlt(squeezed.dc(), 0, 0, 2, 2, src.dc(), 0, 0, -2, 4, SRCCOPY));
  // A transfer within one bitmap reads the source before writing.
  ASSERT_TRUE(BitBlt(dst.dc(), 1, 0, 3, 1, dst.dc(), 0, 0, SRCCOPY));
  // The row was "..#.". Copying pixel by pixel from the left would overwrite column 2 before it is
  // read, and the black pixel would be lost.
  EXPECT_EQ(dst.Row(0, 0, 4), "...#");
}

TEST(Objects, SelectedAndStockObjectsSurviveDeletion) {
  // Taken before anything is made, so that the equal count near the end shows that each brush,
  // bitmap and DC was given back.
  const int before = CountGdiObjects();
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  EXPECT_EQ(BrushColor(brush), RGB(1, 2, 3));
  HDC dc = CreateCompatibleDC(0);
  HGDIOBJ old = SelectObject(dc, brush);
  // Refused while the brush is selected. The handle stays good, and the same call succeeds once
  // the old brush is back.
  EXPECT_FALSE(DeleteObject(brush));
  SelectObject(dc, old);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_FALSE(IsGdiObject(brush));
  EXPECT_FALSE(DeleteObject(GetStockObject(LTGRAY_BRUSH)));
  EXPECT_EQ(BrushColor(GetStockObject(LTGRAY_BRUSH)), kColorLightGray);

  HBITMAP bmp = CreateCompatibleBitmap(dc, 3, 2);
  BITMAP info;
  ASSERT_TRUE(GetObject(bmp, &info));
  EXPECT_EQ(info.bmWidth, 3);
  EXPECT_EQ(info.bmHeight, 2);
  old = SelectObject(dc, bmp);
  HDC other = CreateCompatibleDC(0);
  EXPECT_EQ(SelectObject(other, bmp), 0) << "a bitmap lives in one DC at a time";
  // Frees the bitmap for deletion. old was reused above and now holds the DC's earlier bitmap, no
  // longer the brush.
  SelectObject(dc, old);
  EXPECT_TRUE(DeleteObject(bmp));
  DeleteDC(other);
  DeleteDC(dc);
  EXPECT_EQ(CountGdiObjects(), before);
  // Bad input is answered with 0 or false: a width of zero, a null handle, and a number that is no
  // DC.
  EXPECT_EQ(CreateCompatibleBitmap(0, 0, 5), 0);
  EXPECT_FALSE(DeleteObject(0));
  EXPECT_FALSE(BitBlt(12345, 0, 0, 1, 1, 0, 0, 0, SRCCOPY));
}

// A program that paints all day makes and deletes objects without end
// (every BeginPaint makes a device context and a clip region): the table
// behind the handles must not grow with them.
TEST(Objects, ObjectsMadeAndDeletedWithoutEndLeaveTheHeapAsItWas) {
  auto cycle = [](int rounds) {
    for (int i = 0; i < rounds; ++i) DeleteObject(CreateSolidBrush(RGB(i & 0xFF, 0, 0)));
  };
  auto heap = [] {
    // A table that grows large can move from the heap into a mapping of its own, so either figure
    // alone could miss the growth.
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;  // small blocks and those mapped on their own
  };
  cycle(100000);  // the handles' table reaches its working size
  const std::size_t before = heap();
  cycle(1000000);
  const std::size_t after = heap();
  // 64 KiB over a million rounds is under a tenth of a byte each, so even one byte kept per object
  // would fail.
  EXPECT_LT(after, before + 64 * 1024) << "grew by " << (after - before) << " bytes";
}

TEST(Objects, SharedMemoryDcIsAlwaysTheSame) {
  HDC dc = RADUROR101();
  ASSERT_NE(dc, 0);
  EXPECT_EQ(RADUROR101(), dc);
  // The shared DC refuses deletion as stock objects do, so one caller cannot take it from the
  // others.
  EXPECT_FALSE(DeleteObject(dc));
}

}  // namespace
}  // namespace vez
