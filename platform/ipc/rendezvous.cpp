/*
 * Records in a per-user directory which endpoint holds which window handle, and probes sockets to
 * tell live endpoints from dead ones. Open must succeed first: until it sets dir_fd_, lookups find
 * nothing and claims fail. Methods that claim or remove window entries take the directory lock
 * themselves and then call helpers that do not, while lookups run without it.
 */
#include "platform/ipc/rendezvous.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>

namespace vez::ipc {
namespace {

constexpr mode_t kDirMode = 0700;
constexpr mode_t kEntryMode = 0600;
constexpr const char* kSocketSuffix = ".socket";
constexpr const char* kWindowPrefix = "window-";
// Twice the longest valid endpoint name, so an overlong entry is still too long after the read
// cuts it and fails IsEndpointName.
constexpr std::size_t kMaxEntryText = 64;

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

std::string WindowEntryName(HWND handle) { return kWindowPrefix + std::to_string(handle); }

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

std::string RendezvousPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (IsAbsolute(runtime)) return std::string(runtime) + "/vez";
  const char* tmp = std::getenv("TMPDIR");
  std::string base = IsAbsolute(tmp) ? tmp : "/tmp";
  return base + "/vez-" + std::to_string(geteuid());
}

bool IsEndpointName(std::string_view name) {
  // The shortest name has 11 characters: p, one digit, the dash and 8 hex digits. In p123-0a1b2c3d
  // the dash is at 4, and 13 - 4 - 1 = 8 characters follow it.
  if (name.size() < 11 || name.size() > 32 || name[0] != 'p') return false;
  std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash < 2 || name.size() - dash - 1 != 8) return false;
  for (std::size_t i = 1; i < dash; ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
  }
  for (std::size_t i = dash + 1; i < name.size(); ++i) {
    char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string NewEndpointName() {
  std::random_device random;
  char buf[40];
  // Zero padding keeps the tail at the 8 lower-case digits IsEndpointName demands; the random
  // value helps tell this process from an earlier one with the same pid.
  std::snprintf(buf, sizeof buf, "p%ld-%08x", static_cast<long>(getpid()),
                static_cast<unsigned>(random()));
  return buf;
}

bool EndpointAlive(const std::string& socket_path) {
  sockaddr_un addr{};
  if (socket_path.size() >= sizeof addr.sun_path) return false;
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, socket_path.c_str(), socket_path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return true;  // cannot tell: leave its entries alone
  int rc = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  int err = errno;
  close(fd);
  if (rc == 0) return true;
  // A full backlog still means somebody listens.
  return !(err == ECONNREFUSED || err == ENOENT || err == ENOTSOCK);
}

Rendezvous::~Rendezvous() {
  if (dir_fd_ >= 0) close(dir_fd_);
}

bool Rendezvous::Open(std::string* error) {
  path_ = RendezvousPath();
  if (mkdir(path_.c_str(), kDirMode) != 0 && errno != EEXIST) {
    *error = "cannot create " + path_ + ": " + std::strerror(errno);
    return false;
  }
  // A symbolic link at the path fails here. The checks below go through the descriptor, so they
  // hold for the very directory used later, even if the path is replaced meanwhile.
  int fd = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot open " + path_ + " (not a directory of its own?)";
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
    close(fd);
    *error = path_ + " belongs to another user";
    return false;
  }
  if ((st.st_mode & 077) != 0 && fchmod(fd, kDirMode) != 0) {
    close(fd);
    *error = path_ + " is open to others and cannot be closed";
    return false;
  }
  dir_fd_ = fd;
  return true;
}

std::string Rendezvous::SocketPath(std::string_view endpoint) const {
  return path_ + "/" + std::string(endpoint) + kSocketSuffix;
}

// The flock belongs to the open directory description, which Locks on one Rendezvous share. A
// second Lock inside the first would not wait, and its end would release the outer one, so helpers
// called under the lock must not take it.
Rendezvous::Lock::Lock(const Rendezvous& r) : fd_(r.dir_fd_) {
  if (fd_ >= 0) {
    while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
}

Rendezvous::Lock::~Lock() {
  if (fd_ >= 0) flock(fd_, LOCK_UN);
}

bool Rendezvous::ClaimHandle(HWND handle, std::string_view endpoint) {
  if (dir_fd_ < 0) return false;
  Lock lock(*this);
  std::string name = WindowEntryName(handle);
  // O_EXCL makes the create fail when the handle is taken. The lock keeps Sweep from meeting the
  // entry before its owner is written, when it would be removed as unreadable.
  int fd = openat(dir_fd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                  kEntryMode);
  if (fd < 0) return false;
  bool written = write(fd, endpoint.data(), endpoint.size()) ==
                 static_cast<ssize_t>(endpoint.size());
  close(fd);
  if (!written) unlinkat(dir_fd_, name.c_str(), 0);
  return written;
}

void Rendezvous::ReleaseHandle(HWND handle, std::string_view endpoint) {
  if (dir_fd_ < 0) return;
  Lock lock(*this);
  RemoveIfOwnedBy(WindowEntryName(handle), endpoint);
}

std::optional<std::string> Rendezvous::ReadEntry(const std::string& name) const {
  int fd = openat(dir_fd_, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  char buf[kMaxEntryText + 1];
  ssize_t n = read(fd, buf, kMaxEntryText);
  close(fd);
  // An empty entry reads as having no owner; an unlocked OwnerOf can meet one between the create
  // and the write of a claim.
  if (n <= 0) return std::nullopt;
  std::string text(buf, static_cast<std::size_t>(n));
  if (!IsEndpointName(text)) return std::nullopt;
  return text;
}

std::optional<std::string> Rendezvous::OwnerOf(HWND handle) const {
  if (dir_fd_ < 0 || handle == 0) return std::nullopt;
  return ReadEntry(WindowEntryName(handle));
}

// The caller must hold the lock. The owner is read again under it because the handle may have
// passed to another endpoint since the caller looked it up.
void Rendezvous::RemoveIfOwnedBy(const std::string& name, std::string_view owner) {
  std::optional<std::string> now = ReadEntry(name);
  if (now && *now == owner) unlinkat(dir_fd_, name.c_str(), 0);
}

void Rendezvous::RemoveStaleHandle(HWND handle, std::string_view dead_owner) {
  if (dir_fd_ < 0) return;
  Lock lock(*this);
  RemoveIfOwnedBy(WindowEntryName(handle), dead_owner);
}

void Rendezvous::RemoveSocket(std::string_view endpoint) {
  if (dir_fd_ < 0) return;
  std::string name = std::string(endpoint) + kSocketSuffix;
  unlinkat(dir_fd_, name.c_str(), 0);
}

void Rendezvous::Sweep() {
  if (dir_fd_ < 0) return;
  Lock lock(*this);
  // closedir closes the descriptor it was given, so it gets a duplicate; dir_fd_ stays open and
  // the lock stays held.
  int fd = dup(dir_fd_);
  if (fd < 0) return;
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return;
  }
  std::map<std::string, bool> alive;  // by endpoint name
  auto is_alive = [&](const std::string& endpoint) {
    auto it = alive.find(endpoint);
    if (it == alive.end()) it = alive.emplace(endpoint, EndpointAlive(SocketPath(endpoint))).first;
    return it->second;
  };
  // Names are collected first and removed after the scan, so that removals do not disturb readdir.
  std::vector<std::string> doomed;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name.rfind(kWindowPrefix, 0) == 0) {
      std::optional<std::string> owner = ReadEntry(name);
      if (!owner || !is_alive(*owner)) doomed.push_back(name);
    } else if (EndsWith(name, kSocketSuffix)) {
      std::string endpoint = name.substr(0, name.size() - std::strlen(kSocketSuffix));
      // A socket file whose name is not well formed is left alone, whereas a window entry with
      // unreadable content is removed.
      if (IsEndpointName(endpoint) && !is_alive(endpoint)) doomed.push_back(name);
    }
  }
  closedir(dir);
  for (const std::string& name : doomed) unlinkat(dir_fd_, name.c_str(), 0);
}

}  // namespace vez::ipc
