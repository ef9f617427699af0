/*
 * Turns a stop signal into one byte on a non-blocking pipe, which Pump later reads outside the
 * handler. The handler gets no object pointer, so the write end and the replaced actions are
 * globals shared by the handler, the constructor and the destructor.
 */
#include "platform/user/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace vez {
namespace {

constexpr std::array<int, 3> kStopSignals = {SIGTERM, SIGINT, SIGHUP};

// Where the handler writes; set before any handler is installed.
volatile std::sig_atomic_t g_write_fd = -1;
struct sigaction g_earlier[kStopSignals.size()];
bool g_installed[kStopSignals.size()] = {};

// Saves errno because the interrupted code may be about to read it, and write can change it.
extern "C" void OnStopSignal(int signal_number) {
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(signal_number);
  const ssize_t written = write(g_write_fd, &byte, 1);  // a full pipe has said it already
  (void)written;
  errno = saved;
}

void RestoreEarlierActions() {
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
    if (g_installed[i]) sigaction(kStopSignals[i], &g_earlier[i], nullptr);
    g_installed[i] = false;
  }
}

}  // namespace

StopSignals::StopSignals(std::function<void(int)> stop) : stop_(std::move(stop)) {
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;
  read_fd_ = fds[0];
  g_write_fd = fds[1];
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
    struct sigaction earlier {};
    // The first sigaction call only queries, so an ignored signal is left untouched.
    if (sigaction(kStopSignals[i], nullptr, &earlier) != 0 || earlier.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    g_installed[i] = sigaction(kStopSignals[i], &action, &g_earlier[i]) == 0;
  }
  AddEventSource(this);
}

StopSignals::~StopSignals() {
  RemoveEventSource(this);
  // The actions go back before the pipe closes, so the handler cannot write to a closed
  // descriptor.
  RestoreEarlierActions();
  if (read_fd_ < 0) return;
  close(g_write_fd);
  g_write_fd = -1;
  close(read_fd_);
}

bool StopSignals::Pump() {
  if (read_fd_ < 0) return false;
  unsigned char bytes[16];
  bool any = false;
  ssize_t n;
  while ((n = read(read_fd_, bytes, sizeof bytes)) > 0) {
    any = true;
    // Later bytes are still drained, but stop_ runs once.
    if (caught_ != 0) continue;
    caught_ = bytes[0];
    RestoreEarlierActions();
    if (stop_) stop_(caught_);
  }
  return any;
}

void EndBySignal(int signal_number) {
  signal(signal_number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  // A blocked signal would stay pending after raise instead of ending the process.
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal_number);
}

}  // namespace vez
