/*
 * Wraps Unix sequenced-packet sockets so that callers see whole messages and three outcomes: done,
 * try later, or closed. One side listens and accepts, the other connects, and both compare the
 * peer's user with their own before handing out a descriptor. Calls interrupted by a signal are
 * repeated here. Nothing waits for a peer: a full or empty socket is reported, and the caller does
 * the polling.
 */
#include "platform/ipc/peer_socket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vez::ipc {
namespace {

// Connections that may wait to be accepted; beyond that ConnectToPeer reports busy.
constexpr int kBacklog = 64;
constexpr mode_t kSocketMask = 0177;  // leaves 0600

bool MakeAddress(const std::string& path, sockaddr_un* addr) {
  *addr = sockaddr_un{};
  // A path as long as sun_path is refused too, because the closing zero copied below needs a
  // place.
  if (path.empty() || path.size() >= sizeof addr->sun_path) return false;
  addr->sun_family = AF_UNIX;
  std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
  return true;
}

int NewSocket() { return socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

}  // namespace

bool PeerIsThisUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) return false;
  return cred.uid == geteuid();
}

int ListenAt(const std::string& path, std::string* error) {
  sockaddr_un addr;
  if (!MakeAddress(path, &addr)) {
    *error = "socket path too long: " + path;
    return -1;
  }
  int fd = NewSocket();
  if (fd < 0) {
    *error = std::string("cannot make a socket: ") + std::strerror(errno);
    return -1;
  }
  // The directory is the user's alone; the entry is made owner-only too,
  // mode 0600 from its first moment (bind gives the file 0777 less the mask).
  mode_t old_mask = umask(kSocketMask);
  int rc = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  // The mask belongs to the whole process, so it is put back at once, on failure too. umask leaves
  // errno alone, so the message below still tells why bind failed.
  umask(old_mask);
  if (rc != 0 || listen(fd, kBacklog) != 0) {
    *error = "cannot listen at " + path + ": " + std::strerror(errno);
    // Closed after the message is built, as close may change errno.
    close(fd);
    return -1;
  }
  return fd;
}

int AcceptPeer(int listen_fd) {
  for (;;) {
    int fd = accept4(listen_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (PeerIsThisUser(fd)) return fd;
    // A refused peer does not end the search; the next waiting connection is tried until accept4
    // has none.
    close(fd);
  }
}

int ConnectToPeer(const std::string& path, bool* busy) {
  *busy = false;
  sockaddr_un addr;
  if (!MakeAddress(path, &addr)) return -1;
  int fd = NewSocket();
  if (fd < 0) return -1;
  int rc;
  do {
    rc = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    *busy = errno == EAGAIN;
    close(fd);
    return -1;
  }
  if (!PeerIsThisUser(fd)) {
    close(fd);
    return -1;
  }
  return fd;
}

// MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE. A packet is sent
// whole or not at all, so there is no remainder to send.
Io SendPacket(int fd, const void* data, std::size_t size) {
  for (;;) {
    ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n == static_cast<ssize_t>(size)) return Io::Done;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Io::WouldBlock;
    return Io::Closed;
  }
}

Io ReceivePacket(int fd, void* data, std::size_t capacity, std::size_t* size) {
  for (;;) {
    ssize_t n = recv(fd, data, capacity, 0);
    if (n > 0) {
      *size = static_cast<std::size_t>(n);
      return Io::Done;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Io::WouldBlock;
    return Io::Closed;  // 0: the peer closed the connection
  }
}

}  // namespace vez::ipc
