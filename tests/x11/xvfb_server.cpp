/*
 * Runs Xvfb as a child process and ties its life to an object. Start finds the program, forks, and
 * waits on a pipe for the display number, from which the object's ":N" is made. Kill ends the
 * child and reaps it, and the destructor calls it too.
 */
#include "tests/x11/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>

namespace vez::test {
namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr int kStopTimeoutMs = 3000;

// The display number Xvfb writes to the descriptor once it listens.
std::string ReadDisplayNumber(int fd, pid_t pid) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  while (text.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The deadline covers the whole wait, so a number arriving in pieces does not start the time
    // anew.
    if (left.count() <= 0) return {};
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
    char buf[32];
    const ssize_t n = read(fd, buf, sizeof(buf));
    // A read of 0 means the child ended without writing a full line.
    if (n <= 0) return {};
    text.append(buf, static_cast<std::size_t>(n));
    if (waitpid(pid, nullptr, WNOHANG) == pid) return {};
  }
  return text.substr(0, text.find('\n'));
}

}  // namespace

std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty entry in PATH stands for the current directory.
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

std::unique_ptr<XvfbServer> XvfbServer::Start(std::string* why, int width, int height) {
  const std::string xvfb = FindOnPath("Xvfb");
  if (xvfb.empty()) {
    *why = "Xvfb is not installed (Debian package xvfb)";
    return nullptr;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    *why = "no pipe for Xvfb";
    return nullptr;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      dup2(devnull, STDIN_FILENO);
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
    }
    // The write end stays open across execl, so Xvfb can be given its number.
    const std::string fd_text = std::to_string(fds[1]);
    execl(xvfb.c_str(), "Xvfb", "-displayfd", fd_text.c_str(), "-screen", "0", screen.c_str(),
          "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    // _exit skips the exit handlers and buffered output copied from the test program by fork.
    _exit(127);
  }
  // The parent's copy has to go, or the pipe would never report its end when the child dies.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    *why = "could not start Xvfb";
    return nullptr;
  }
  const std::string number = ReadDisplayNumber(fds[0], pid);
  close(fds[0]);
  if (number.empty()) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    *why = "Xvfb did not come up";
    return nullptr;
  }
  return std::unique_ptr<XvfbServer>(new XvfbServer(pid, ":" + number));
}

// Now and then Xvfb takes SIGTERM and goes on waiting for its clients; a
// server that has not ended soon after is killed, so no test waits for it
// for ever.
void XvfbServer::Kill() {
  // Makes a second call do nothing, as when the destructor follows an explicit Kill. A pid of 0
  // would also signal the caller's own process group.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStopTimeoutMs);
  // waitpid gives 0 while the server still runs. It is asked every 10 ms, for up to 3 seconds, and
  // the call that sees the end also reaps the child.
  while (waitpid(pid_, nullptr, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      break;
    }
    usleep(10000);
  }
  pid_ = 0;
}

XvfbServer::~XvfbServer() { Kill(); }

}  // namespace vez::test
