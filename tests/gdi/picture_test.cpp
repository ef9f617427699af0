/*
 * Checks the two ways a Raster is filled here: from text rows with one palette digit per pixel,
 * and from a PNG file. Refused input must give false in both.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/gdi/picture16.h"
#include "platform/gdi/png_file.h"

namespace vez {
namespace {

TEST(Picture16, RowsOfPaletteDigits) {
  Raster r;
  // Blanks around a row and empty lines do not count, leaving two rows of three.
  ASSERT_TRUE(ParsePicture16("\n  07F\n  8C0  \n", &r));
  EXPECT_TRUE(IsPicture16("\n  07F\n  8C0  \n"));
  EXPECT_EQ(r.width(), 3);
  EXPECT_EQ(r.height(), 2);
  EXPECT_EQ(r.GetPixel(0, 0), kColorBlack);
  EXPECT_EQ(r.GetPixel(1, 0), kColorLightGray);
  EXPECT_EQ(r.GetPixel(2, 0), kColorWhite);
  EXPECT_EQ(r.GetPixel(0, 1), kColorGray);
  EXPECT_EQ(r.GetPixel(1, 1), RGB(0, 0, 255));
}

TEST(Picture16, MalformedPicturesAreRefused) {
  // Starts at 1x1 so that the width check after the loop can tell whether a refused text changed
  // it.
  Raster r(1, 1);
  for (const char* bad : {"", "  \n", "012\n01", "0G0", "0 0"}) {
    EXPECT_FALSE(ParsePicture16(bad, &r)) << bad;
    EXPECT_FALSE(IsPicture16(bad)) << bad;
  }
  EXPECT_EQ(r.width(), 1);
}

TEST(Png, SavedPicturesReadBackPixelForPixel) {
  Raster r(5, 3, kColorLightGray);
  r.SetPixel(4, 2, RGB(10, 200, 30));
  const std::string path = ::testing::TempDir() + "vez_gdi_png_test.png";
  ASSERT_TRUE(SavePng(r, path));
  Raster back;
  ASSERT_TRUE(LoadPng(path, &back));
  EXPECT_EQ(back.width(), 5);
  EXPECT_EQ(back.height(), 3);
  EXPECT_EQ(back.GetPixel(0, 0), kColorLightGray);
  EXPECT_EQ(back.GetPixel(4, 2), RGB(10, 200, 30));
  // With the file gone, the load at the end has nothing to read and must fail.
  std::remove(path.c_str());
  EXPECT_FALSE(SavePng(Raster(), path));
  EXPECT_FALSE(LoadPng(path, &back));
}

}  // namespace
}  // namespace vez
