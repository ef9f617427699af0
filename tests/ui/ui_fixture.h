// What the toolkit's tests share: a headless screen nobody answers for,
// the toolkit set up, and ways to look at what a window shows.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/backend/headless/headless_backend.h"
#include "platform/gdi/raster.h"

namespace vez {

class UiTest : public ::testing::Test {
 protected:
  UiTest();
  ~UiTest() override;

  // What the window shows, cut from its top-level window's pixels.
  Raster Capture(HWND hwnd);
  // Image index of a strip bitmap that the raster holds at (x, y), or -1.
  static int StripImageAt(const Raster& shown, int x, int y, const Raster& strip, int count);
  // A dialog of the program's resources made from a script for the test.
  static void AddDialog(const char* script);

  HeadlessBackend backend_{HeadlessBackend::Options{.unattended = false}};
};

}  // namespace vez
