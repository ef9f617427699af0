// Learns of a child process's end as it happens: the child's process file
// descriptor (pidfd) is an event source of the message loop, so the loop
// sleeps until vez connects, sends or ends, and never polls on a timer.
#pragma once

#include <sys/types.h>

#include <functional>

#include "platform/user/window_hooks.h"

namespace vez::host {

class ChildWatch final : public EventSource {
 public:
  // ended runs once, from the message loop, with the child's wait status.
  explicit ChildWatch(std::function<void(int status)> ended) : ended_(std::move(ended)) {}
  ~ChildWatch() override;
  ChildWatch(const ChildWatch&) = delete;
  ChildWatch& operator=(const ChildWatch&) = delete;

  // Starts watching child (a child of this process, not yet waited for).
  // False when the system has no process descriptors; the caller then
  // looks with Check() on its own.
  bool Watch(pid_t child);
  // Reaps the child if it has ended (and then calls ended); true once it
  // has.
  bool Check();
  bool ended() const { return ended_once_; }

  int WaitDescriptor() override { return pidfd_; }
  bool Pump() override { return !ended_once_ && Check(); }

 private:
  void StopWatching();

  std::function<void(int)> ended_;
  pid_t child_ = -1;
  int pidfd_ = -1;
  bool ended_once_ = false;
};

}  // namespace vez::host
