// The signals that ask a program to end (SIGTERM, SIGINT, SIGHUP) as an
// event source of the message queue.
//
// The handler does nothing but write the signal's number to a pipe (an
// async-signal-safe call); the pipe wakes a waiting message loop, and the
// source's Pump, run from the queue like any other input, calls the
// program's stop function, where anything may be done. A signal that was
// ignored when the source was made (a program run under nohup) stays
// ignored. After the first one the signals' default actions are back, so
// a second signal ends a program that does not end by itself.
// One source at a time.
#pragma once

#include <functional>

#include "platform/user/window_hooks.h"

namespace vez {

class StopSignals final : public EventSource {
 public:
  explicit StopSignals(std::function<void(int)> stop);
  ~StopSignals() override;  // the earlier actions back, the source removed
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The first signal that came, or 0.
  int caught() const { return caught_; }

  int WaitDescriptor() override { return read_fd_; }
  bool Pump() override;

 private:
  std::function<void(int)> stop_;
  int read_fd_ = -1;
  int caught_ = 0;
};

// Ends the process by the signal, as its sender expects (the default
// action, not a handler); returns only if the signal does not end it.
void EndBySignal(int signal_number);

}  // namespace vez
