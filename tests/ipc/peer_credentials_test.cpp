// A process of another user is refused at both ends of a connection: the
// listener closes a connection whose peer credentials name another user,
// and a connecting process refuses a listener of another user.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/ipc/peer_socket.h"
#include "platform/ipc/process_link.h"
#include "platform/ipc/wire_format.h"
#include "platform/user/user.h"
#include "tests/support/child_process.h"

namespace vez {
namespace {

constexpr uid_t kOtherUser = 65534;

// Runs a listening link as another user in a forked child; the child's
// socket path comes back through a pipe.
class OtherUsersListener {
 public:
  explicit OtherUsersListener(const std::string& runtime_dir) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(pipe_fds[0]);
      Serve(runtime_dir, pipe_fds[1]);
      _exit(0);
    }
    close(pipe_fds[1]);
    char buf[512] = {};
    ssize_t n = read(pipe_fds[0], buf, sizeof buf - 1);
    close(pipe_fds[0]);
    if (n > 0) socket_path_.assign(buf, static_cast<std::size_t>(n));
  }
  ~OtherUsersListener() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& socket_path() const { return socket_path_; }

 private:
  [[noreturn]] static void Serve(const std::string& runtime_dir, int report_fd) {
    if (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0) _exit(1);
    setenv("XDG_RUNTIME_DIR", runtime_dir.c_str(), 1);
    ipc::ProcessLink link;
    std::string error;
    if (!link.Start(&error)) _exit(2);
    std::string path = link.rendezvous().SocketPath(link.endpoint());
    if (write(report_fd, path.data(), path.size()) < 0) _exit(3);
    close(report_fd);
    for (;;) {
      MSG msg;
      GetMessage(&msg, 0, 0, 0);
    }
  }

  pid_t pid_ = -1;
  std::string socket_path_;
};

TEST(PeerCredentials, AnotherUsersProcessIsRefusedAtBothEnds) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
  test::ScratchSpace space;
  std::string runtime = space.path() + "/other";
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  ASSERT_EQ(chown(runtime.c_str(), kOtherUser, kOtherUser), 0);
  ASSERT_EQ(chmod(space.path().c_str(), 0711), 0);
  OtherUsersListener other(runtime);
  ASSERT_FALSE(other.socket_path().empty()) << "the other user's listener did not start";

  // This process connects (root may pass the directory's permissions).
  bool busy = false;
  EXPECT_EQ(ipc::ConnectToPeer(other.socket_path(), &busy), -1)
      << "the listener is another user's";

  int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, other.socket_path().c_str(), sizeof addr.sun_path - 1);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ipc::Request r;
  r.kind = ipc::kIsWindow;
  r.hwnd = 2;
  auto packet = ipc::Encode(r);
  send(fd, packet.data(), packet.size(), MSG_NOSIGNAL);
  BYTE reply[ipc::kReplySize];
  ssize_t n = recv(fd, reply, sizeof reply, 0);
  EXPECT_TRUE(n == 0 || (n < 0 && errno == ECONNRESET)) << "closed without an answer: " << n;
  close(fd);
}

}  // namespace
}  // namespace vez
