// The rendezvous: the per-user directory where the processes of vez's
// window system find each other.
//
// Place: $XDG_RUNTIME_DIR/vez when XDG_RUNTIME_DIR is set (an absolute
// path), else $TMPDIR/vez-<uid> (else /tmp/vez-<uid>). The directory is
// made with mode 0700 and refused unless it is a real directory (not a
// symbolic link) owned by this user; extra permission bits of an own
// directory are removed. Every entry in it is made with mode 0600.
//
// Entries:
//   <endpoint>.socket  the listening socket of one process; an endpoint
//                      name is "p<pid>-<8 hexadecimal digits>"
//   window-<N>         window handle N (decimal) is taken; the file holds
//                      the endpoint name of the process that has it
//
// An endpoint is alive while something accepts connections on its socket.
// Entries of dead endpoints are stale: the sweep at start removes them, and
// a lookup that meets one removes it. Claims and removals take an exclusive
// lock on the directory (flock), so a sweep never removes a fresh claim.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/kernel/win_types.h"

namespace vez::ipc {

// Where the directory is (or would be), from the environment.
std::string RendezvousPath();

class Rendezvous {
 public:
  Rendezvous() = default;
  ~Rendezvous();
  Rendezvous(const Rendezvous&) = delete;
  Rendezvous& operator=(const Rendezvous&) = delete;

  // Makes or checks the directory. False, with a reason, when it is not
  // safe to use.
  bool Open(std::string* error);
  bool IsOpen() const { return dir_fd_ >= 0; }
  const std::string& path() const { return path_; }

  std::string SocketPath(std::string_view endpoint) const;

  // Takes handle N for the endpoint; false when it is taken already.
  bool ClaimHandle(HWND handle, std::string_view endpoint);
  // Gives up a handle this endpoint holds.
  void ReleaseHandle(HWND handle, std::string_view endpoint);
  // The endpoint that holds the handle, if any.
  std::optional<std::string> OwnerOf(HWND handle) const;
  // Removes the entry if the given (dead) endpoint still holds it.
  void RemoveStaleHandle(HWND handle, std::string_view dead_owner);
  // Removes this endpoint's socket entry.
  void RemoveSocket(std::string_view endpoint);

  // Removes the entries of every endpoint that is not alive.
  void Sweep();

  // The directory lock, held while the object lives.
  class Lock {
   public:
    explicit Lock(const Rendezvous& r);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    int fd_;
  };

 private:
  std::optional<std::string> ReadEntry(const std::string& name) const;
  void RemoveIfOwnedBy(const std::string& name, std::string_view owner);

  std::string path_;
  int dir_fd_ = -1;
};

// True when an endpoint name is well formed ("p" digits "-" 8 hex digits).
bool IsEndpointName(std::string_view name);

// A fresh endpoint name for this process.
std::string NewEndpointName();

// True when something accepts connections at the socket path.
bool EndpointAlive(const std::string& socket_path);

}  // namespace vez::ipc
