// A person at an X display, as the tests need one: looks at the screen
// through a connection of its own (window lists, screenshots, the bell)
// and clicks and types through XTest, as real input devices would.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/geometry.h"
#include "platform/gdi/raster.h"

namespace vez::test {

class XPerson {
 public:
  // nullptr when the display cannot be opened or has no XTest.
  static std::unique_ptr<XPerson> Connect(const std::string& display);
  ~XPerson();
  XPerson(const XPerson&) = delete;
  XPerson& operator=(const XPerson&) = delete;

  // Top-level X windows that are mapped, bottom of the stack first.
  std::vector<unsigned long> MappedWindows();
  // A mapped window whose title is name, or 0.
  unsigned long FindWindowNamed(const std::string& name);
  std::string TitleOf(unsigned long xwin);
  // The window's rectangle on the screen.
  RECT Geometry(unsigned long xwin);
  unsigned long Transient(unsigned long xwin);  // WM_TRANSIENT_FOR, or 0
  // The window whose keyboard focus the server holds (0 for none or root).
  unsigned long Focus();

  // What the screen shows of a window (all of it on the screen), or an
  // empty raster.
  Raster Screenshot(unsigned long xwin);
  // Saves it as a PNG under the build's test artefacts; gives the path or "".
  std::string KeepScreenshot(unsigned long xwin, const std::string& name);

  // Screen coordinates.
  void MoveTo(POINT screen);
  void Press(POINT screen, unsigned button = 1);
  void Release(POINT screen, unsigned button = 1);
  void Click(POINT screen, unsigned button = 1);
  // A key by its keysym name ("Return", "Tab", "space", "a"), with Shift
  // held when shift is true.
  void Key(const std::string& keysym_name, bool shift = false);
  void Type(const std::string& ascii);

  // Bells rung on the display since the last call.
  int BellsHeard();

  // As the desktop does: asks a window to close (WM_DELETE_WINDOW), or
  // gives the keyboard to a window of another program (a window of the
  // person's own, shown at the top left) or back to xwin.
  void AskToClose(unsigned long xwin);
  void FocusOtherProgram();
  void FocusWindow(unsigned long xwin);

 private:
  struct Impl;
  explicit XPerson(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The folder for the artefacts of this build's X tests (made when missing).
std::string ArtefactDir();

}  // namespace vez::test
