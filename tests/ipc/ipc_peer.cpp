/*
 * Provides both ends of a helper process: Peer::Start launches this same program again with one
 * test selected, and that test makes a window and serves its messages until WM_DESTROY ends the
 * loop. The two sides agree on one printed line, "PEER " and the handle, from which Start takes
 * hwnd_. IpcRuntimeDir settles the directory they share, which the child gets through its
 * environment.
 */
#include "tests/ipc/ipc_peer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/ipc/process_link.h"
#include "platform/user/user.h"

namespace vez::test {
namespace {

constexpr const char* kPeerVariable = "VEZ_IPC_PEER";
constexpr int kStartTimeoutMs = 20000;

LRESULT PeerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const char* text = reinterpret_cast<const char*>(lParam);
  switch (message) {
    case kPeerDouble: return wParam * 2;
    case kPeerLength: return text ? static_cast<LRESULT>(std::strlen(text)) : -1;
    case kPeerCallBack: return SendMessage(wParam, kHostAnswer, 5, 0) + 1;
    case kPeerPostedText:
      SendMessage(wParam, kHostLength, text ? static_cast<WPARAM>(std::strlen(text)) : 0xFFFF, 0);
      return 0;
    // _exit runs no destructors, so the link is not stopped in the usual way and the sender gets
    // no result from here.
    case kPeerCrash: _exit(3);
    case kPeerTextLength: return static_cast<LRESULT>(WindowText(hwnd).size());
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

std::string SelfPath() {
  char buf[PATH_MAX];
  // readlink adds no terminator, so the length comes from n.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

const std::string& IpcRuntimeDir() {
  // A peer inherits its parent's directory; the parent's goes when it exits.
  static const std::unique_ptr<ScratchSpace> space =
      std::getenv(kPeerVariable) ? nullptr : std::make_unique<ScratchSpace>();
  // space has to be initialised before path, which reads it; in a peer it is null and the
  // inherited variable is used as it is.
  static const std::string path = [] {
    if (!space) return std::string(std::getenv("XDG_RUNTIME_DIR"));
    setenv("XDG_RUNTIME_DIR", space->path().c_str(), 1);
    return space->path();
  }();
  return path;
}

// Set at start, before the tests make links.
static const bool kRuntimeDirReady = !IpcRuntimeDir().empty();

bool Peer::Start() {
  if (!child_.Start({SelfPath(), "--gtest_filter=IpcPeer.Serve"}, {{kPeerVariable, "1"}})) {
    return false;
  }
  // Other lines, such as the test framework's own output, are skipped, and the timeout is given
  // afresh for each line.
  while (std::optional<std::string> line = child_.ReadLine(kStartTimeoutMs)) {
    if (line->rfind("PEER ", 0) == 0) {
      hwnd_ = static_cast<HWND>(std::atoi(line->c_str() + 5));
      return hwnd_ != 0;
    }
  }
  return false;
}

// The peer itself; a plain run of the tests skips it.
TEST(IpcPeer, Serve) {
  if (!std::getenv(kPeerVariable)) GTEST_SKIP() << "runs only as the peer of another test";
  ipc::ProcessLink link;
  std::string error;
  ASSERT_TRUE(link.Start(&error)) << error;
  WNDCLASS wc;
  wc.lpfnWndProc = PeerProc;
  wc.lpszClassName = "IpcPeerWindow";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND hwnd = CreateWindow("IpcPeerWindow", "peer", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_NE(hwnd, 0);
  std::printf("PEER %u\n", static_cast<unsigned>(hwnd));
  // Stdout into a pipe is buffered, so without the flush the line could stay here while the
  // message loop runs and the parent waits.
  std::fflush(stdout);
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
}

}  // namespace vez::test
