// Running another program from a test: its standard output and error
// captured, its environment adjusted, and a time limit after which it is
// killed (a hang fails the test instead of stalling it).
#pragma once

#include <sys/types.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vez::test {

struct ProcessResult {
  int exit_code = -1;   // the exit status, or -1 when killed by a signal
  int signal = 0;       // the signal that ended it, 0 if none
  bool timed_out = false;
  std::string out;
  std::string err;
};

// Environment changes: a value sets the variable, nullopt removes it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();  // kills the child if it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Start(const std::vector<std::string>& argv, const EnvChanges& env = {});
  pid_t pid() const { return pid_; }
  // The next line of standard output (without its newline), or nothing
  // when the output ends or timeout_ms passes first.
  std::optional<std::string> ReadLine(int timeout_ms);
  // Waits for the end (killing the child after timeout_ms), collecting the
  // rest of its output.
  ProcessResult Wait(int timeout_ms);

 private:
  void ReadAvailable(int timeout_ms);

  pid_t pid_ = -1;
  int out_fd_ = -1;
  int err_fd_ = -1;
  std::string out_;
  std::string err_;
  std::size_t line_start_ = 0;
};

ProcessResult RunProcess(const std::vector<std::string>& argv, const EnvChanges& env = {},
                         int timeout_ms = 60000);

// A fresh directory, removed with everything in it at the end (by the
// process that made it: a forked child that exits leaves it to its parent).
class ScratchSpace {
 public:
  ScratchSpace();
  ~ScratchSpace();
  ScratchSpace(const ScratchSpace&) = delete;
  ScratchSpace& operator=(const ScratchSpace&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  pid_t owner_ = 0;
};

// The program's path in the build's bin directory.
inline std::string BinPath(const std::string& program) {
  const char* dir = std::getenv("VEZ_BIN_DIR");
#ifdef VEZ_BIN_DIR
  if (!dir || !*dir) dir = VEZ_BIN_DIR;
#endif
  return std::string(dir ? dir : ".") + "/" + program;
}

}  // namespace vez::test
