/*
 * Runs window code and a simulated person against one private X server in a single thread. Input
 * sent by the person reaches the program only when messages are pumped, so tests act, then call
 * PumpUntil or Settle before they look. WaitForScreen deliberately pumps nothing. TimedSteps
 * covers the case where a modal loop holds the thread: its timer runs the steps from inside that
 * loop.
 */
#include "tests/x11/x11_fixture.h"

#include <unistd.h>

#include <chrono>

#include "platform/user/control_styles.h"
#include "platform/user/dialog_box.h"
#include "platform/user/dialog_template.h"

namespace vez::test {
namespace {

constexpr int kTickMs = 20;
constexpr int kPollSleepUs = 2000;
constexpr int kQuietRounds = 5;

// The timer callback gets no pointer of ours, so Tick finds its object here. This allows one
// TimedSteps at a time.
TimedSteps* running_steps = nullptr;

HWND TopLevelOf(HWND hwnd) {
  while (hwnd != 0 && (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & WS_CHILD)) {
    hwnd = GetParent(hwnd);
  }
  return hwnd;
}

// One message, as a program's loop would take it; false when none was there.
bool DispatchOne() {
  MSG msg;
  if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) return false;
  // A quit message is taken off the queue and counts as activity, but it does not end the pumping.
  if (msg.message == WM_QUIT) return true;
  const HWND top = TopLevelOf(msg.hwnd);
  // IsDialogMessage has already processed a message it accepts; dispatching it again would handle
  // it twice.
  if (top != 0 && IsDialogWindow(top) && IsDialogMessage(top, &msg)) return true;
  TranslateMessage(&msg);
  DispatchMessage(&msg);
  return true;
}

}  // namespace

void OnXvfb::SetUp() {
  std::string why;
  server_ = XvfbServer::Start(&why);
  if (!server_) GTEST_SKIP() << why;
  X11Backend::Options options;
  options.display_name = server_->display();
  backend_ = X11Backend::Connect(options);
  ASSERT_TRUE(backend_) << "no connection to " << server_->display();
  person_ = XPerson::Connect(server_->display());
  ASSERT_TRUE(person_) << "no XTest on " << server_->display();
}

void OnXvfb::TearDown() {
  // Windows of one test must not linger into the next.
  constexpr int kMostWindows = 100;
  // The top window is asked for anew each round, since destroying one may take others with it. The
  // limit ends the loop even if a window will not go.
  for (int i = 0; i < kMostWindows && GetTopWindow(0) != 0; ++i) DestroyWindow(GetTopWindow(0));
  // The clients disconnect before their server is stopped.
  backend_.reset();
  person_.reset();
  server_.reset();
}

bool OnXvfb::PumpUntil(const std::function<bool()>& done, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // Sleeps only when the queue is empty, so a burst of messages is worked off without delay
    // between checks of done().
    if (!DispatchOne()) {
      backend_->OnIdle();
      usleep(kPollSleepUs);
    }
  }
  return true;
}

bool OnXvfb::WaitForScreen(const std::function<bool()>& done, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    usleep(kPollSleepUs);
  }
  return true;
}

void OnXvfb::Settle() {
  // Quiet means five empty polls in a row, about 10 ms; a single message starts the count again.
  for (int quiet = 0; quiet < kQuietRounds;) {
    backend_->Flush();
    if (DispatchOne()) {
      quiet = 0;
    } else {
      ++quiet;
      usleep(kPollSleepUs);
    }
  }
  backend_->Flush();
}

POINT OnXvfb::OnScreen(HWND hwnd, POINT client) {
  ClientToScreen(hwnd, &client);
  return client;
}

POINT OnXvfb::CentreOf(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

std::vector<BYTE> OnXvfb::CompileOne(std::string_view script) {
  std::vector<CompiledDialog> dialogs;
  std::string error;
  EXPECT_TRUE(CompileDialogScript(script, &dialogs, &error)) << error;
  // A failed compile is recorded without stopping the test, and the caller gets an empty template
  // if no dialog came out.
  return dialogs.empty() ? std::vector<BYTE>() : dialogs[0].bytes;
}

HWND OnXvfb::MakeDialog(std::string_view script, HWND owner, DLGPROC proc) {
  const std::vector<BYTE> bytes = CompileOne(script);
  return CreateDialogIndirectParam(0, bytes, owner, proc, 0);
}

TimedSteps::TimedSteps(std::vector<std::function<bool()>> steps, int limit_ms)
    : steps_(std::move(steps)), deadline_(GetTickCount() + static_cast<DWORD>(limit_ms)) {
  // Set before the timer starts, so that the first tick finds the object.
  running_steps = this;
  timer_ = SetTimer(0, 0, kTickMs, Tick);
}

TimedSteps::~TimedSteps() {
  KillTimer(0, timer_);
  running_steps = nullptr;
}

void TimedSteps::Tick(HWND, UINT, UINT, DWORD now) {
  TimedSteps* self = running_steps;
  if (self == nullptr || self->finished()) return;
  // The signed difference survives the wrap of the tick counter: with a deadline of 0x10 and now
  // at 0xFFFFFFF0 it is -32, so not yet late.
  if (static_cast<std::int32_t>(now - self->deadline_) > 0) {
    // Marks the steps as finished so that later ticks do nothing. finished() is thus true after a
    // timeout too; the dialog's result tells the two apart.
    self->next_ = self->steps_.size();
    if (HWND dialog = CurrentModalDialog()) EndDialog(dialog, kStepsTimedOut);
    return;
  }
  if (self->steps_[self->next_]()) ++self->next_;
}

}  // namespace vez::test
