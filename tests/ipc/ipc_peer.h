// A second process for the cross-process tests: this test program run
// again with VEZ_IPC_PEER set, so that it runs only the peer "test", which
// starts its own link, makes one window and serves it until it is closed.
// It prints "PEER <handle>" once the window is there.
#pragma once

#include <optional>
#include <string>

#include "platform/kernel/win_types.h"
#include "platform/user/window_messages.h"
#include "tests/support/child_process.h"

namespace vez::test {

// What the peer's window does.
constexpr UINT kPeerDouble = WM_USER + 1;      // returns wParam * 2
constexpr UINT kPeerLength = WM_USER + 2;      // returns strlen of the text at lParam, -1 for 0
constexpr UINT kPeerCallBack = WM_USER + 3;    // sends kHostAnswer (5) to window wParam, returns its result + 1
constexpr UINT kPeerPostedText = WM_USER + 4;  // sends kHostLength (strlen at lParam) to window wParam
constexpr UINT kPeerCrash = WM_USER + 5;       // ends the process at once, leaving its entries
constexpr UINT kPeerTextLength = WM_USER + 6;  // returns the length of its window text
// What the test's own window is asked by the peer.
constexpr UINT kHostAnswer = WM_USER + 10;
constexpr UINT kHostLength = WM_USER + 11;

// Every ipc test program meets its peers in a rendezvous of its own: a
// scratch XDG_RUNTIME_DIR, set before any link starts and inherited by the
// peers it runs. The directory (made on first use):
const std::string& IpcRuntimeDir();

class Peer {
 public:
  // Starts the peer; false when it does not announce its window in time.
  bool Start();
  HWND hwnd() const { return hwnd_; }
  ProcessResult Wait(int timeout_ms) { return child_.Wait(timeout_ms); }

 private:
  ChildProcess child_;
  HWND hwnd_ = 0;
};

}  // namespace vez::test
