/*
 * Spawns a program with standard input from /dev/null and its output and error on two pipes, and
 * gathers what it writes. Start must come first; ReadLine and Wait then both pull bytes through
 * ReadAvailable, which appends them to out_ and err_ and sets a descriptor to -1 once its pipe
 * ends. ReadLine merely moves line_start_ along out_, so Wait still returns the lines already
 * read. RunProcess chains Start and Wait for a one-shot run, and ScratchSpace owns a temporary
 * directory.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace vez::test {
namespace {

// Inherited variables named in changes are dropped first, so setting one leaves no older duplicate
// beside it.
std::vector<std::string> MergedEnvironment(const EnvChanges& changes) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    if (!changes.count(name)) env.push_back(entry);
  }
  for (const auto& [name, value] : changes) {
    if (value) env.push_back(name + "=" + *value);
  }
  return env;
}

// The pointers refer into strings, which must outlive the result and stay unmodified; the closing
// null ends the array as exec expects.
std::vector<char*> CStrings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_fd_ >= 0) close(out_fd_);
  if (err_fd_ >= 0) close(err_fd_);
}

bool ChildProcess::Start(const std::vector<std::string>& argv, const EnvChanges& env) {
  int out_pipe[2], err_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0) return false;
  if (pipe2(err_pipe, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
  std::vector<std::string> args = argv;
  std::vector<std::string> envs = MergedEnvironment(env);
  std::vector<char*> c_args = CStrings(args);
  std::vector<char*> c_env = CStrings(envs);
  int rc = posix_spawn(&pid_, c_args[0], &actions, nullptr, c_args.data(), c_env.data());
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held these write ends, its reads would never reach end of file.
  close(out_pipe[1]);
  close(err_pipe[1]);
  out_fd_ = out_pipe[0];
  err_fd_ = err_pipe[0];
  if (rc != 0) {
    pid_ = -1;
    return false;
  }
  return true;
}

// poll skips negative descriptors, so once both pipes are closed this simply sleeps for
// timeout_ms.
void ChildProcess::ReadAvailable(int timeout_ms) {
  pollfd fds[2] = {{out_fd_, POLLIN, 0}, {err_fd_, POLLIN, 0}};
  if (poll(fds, 2, timeout_ms) <= 0) return;
  char buf[4096];
  // A hang-up can leave bytes in the pipe, so reading goes on until read returns 0.
  if (fds[0].revents & (POLLIN | POLLHUP)) {
    ssize_t n = read(out_fd_, buf, sizeof buf);
    if (n > 0) out_.append(buf, static_cast<std::size_t>(n));
    if (n <= 0) {
      close(out_fd_);
      out_fd_ = -1;
    }
  }
  if (fds[1].revents & (POLLIN | POLLHUP)) {
    ssize_t n = read(err_fd_, buf, sizeof buf);
    if (n > 0) err_.append(buf, static_cast<std::size_t>(n));
    if (n <= 0) {
      close(err_fd_);
      err_fd_ = -1;
    }
  }
}

std::optional<std::string> ChildProcess::ReadLine(int timeout_ms) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    std::size_t nl = out_.find('\n', line_start_);
    if (nl != std::string::npos) {
      std::string line = out_.substr(line_start_, nl - line_start_);
      line_start_ = nl + 1;
      return line;
    }
    // An unfinished last line is not returned here; it stays in out_ for Wait.
    if (out_fd_ < 0 || MsLeft(deadline) == 0) return std::nullopt;
    ReadAvailable(std::min(MsLeft(deadline), 100));
  }
}

ProcessResult ChildProcess::Wait(int timeout_ms) {
  ProcessResult result;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  int status = 0;
  while (pid_ > 0) {
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      pid_ = -1;
      break;
    }
    if (MsLeft(deadline) == 0) {
      result.timed_out = true;
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      pid_ = -1;
      break;
    }
    // Reading between the checks keeps the pipes from filling, which would block the child in
    // write and stop it from ever ending.
    ReadAvailable(20);
  }
  // Output may stay open in a grandchild; do not wait for it for ever.
  auto drain_deadline = Clock::now() + std::chrono::seconds(5);
  while ((out_fd_ >= 0 || err_fd_ >= 0) && MsLeft(drain_deadline) > 0) ReadAvailable(100);
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.out = out_;
  result.err = err_;
  return result;
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const EnvChanges& env,
                         int timeout_ms) {
  ChildProcess child;
  if (!child.Start(argv, env)) {
    ProcessResult failed;
    failed.err = "cannot start " + argv.front();
    return failed;
  }
  return child.Wait(timeout_ms);
}

ScratchSpace::ScratchSpace() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vez-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  owner_ = getpid();
}

ScratchSpace::~ScratchSpace() {
  std::error_code ignored;
  // An empty path_ means mkdtemp failed and there is nothing to remove; the error_code overload
  // keeps file system errors from throwing out of the destructor.
  if (!path_.empty() && getpid() == owner_) std::filesystem::remove_all(path_, ignored);
}

}  // namespace vez::test
