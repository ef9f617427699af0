// One run of vez as a host runs it: the host's window, the child process,
// the messages and the replies.
//
// The steps, as a host in any language would take them:
//  1. make a window in vez's window system (its handle goes on vez's
//     command line);
//  2. start vez: "vez HOSTWND @FONT [OPTHANDLE]" (one-shot),
//     "vez HOSTWND FONT [OPTHANDLE]" (resident) or "vez HOSTWND" (dialog);
//  3. answer messages until vez ends: FM_STARTED (wParam: vez's window),
//     FM_RESULT (lParam: the result block with the native file's path, to be
//     copied before returning; 0 when there is no file);
//  4. resident mode: after each FM_RESULT, send FM_IMPORT (wParam: an
//     options block or 0, lParam: the path in a shareable block) for the
//     next font, and FM_CLOSE when there are no more.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/kernel/win_types.h"
#include "tools/vez-host/child_watch.h"
#include "tools/vez-host/host_options.h"

namespace vez::host {

class HostSession {
 public:
  // outputs: where each font's native file is copied (PlanOutputs).
  HostSession(const HostOptions& options, std::vector<std::string> outputs);
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // Runs everything; the process's exit status.
  int Run();

  // The host window's messages (its window procedure calls this).
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  bool MakeWindow();
  HGLOBAL MakeOptionsBlock() const;
  std::vector<std::string> VezCommandLine(const std::string& vez_path);
  bool StartVez();
  void OnStarted(WPARAM wParam, LPARAM lParam);
  void OnResult(WPARAM wParam, LPARAM lParam);
  void NextStep();
  bool SendImport(const std::string& font);
  void CheckChild();
  void ChildEnded(int status);
  void CopyResult(const std::string& path);
  void PrintOutcome(int status) const;

  HostOptions options_;
  std::vector<std::string> outputs_;
  HWND window_ = 0;
  HWND vez_window_ = 0;
  pid_t child_ = -1;
  ChildWatch child_watch_{[this](int status) { ChildEnded(status); }};
  bool child_polled_ = false;  // no process descriptor: a timer looks instead
  int child_status_ = 0;
  bool child_ended_ = false;
  std::size_t next_font_ = 1;  // the first font goes on the command line
  std::size_t current_font_ = 0;  // the font of the import under way
  bool closing_ = false;
  int replies_ = 0;
  int files_ = 0;
  bool copy_failed_ = false;
};

}  // namespace vez::host
