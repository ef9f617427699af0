/*
 * Watches a child through its pidfd and reaps it without blocking. Watch opens the descriptor and
 * joins the loop's event sources; when that fails, the caller can still use Check, since child_ is
 * already set. The first Check that finds the end sets ended_once_, so ended_ runs once.
 */
#include "tools/vez-host/child_watch.h"

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace vez::host {
namespace {

int OpenProcessDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  errno = ENOSYS;
  return -1;
#endif
}

}  // namespace

ChildWatch::~ChildWatch() { StopWatching(); }

bool ChildWatch::Watch(pid_t child) {
  child_ = child;
  pidfd_ = OpenProcessDescriptor(child);
  if (pidfd_ < 0) return false;
  AddEventSource(this);
  return true;
}

bool ChildWatch::Check() {
  if (ended_once_) return true;
  if (child_ <= 0) return false;
  int status = 0;
  pid_t done;
  do {
    done = waitpid(child_, &status, WNOHANG);
  } while (done < 0 && errno == EINTR);
  if (done == 0 || (done < 0 && errno != ECHILD)) return false;
  // ECHILD: somebody else has reaped it; it has ended all the same.
  if (done < 0) status = 0;
  ended_once_ = true;
  // Comes before ended_: the pidfd of an ended child stays readable, so a loop still waiting on it
  // would wake again and again.
  StopWatching();
  if (ended_) ended_(status);
  return true;
}

void ChildWatch::StopWatching() {
  RemoveEventSource(this);
  if (pidfd_ >= 0) close(pidfd_);
  pidfd_ = -1;
}

}  // namespace vez::host
