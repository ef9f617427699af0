// Windows of another process: send, post, IsWindow, addresses in shareable
// blocks, sends back while waiting, and what remains of a process that ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/ipc/peer_socket.h"
#include "platform/ipc/process_link.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/user.h"
#include "tests/ipc/ipc_peer.h"

namespace vez {
namespace {

using test::Peer;

// Written by HostProc when the peer sends kHostLength, and read by the test of the posted text.
WPARAM g_reported_length = 0;

LRESULT HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case test::kHostAnswer: return wParam * 100;
    case test::kHostLength: g_reported_length = wParam; return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// Gives each test its own started link, one host window in this process and a fresh peer process.
// A test may end the peer itself; TearDown then finds no window to close.
class CrossProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(test::IpcRuntimeDir().empty());
    std::string error;
    ASSERT_TRUE(link_.Start(&error)) << error;
    // SetUp runs for each test, but the window class is registered for the whole process, so the
    // static initialiser does it a single time and keeps the result.
    static const bool registered = [] {
      WNDCLASS wc;
      wc.lpfnWndProc = HostProc;
      wc.lpszClassName = "IpcHostWindow";
      return RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    host_ = CreateWindow("IpcHostWindow", "host", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    ASSERT_NE(host_, 0);
    ASSERT_TRUE(peer_.Start());
  }
  void TearDown() override {
    if (IsWindow(peer_.hwnd())) PostMessage(peer_.hwnd(), WM_CLOSE, 0, 0);
    DestroyWindow(host_);
    link_.Stop();
  }

  // A shareable block holding text; freed by the test.
  HGLOBAL TextBlock(const char* text) {
    // The block is returned with one lock still held. The text and its terminator must fit in 256
    // bytes, since strcpy does not check.
    HGLOBAL block = GlobalAlloc(gmShare | gmMoveable | gmZeroInit, 256);
    std::strcpy(static_cast<char*>(GlobalLock(block)), text);
    return block;
  }

  std::string EntryPath(HWND hwnd) {
    return link_.rendezvous().path() + "/window-" + std::to_string(hwnd);
  }

  ipc::ProcessLink link_;
  HWND host_ = 0;
  Peer peer_;
};

TEST_F(CrossProcess, ASendReachesTheOtherProcessAndBringsBackTheResult) {
  EXPECT_TRUE(IsWindow(peer_.hwnd()));
  EXPECT_FALSE(IsLocalWindow(peer_.hwnd()));
  EXPECT_NE(peer_.hwnd(), host_);
  EXPECT_EQ(SendMessage(peer_.hwnd(), test::kPeerDouble, 21, 0), 42);
}

TEST_F(CrossProcess, AWaitingSenderAnswersSendsMadeBackToIt) {
  // The peer asks host_ for kHostAnswer with 5 while this call still waits; HostProc returns 500
  // and the peer adds 1.
  EXPECT_EQ(SendMessage(peer_.hwnd(), test::kPeerCallBack, host_, 0), 501);
}

TEST_F(CrossProcess, AnAddressInAShareableBlockArrivesAsTheReceiversOwn) {
  HGLOBAL block = TextBlock("C:\\FONTS\\ARIAL.TTF");
  auto* text = static_cast<char*>(GlobalLock(block));
  EXPECT_EQ(SendMessage(peer_.hwnd(), test::kPeerLength, 0, reinterpret_cast<LPARAM>(text)), 18);
  // Offset 9 skips "C:\FONTS\" and leaves the 9 characters of ARIAL.TTF: the place within the
  // block must travel, not just the block.
  EXPECT_EQ(SendMessage(peer_.hwnd(), test::kPeerLength, 0, reinterpret_cast<LPARAM>(text + 9)),
            9);
  // Two unlocks match two locks, the one TextBlock took and the one above.
  GlobalUnlock(block);
  GlobalUnlock(block);
  EXPECT_EQ(GlobalFree(block), 0);
}

TEST_F(CrossProcess, APostedAddressStaysValidUntilTheMessageIsHandled) {
  HGLOBAL block = TextBlock("posted.ttf");
  // The loop below ends when this turns nonzero, so a value from an earlier test must go first.
  g_reported_length = 0;
  ASSERT_TRUE(PostMessage(peer_.hwnd(), test::kPeerPostedText, host_,
                          reinterpret_cast<LPARAM>(GlobalLock(block))));
  MSG msg;
  // The peer reports the length by a send of its own, which this loop lets in. It sleeps for about
  // five seconds in all at most: 500 rounds of 10 ms.
  for (int i = 0; i < 500 && g_reported_length == 0; ++i) {
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    usleep(10000);
  }
  EXPECT_EQ(g_reported_length, 10);
  GlobalFree(block);
}

TEST_F(CrossProcess, SystemMessagesDoNotTravel) {
  HGLOBAL block = TextBlock("renamed");
  LPARAM text = reinterpret_cast<LPARAM>(GlobalLock(block));
  EXPECT_EQ(SendMessage(peer_.hwnd(), WM_SETTEXT, 0, text), 0);
  // The title must still have its 4 characters, which shows that the text sent above did not reach
  // the peer's window.
  EXPECT_EQ(SendMessage(peer_.hwnd(), test::kPeerTextLength, 0, 0), 4) << "still \"peer\"";
  GlobalFree(block);
}

TEST_F(CrossProcess, ABlockAddressBeyondTheBlockArrivesAsZero) {
  HGLOBAL block = TextBlock("short");
  bool busy = false;
  auto owner = link_.rendezvous().OwnerOf(peer_.hwnd());
  ASSERT_TRUE(owner);
  int fd = ipc::ConnectToPeer(link_.rendezvous().SocketPath(*owner), &busy);
  ASSERT_GE(fd, 0);
  fcntl(fd, F_SETFL, 0);  // this test waits for the answer itself
  // Built by hand so that the offset can be chosen freely: 256 bytes were asked for, so 255 is the
  // last offset within them.
  ipc::Request r;
  r.serial = 9;
  r.kind = ipc::kSend;
  r.param_kind = ipc::kBlockAddress;
  r.hwnd = peer_.hwnd();
  r.message = test::kPeerLength;
  r.block = block;
  r.lParam = 256;  // one past the end
  auto packet = ipc::Encode(r);
  ASSERT_EQ(send(fd, packet.data(), packet.size(), 0), static_cast<ssize_t>(packet.size()));
  BYTE reply[ipc::kReplySize];
  ASSERT_EQ(recv(fd, reply, sizeof reply, 0), static_cast<ssize_t>(sizeof reply));
  auto decoded = ipc::DecodeReply(reply, sizeof reply);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->serial, 9u);
  // -1 is PeerProc's answer to a null text, so the peer got zero instead of an address past the
  // block.
  EXPECT_EQ(decoded->result, -1) << "the peer saw lParam 0";
  close(fd);
  GlobalFree(block);
}

TEST_F(CrossProcess, AWindowWhoseProcessEndedIsNoLongerAWindow) {
  HWND gone = peer_.hwnd();
  // The entry must be seen first, or its absence at the end would prove nothing.
  ASSERT_TRUE(std::filesystem::exists(EntryPath(gone)));
  // The peer leaves by _exit before it can answer, so the waiting send must end with 0 instead of
  // hanging.
  EXPECT_EQ(SendMessage(gone, test::kPeerCrash, 0, 0), 0);
  EXPECT_EQ(peer_.Wait(20000).exit_code, 3);
  EXPECT_FALSE(IsWindow(gone));
  EXPECT_FALSE(PostMessage(gone, test::kPeerDouble, 1, 0));
  EXPECT_FALSE(std::filesystem::exists(EntryPath(gone))) << "the stale entry is removed";
}

TEST_F(CrossProcess, AProcessThatClosesLeavesNoEntries) {
  HWND peer = peer_.hwnd();
  // Looked up while the window lives, because the owner is needed for the socket path that is
  // checked after the process has gone.
  auto owner = link_.rendezvous().OwnerOf(peer);
  ASSERT_TRUE(owner);
  ASSERT_TRUE(PostMessage(peer, WM_CLOSE, 0, 0));
  EXPECT_EQ(peer_.Wait(20000).exit_code, 0);
  EXPECT_FALSE(std::filesystem::exists(EntryPath(peer)));
  EXPECT_FALSE(std::filesystem::exists(link_.rendezvous().SocketPath(*owner)));
  EXPECT_FALSE(IsWindow(peer));
}

// The watcher learns of the end without asking: the wait for the link's
// descriptor wakes when the peer's connection closes.
TEST_F(CrossProcess, AWatchedWindowIsReportedOnceItsProcessEndsOrLeaves) {
  const struct {
    const char* name;
    UINT message;
    int exit_code;
  } cases[] = {
      {"the process ends at once", test::kPeerCrash, 3},
      {"the process closes its window and leaves", WM_CLOSE, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::Peer peer;
    ASSERT_TRUE(peer.Start());
    int told = 0;
    link_.WatchWindow(peer.hwnd(), [&told] { ++told; });
    // An answered send followed by a pump shows that ordinary traffic does not set off the
    // callback.
    EXPECT_EQ(SendMessage(peer.hwnd(), test::kPeerDouble, 2, 0), 4);
    link_.Pump();
    EXPECT_EQ(told, 0) << "not while the window is there";
    ASSERT_TRUE(PostMessage(peer.hwnd(), c.message, 0, 0));
    // At most 20 waits of a second each; Pump follows every wait, whether the descriptor woke it
    // or the time ran out.
    for (int waits = 0; told == 0 && waits < 20; ++waits) {
      pollfd fd{link_.WaitDescriptor(), POLLIN, 0};
      poll(&fd, 1, 1000);
      link_.Pump();
    }
    EXPECT_EQ(told, 1);
    EXPECT_EQ(peer.Wait(20000).exit_code, c.exit_code);
    link_.Pump();
    EXPECT_EQ(told, 1) << "once";
  }
}

}  // namespace
}  // namespace vez
