// Tests on a private X server: Xvfb started for the test, the backend
// connected to it, and a person at its screen. Skips the test when Xvfb is
// not there.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/backend/x11/x11_backend.h"
#include "platform/user/dialog_box.h"
#include "platform/user/user.h"
#include "tests/x11/x_person.h"
#include "tests/x11/xvfb_server.h"

namespace vez::test {

class OnXvfb : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Retrieves and dispatches messages (dialogs get their keyboard
  // interface) until done() or timeout_ms; false on timeout.
  bool PumpUntil(const std::function<bool()>& done, int timeout_ms = 5000);
  // Waits for the screen alone (no message is taken): for what the
  // backend has sent without being asked again.
  static bool WaitForScreen(const std::function<bool()>& done, int timeout_ms = 2000);
  // Pumps until nothing more happens for a moment, then flushes the pixels.
  void Settle();

  // The screen point of a point in hwnd's client area.
  static POINT OnScreen(HWND hwnd, POINT client);
  // The centre of a window, on the screen.
  static POINT CentreOf(HWND hwnd);
  // A dialog from a one-dialog script, modeless.
  static HWND MakeDialog(std::string_view script, HWND owner, DLGPROC proc);
  static std::vector<BYTE> CompileOne(std::string_view script);

  std::unique_ptr<XvfbServer> server_;
  std::unique_ptr<X11Backend> backend_;
  std::unique_ptr<XPerson> person_;
};

// Steps run one after another from a timer while a modal loop waits; a
// step that gives false is tried again at the next tick. When they take
// longer than limit_ms, the modal dialog is ended with kStepsTimedOut so
// that the test fails instead of hanging.
class TimedSteps {
 public:
  static constexpr int kStepsTimedOut = -2;
  TimedSteps(std::vector<std::function<bool()>> steps, int limit_ms = 10000);
  ~TimedSteps();
  TimedSteps(const TimedSteps&) = delete;
  TimedSteps& operator=(const TimedSteps&) = delete;
  bool finished() const { return next_ == steps_.size(); }

 private:
  static void Tick(HWND, UINT, UINT, DWORD);
  std::vector<std::function<bool()>> steps_;
  std::size_t next_ = 0;
  UINT timer_ = 0;
  DWORD deadline_;
};

}  // namespace vez::test
