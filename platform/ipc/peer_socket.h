// Sockets between the processes of one user: Unix sequenced-packet
// sockets (one message per packet), non-blocking, closed on exec. Both ends
// check the other's credentials (SO_PEERCRED): a peer of another user is
// refused.
#pragma once

#include <cstddef>
#include <string>

namespace vez::ipc {

// A listening socket at path (mode 0600); -1 with a reason on failure.
int ListenAt(const std::string& path, std::string* error);

// One waiting connection from a peer of this user, or -1 when none is
// waiting. Connections of other users are closed at once.
int AcceptPeer(int listen_fd);

// A connection to the socket at path, or -1 when nothing listens there or
// the listener is another user's. Sets *busy when the listener exists but
// its backlog is full (try again later).
int ConnectToPeer(const std::string& path, bool* busy);

// True when the process at the other end runs as this user.
bool PeerIsThisUser(int fd);

enum class Io { Done, WouldBlock, Closed };

Io SendPacket(int fd, const void* data, std::size_t size);
// *size is the length of the packet received (cut to capacity).
Io ReceivePacket(int fd, void* data, std::size_t capacity, std::size_t* size);

}  // namespace vez::ipc
