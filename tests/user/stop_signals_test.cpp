// Stop signals reach the program through its message queue, once, and a
// signal the program was started to ignore stays ignored.
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include "platform/user/stop_signals.h"
#include "platform/user/user.h"

namespace vez {
namespace {

// Restores a signal's action at the end of a test.
class KeptAction {
 public:
  // With no new action given, sigaction only reads the current one into kept_.
  explicit KeptAction(int signal_number) : signal_number_(signal_number) {
    sigaction(signal_number, nullptr, &kept_);
  }
  ~KeptAction() { sigaction(signal_number_, &kept_, nullptr); }

 private:
  int signal_number_;
  struct sigaction kept_ {};
};

// Asks through sigaction because signal() can only report the handler by replacing it.
void (*HandlerOf(int signal_number))(int) {
  struct sigaction now {};
  sigaction(signal_number, nullptr, &now);
  return now.sa_handler;
}

TEST(StopSignals, TheFirstSignalReachesTheStopFunctionFromTheQueue) {
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    KeptAction kept(signal_number);
    // A test run started with the signal ignored would pass that on, and an ignored signal is left
    // alone; the default action makes this case independent of how the run was started.
    signal(signal_number, SIG_DFL);
    std::vector<int> stops;
    {
      StopSignals signals([&](int s) { stops.push_back(s); });
      // The handler has finished by the time raise returns, so the empty list checked next shows
      // that it only noted the signal.
      raise(signal_number);
      EXPECT_TRUE(stops.empty()) << "nothing runs in the handler";
      MSG msg;
      // The result does not matter: looking at the queue is what runs the stop function.
      PeekMessage(&msg, 0, 0, 0, PM_REMOVE);
      EXPECT_EQ(stops, std::vector<int>{signal_number});
      EXPECT_EQ(signals.caught(), signal_number);
      EXPECT_EQ(HandlerOf(signal_number), SIG_DFL) << "a second signal ends the program";
      PeekMessage(&msg, 0, 0, 0, PM_REMOVE);
      EXPECT_EQ(stops.size(), 1u);
    }
    EXPECT_EQ(HandlerOf(signal_number), SIG_DFL);
  }
}

TEST(StopSignals, ASignalIgnoredAtTheStartStaysIgnored) {
  // Declared before signals and so destroyed after it: the original action is put back last.
  KeptAction kept(SIGHUP);
  signal(SIGHUP, SIG_IGN);
  int stops = 0;
  StopSignals signals([&](int) { ++stops; });
  EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
  raise(SIGHUP);
  MSG msg;
  PeekMessage(&msg, 0, 0, 0, PM_REMOVE);
  EXPECT_EQ(stops, 0);
  EXPECT_EQ(signals.caught(), 0);
}

}  // namespace
}  // namespace vez
