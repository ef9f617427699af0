/*
 * Sets the toolkit up before a test, handles leftover messages after it, and turns the backend's
 * picture into pixels that tests can compare.
 */
#include "tests/ui/ui_fixture.h"

#include "platform/kernel/module.h"
#include "platform/user/user.h"
#include "ui/toolkit_setup.h"

namespace vez {

UiTest::UiTest() { InitDialogToolkit(); }

// The members of derived fixtures are gone by now, but backend_ still exists and can handle what
// closing them left behind.
UiTest::~UiTest() { backend_.RunPending(); }

Raster UiTest::Capture(HWND hwnd) {
  // Only the top-level window is photographed, so a child's part is found by its offset, w.left -
  // t.left.
  HWND top = hwnd;
  while (GetWindowLong(top, GWL_STYLE) & WS_CHILD) top = GetParent(top);
  const Raster whole = backend_.Snapshot(top);
  RECT t, w;
  GetWindowRect(top, &t);
  GetWindowRect(hwnd, &w);
  Raster part(w.width(), w.height());
  for (int y = 0; y < w.height(); ++y) {
    for (int x = 0; x < w.width(); ++x) {
      part.SetPixel(x, y, whole.GetPixel(w.left - t.left + x, w.top - t.top + y));
    }
  }
  return part;
}

// Images lie side by side, each strip.width() / count wide; the first exact match wins.
int UiTest::StripImageAt(const Raster& shown, int x0, int y0, const Raster& strip, int count) {
  const int w = strip.width() / count;
  for (int i = 0; i < count; ++i) {
    bool same = true;
    for (int y = 0; y < strip.height() && same; ++y) {
      for (int x = 0; x < w && same; ++x) {
        same = shown.GetPixel(x0 + x, y0 + y) == strip.GetPixel(i * w + x, y);
      }
    }
    if (same) return i;
  }
  return -1;
}

void UiTest::AddDialog(const char* script) {
  ASSERT_TRUE(RegisterDialogScript(kProgramModule, script));
}

}  // namespace vez
