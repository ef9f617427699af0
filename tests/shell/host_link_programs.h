// The real programs in a directory of their own: vez and vez-host linked
// (or copied) into a scratch bin directory, so that a test can put a
// settings file beside them without touching the build's bin directory,
// with a rendezvous, a temporary directory and a trace file of their own.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ipc/process_link.h"
#include "tests/support/child_process.h"

namespace vez::test {

class ProgramSandbox {
 public:
  ProgramSandbox();
  bool ok() const { return ok_; }
  std::string bin(const std::string& program) const { return space_.file("bin/" + program); }
  std::string runtime_dir() const { return space_.file("run"); }
  // The programs' TMPDIR, where vez puts its temporary native files.
  std::string tmp_dir() const { return space_.file("tmp"); }
  // Writes krv.ini beside the programs.
  void WriteSettings(const std::string& text) const;
  // Environment for the programs: the rendezvous, TMPDIR, the trace, no
  // display.
  EnvChanges Environment() const;
  // The trace lines vez wrote (VEZ_TRACE).
  std::vector<std::string> Trace() const;
  // Runs vez-host with the arguments.
  ProcessResult RunHost(const std::vector<std::string>& args) const;

 private:
  ScratchSpace space_;
  bool ok_ = false;
};

// Lines of a text, without their newlines.
std::vector<std::string> Lines(const std::string& text);
// The lines that start with the prefix.
std::vector<std::string> LinesStarting(const std::vector<std::string>& lines,
                                       const std::string& prefix);

// A host inside the test process: its own link (in the sandbox's
// rendezvous) and a window that records what arrives.
class InProcessHost {
 public:
  explicit InProcessHost(const ProgramSandbox& sandbox);
  ~InProcessHost();
  bool ok() const { return window_ != 0; }
  HWND window() const { return window_; }

  struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::string path;  // FM_RESULT: the text in the result block
  };
  const std::vector<Message>& received() const;
  void ClearReceived();
  // Runs inside the host's handler after each FM_STARTED or FM_RESULT has
  // been recorded (while vez waits for its send to return).
  void SetReaction(std::function<void(const Message&)> reaction);

  // Runs vez with the arguments, answering messages, until it ends (or is
  // killed after timeout_ms).
  ProcessResult RunVez(const std::vector<std::string>& args, int timeout_ms = 30000);
  // Pumps messages until the child has ended or the time is up.
  ProcessResult PumpUntilEnd(ChildProcess& child, int timeout_ms);

 private:
  const ProgramSandbox& sandbox_;
  std::string saved_runtime_;
  ipc::ProcessLink link_;
  HWND window_ = 0;
};

}  // namespace vez::test
