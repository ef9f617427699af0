/*
 * Lets windows of several processes exchange messages. The rendezvous maps a window handle to the
 * endpoint that owns it; Transact finds the owner, sends a request over a kept connection and,
 * except for posts, waits for the reply with the same serial. Incoming requests arrive on other
 * connections, which Pump reads and Answer serves. Waiting goes through WaitFor, which keeps
 * pumping, so two processes that send to each other do not block. The price is that handlers can
 * run, and connections close, inside such a wait. Start must succeed before the other calls have
 * an effect.
 */
#include "platform/ipc/process_link.h"

#include <poll.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/ipc/peer_socket.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/user.h"

namespace vez::ipc {
namespace {

constexpr HWND kFirstHandle = 2;
constexpr HWND kLastHandle = 0xFFFE;
constexpr int kBusyRetryMs = 10;
constexpr int kMaxEvents = 16;

// Steps through the range and wraps: after 0xFFFE comes 2.
HWND NextHandle(HWND h) { return h >= kLastHandle ? kFirstHandle : static_cast<HWND>(h + 1); }

// Processes start their search in different places, so that they rarely
// meet on the same entries.
HWND FirstCursor() {
  // Unsigned, so the product may wrap harmlessly. The remainder is 0 to 65532, which gives handles
  // 2 to 0xFFFE; process 2 starts at 81006 % 65533 + 2 = 15475.
  auto spread = static_cast<unsigned>(getpid()) * 40503u;
  return static_cast<HWND>(kFirstHandle + spread % (kLastHandle - kFirstHandle + 1));
}

// A send or post for the wire: an lParam that points into a global block
// travels as (block, offset), anything else as the plain value.
Request MessageRequest(RequestKind kind, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Request r;
  r.kind = kind;
  r.hwnd = hwnd;
  r.message = message;
  r.wParam = wParam;
  GlobalAddress address;
  // A pointer means nothing in another process, but block and offset can be turned back into one
  // there, which MapParam does.
  if (lParam != 0 && GlobalAddressOf(reinterpret_cast<const void*>(lParam), address)) {
    r.param_kind = kBlockAddress;
    r.block = address.handle;
    r.lParam = address.offset;
  } else {
    r.param_kind = kPlainValue;
    r.lParam = lParam;
  }
  return r;
}

}  // namespace

// Applied by the receiver in Answer, which refuses other messages with kNotAccepted.
bool TravelsBetweenProcesses(UINT message) {
  return message >= WM_USER || message == WM_NULL || message == WM_CLOSE;
}

ProcessLink::~ProcessLink() { Stop(); }

bool ProcessLink::Start(std::string* error) {
  if (started()) return true;
  if (!rendezvous_.Open(error)) return false;
  rendezvous_.Sweep();
  endpoint_ = NewEndpointName();
  {
    Rendezvous::Lock lock(rendezvous_);
    listen_fd_ = ListenAt(rendezvous_.SocketPath(endpoint_), error);
  }
  if (listen_fd_ < 0) return false;
  epoll_fd_ = epoll_create1(EPOLL_CLOEXEC);
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.fd = listen_fd_;
  if (epoll_fd_ < 0 || epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, listen_fd_, &ev) != 0) {
    *error = "cannot watch the socket";
    // The socket already exists at this point, so Stop is needed to close it and remove its entry.
    Stop();
    return false;
  }
  cursor_ = FirstCursor();
  // Registered last, when the link can already serve calls.
  SetWindowLink(this);
  AddEventSource(this);
  return true;
}

// Works from a half-started state and may run twice, as the destructor calls it too: descriptors
// are tested and set to -1, and the lists are emptied.
void ProcessLink::Stop() {
  if (CurrentWindowLink() == this) SetWindowLink(nullptr);
  RemoveEventSource(this);
  for (HWND h : claimed_) rendezvous_.ReleaseHandle(h, endpoint_);
  claimed_.clear();
  for (int fd : incoming_) close(fd);
  incoming_.clear();
  for (auto& [owner, fd] : outgoing_) close(fd);
  outgoing_.clear();
  early_replies_.clear();
  watches_.clear();
  if (listen_fd_ >= 0) {
    close(listen_fd_);
    rendezvous_.RemoveSocket(endpoint_);
    listen_fd_ = -1;
  }
  if (epoll_fd_ >= 0) {
    close(epoll_fd_);
    epoll_fd_ = -1;
  }
}

HWND ProcessLink::AllocateHandle() {
  if (!started()) return 0;
  // One try for each handle in the range, 65533 in all, then 0. The cursor stays behind the last
  // handle given out, so a released one is not taken again until the search comes round.
  for (int tries = kLastHandle - kFirstHandle + 1; tries > 0; --tries) {
    HWND h = cursor_;
    cursor_ = NextHandle(h);
    if (IsLocalWindow(h) || claimed_.count(h)) continue;
    if (rendezvous_.ClaimHandle(h, endpoint_)) {
      claimed_.insert(h);
      return h;
    }
  }
  return 0;
}

// A handle this link did not claim is ignored.
void ProcessLink::ReleaseHandle(HWND hwnd) {
  if (claimed_.erase(hwnd)) rendezvous_.ReleaseHandle(hwnd, endpoint_);
}

// Asks the owning process itself, because an entry in the rendezvous does not prove that the
// window still exists.
bool ProcessLink::IsRemoteWindow(HWND hwnd) {
  Request r;
  r.kind = kIsWindow;
  r.hwnd = hwnd;
  Reply reply;
  return Transact(r, &reply) && reply.status == kHandled;
}

bool ProcessLink::SendRemote(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                             LRESULT* result) {
  Request r = MessageRequest(kSend, hwnd, message, wParam, lParam);
  Reply reply;
  if (!Transact(r, &reply) || reply.status == kNoWindow) return false;
  // A refused message still counts as delivered: the call returns true with result 0. False means
  // no window or no answer.
  if (result) *result = reply.status == kHandled ? static_cast<LRESULT>(reply.result) : 0;
  return true;
}

// True means the request was handed to the socket. No reply comes back, so a window that is gone
// goes unnoticed.
bool ProcessLink::PostRemote(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Request r = MessageRequest(kPost, hwnd, message, wParam, lParam);
  return Transact(r, nullptr);
}

bool ProcessLink::Transact(Request& request, Reply* reply) {
  if (!started() || request.hwnd == 0) return false;
  std::optional<std::string> owner = rendezvous_.OwnerOf(request.hwnd);
  // An entry of this process is no remote window, and a request to itself is not sent.
  if (!owner || *owner == endpoint_) return false;
  int fd = ConnectionTo(*owner);
  if (fd < 0) {
    // A failed connection alone does not condemn the entry; it is removed once the endpoint proves
    // dead too.
    if (!EndpointAlive(rendezvous_.SocketPath(*owner))) {
      rendezvous_.RemoveStaleHandle(request.hwnd, *owner);
    }
    return false;
  }
  request.serial = next_serial_++;
  // When the counter wraps round, 0 is passed over.
  if (next_serial_ == 0) next_serial_ = 1;
  if (!Deliver(fd, request)) {
    // After a failure the connection is given up, and the next request to this owner makes a new
    // one.
    DropConnection(*owner);
    return false;
  }
  if (request.kind == kPost) return true;
  if (!AwaitReply(fd, request.serial, reply)) {
    DropConnection(*owner);
    return false;
  }
  return true;
}

int ProcessLink::ConnectionTo(const std::string& owner) {
  auto it = outgoing_.find(owner);
  if (it != outgoing_.end()) return it->second;
  std::string path = rendezvous_.SocketPath(owner);
  for (;;) {
    bool busy = false;
    int fd = ConnectToPeer(path, &busy);
    if (fd >= 0) {
      outgoing_[owner] = fd;
      return fd;
    }
    if (!busy) return -1;
    // Its backlog is full: it may be waiting for us, so keep answering.
    WaitFor(-1, 0, kBusyRetryMs);
  }
}

void ProcessLink::DropConnection(const std::string& owner) {
  auto it = outgoing_.find(owner);
  if (it == outgoing_.end()) return;
  // The replies are filed by descriptor, and the system may give this number to a new connection
  // after close.
  early_replies_.erase(it->second);
  // Just noted here; Pump looks at the watches later, so no handler runs in the middle of a drop.
  if (IsWatched(it->second)) watched_connection_dropped_ = true;
  close(it->second);
  outgoing_.erase(it);
}

bool ProcessLink::Deliver(int fd, const Request& request) {
  auto packet = Encode(request);
  for (;;) {
    Io io = SendPacket(fd, packet.data(), packet.size());
    if (io == Io::Done) return true;
    if (io == Io::Closed) return false;
    // Requests are served while the peer's buffer is full. The peer may itself be stuck sending to
    // this process.
    WaitFor(fd, POLLOUT, -1);
  }
}

bool ProcessLink::AwaitReply(int fd, std::uint32_t serial, Reply* reply) {
  for (;;) {
    // Looked at again after each wait, because a handler run by WaitFor may have sent on this same
    // connection and read this reply. Say the outer call awaits 5 and the inner one 6: the inner
    // one reads 5, files it below, reads 6 and returns, and the outer one finds 5 here.
    auto early = early_replies_.find(fd);
    if (early != early_replies_.end()) {
      auto it = early->second.find(serial);
      if (it != early->second.end()) {
        if (reply) *reply = it->second;
        early->second.erase(it);
        return true;
      }
    }
    // One byte more than a reply, so that an overlong packet shows a different size instead of
    // being cut to a valid one.
    BYTE packet[kReplySize + 1];
    std::size_t size = 0;
    Io io = ReceivePacket(fd, packet, sizeof packet, &size);
    if (io == Io::Closed) return false;
    if (io == Io::WouldBlock) {
      WaitFor(fd, POLLIN, -1);
      continue;
    }
    std::optional<Reply> got = DecodeReply(packet, size);
    if (!got) return false;  // not our protocol: give up the connection
    if (got->serial == serial) {
      if (reply) *reply = *got;
      return true;
    }
    early_replies_[fd][got->serial] = *got;
  }
}

// Waits for fd or for incoming work, whichever comes first, and does that work. An epoll
// descriptor can itself be polled. What happened on fd is not reported, so callers try their call
// again. A negative fd waits for incoming work alone, a timeout of -1 without limit.
void ProcessLink::WaitFor(int fd, short events, int timeout_ms) {
  pollfd fds[2] = {{epoll_fd_, POLLIN, 0}, {fd, events, 0}};
  nfds_t count = fd >= 0 ? 2 : 1;
  int ready = poll(fds, count, timeout_ms);
  if (ready > 0 && (fds[0].revents & POLLIN)) Pump();
}

bool ProcessLink::Pump() {
  if (!started()) return false;
  epoll_event events[kMaxEvents];
  // Does not wait. Events beyond kMaxEvents stay pending for the next call.
  int n = epoll_wait(epoll_fd_, events, kMaxEvents, 0);
  bool any = false;
  for (int i = 0; i < n; ++i) {
    int fd = events[i].data.fd;
    if (fd == listen_fd_) {
      AcceptWaiting();
      continue;
    }
    // An earlier answer in this loop may have closed it.
    if (std::find(incoming_.begin(), incoming_.end(), fd) == incoming_.end()) {
      // Of the watched connections only their end is watched.
      if ((events[i].events & (EPOLLRDHUP | EPOLLHUP | EPOLLERR)) != 0 && IsWatched(fd)) {
        ConnectionClosed(fd);
        any = true;
      }
      continue;
    }
    any = true;
    if (!ServeConnection(fd)) CloseIncoming(fd);
  }
  // Left until the loop is over, as checking can pump again and call handlers.
  if (watched_connection_dropped_) CheckWatches();
  return any;
}

void ProcessLink::AcceptWaiting() {
  for (;;) {
    int fd = AcceptPeer(listen_fd_);
    if (fd < 0) return;
    AddIncoming(fd);
  }
}

void ProcessLink::AddIncoming(int fd) {
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.fd = fd;
  if (epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, fd, &ev) != 0) {
    // Without epoll its requests would not be noticed, so the connection is not kept.
    close(fd);
    return;
  }
  incoming_.push_back(fd);
}

void ProcessLink::CloseIncoming(int fd) {
  auto it = std::find(incoming_.begin(), incoming_.end(), fd);
  // A nested Pump may have closed it already; closing again could hit a new connection with the
  // same number.
  if (it == incoming_.end()) return;
  incoming_.erase(it);
  epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, fd, nullptr);
  close(fd);
}

// Reads until the socket is empty. False tells Pump to close the connection; true also covers one
// that is already closed.
bool ProcessLink::ServeConnection(int fd) {
  for (;;) {
    BYTE packet[kRequestSize + 1];
    std::size_t size = 0;
    Io io = ReceivePacket(fd, packet, sizeof packet, &size);
    if (io == Io::WouldBlock) return true;
    if (io == Io::Closed) return false;
    std::optional<Request> request = DecodeRequest(packet, size);
    if (!request) return false;  // not our protocol
    Answer(fd, *request);
    // The handler may have pumped and closed this connection meanwhile.
    if (std::find(incoming_.begin(), incoming_.end(), fd) == incoming_.end()) return true;
  }
}

// Turns block and offset back into a pointer of this process. *locked is set just when the pointer
// is good, and the caller then owes a GlobalUnlock.
LPARAM ProcessLink::MapParam(const Request& request, HGLOBAL* locked) {
  *locked = 0;
  if (request.param_kind == kPlainValue) return static_cast<LPARAM>(request.lParam);
  auto* base = static_cast<BYTE*>(GlobalLock(request.block));
  if (!base) return 0;
  DWORD size = GlobalSize(request.block);
  // The sign is tested before the cast. In a block of 16 bytes offset 15 passes and 16 does not.
  if (request.lParam < 0 || static_cast<std::uint64_t>(request.lParam) >= size) {
    GlobalUnlock(request.block);
    return 0;
  }
  *locked = request.block;
  return reinterpret_cast<LPARAM>(base + request.lParam);
}

void ProcessLink::Answer(int fd, const Request& request) {
  Reply reply;
  reply.serial = request.serial;
  bool wants_reply = request.kind != kPost;
  if (request.kind == kIsWindow) {
    reply.status = IsLocalWindow(request.hwnd) ? kHandled : kNoWindow;
  } else if (!IsLocalWindow(request.hwnd)) {
    reply.status = kNoWindow;
  } else if (!TravelsBetweenProcesses(request.message)) {
    reply.status = kNotAccepted;
  } else {
    HGLOBAL locked = 0;
    LPARAM lParam = MapParam(request, &locked);
    if (request.kind == kSend) {
      reply.result = SendMessage(request.hwnd, request.message, request.wParam, lParam);
      // SendMessage has returned, so the handler is done with the pointer.
      if (locked) GlobalUnlock(locked);
    } else {
      std::function<void()> release;
      // A posted message is handled later, so the unlock travels with it; unlocking here would be
      // too early.
      if (locked) release = [locked] { GlobalUnlock(locked); };
      PostMessageHeld(request.hwnd, request.message, request.wParam, lParam, std::move(release));
    }
  }
  if (!wants_reply) return;
  auto packet = Encode(reply);
  for (;;) {
    Io io = SendPacket(fd, packet.data(), packet.size());
    // A closed connection needs no care here: the reply is lost, and the next read in
    // ServeConnection finds out.
    if (io != Io::WouldBlock) return;
    WaitFor(fd, POLLOUT, -1);
  }
}

void ProcessLink::WatchWindow(HWND hwnd, std::function<void()> gone) {
  if (!started() || IsLocalWindow(hwnd)) return;
  // Starts without a connection. The check that follows finds one, or calls gone before this
  // method returns if the window cannot be reached.
  watches_.push_back(Watch{hwnd, std::move(gone), {}, -1});
  CheckWatches();
}

// Ties watches to open connections and reports the windows that are gone. A nested call returns at
// once, but the dropped flag it was called for stays set, so a later Pump checks again.
void ProcessLink::CheckWatches() {
  if (checking_watches_) return;  // IsWindow below may pump
  checking_watches_ = true;
  watched_connection_dropped_ = false;
  // Collected first and called after the loop, when the guard is off, so a handler may add watches
  // or send messages.
  std::vector<std::function<void()>> told;
  // By index: a handler that runs while IsWindow waits may add a watch.
  for (std::size_t i = 0; i < watches_.size();) {
    auto connection = outgoing_.find(watches_[i].owner);
    // Still on the connection it was tied to, so there is nothing to find out.
    if (watches_[i].fd >= 0 && connection != outgoing_.end() && connection->second == watches_[i].fd) {
      ++i;
      continue;
    }
    watches_[i].fd = -1;
    const HWND hwnd = watches_[i].hwnd;
    // IsWindow connects to the window's process when it is there.
    std::optional<std::string> owner;
    // The order matters: IsWindow may open the connection that is then looked up in outgoing_ by
    // the owner's name.
    if (!IsLocalWindow(hwnd) && IsWindow(hwnd)) owner = rendezvous_.OwnerOf(hwnd);
    connection = owner ? outgoing_.find(*owner) : outgoing_.end();
    if (connection == outgoing_.end()) {
      told.push_back(std::move(watches_[i].gone));
      // The next watch moves into this place, so the index stays.
      watches_.erase(watches_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    epoll_event ev{};
    ev.events = EPOLLRDHUP;  // hang-ups only: replies are read where they are awaited
    ev.data.fd = connection->second;
    // EEXIST means that another watch has already registered this connection. After other errors
    // fd stays -1, and the next check tries again.
    if (epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, connection->second, &ev) == 0 || errno == EEXIST) {
      watches_[i].owner = *owner;
      watches_[i].fd = connection->second;
    }
    ++i;
  }
  checking_watches_ = false;
  for (auto& gone : told) {
    if (gone) gone();
  }
}

bool ProcessLink::IsWatched(int fd) const {
  return std::any_of(watches_.begin(), watches_.end(), [fd](const Watch& w) { return w.fd == fd; });
}

void ProcessLink::ConnectionClosed(int fd) {
  for (auto& [owner, connection] : outgoing_) {
    if (connection == fd) {
      // Passes a copy, because the drop erases the map entry that owner refers to. For the same
      // reason the loop must end here.
      DropConnection(std::string(owner));
      break;
    }
  }
  CheckWatches();
}

}  // namespace vez::ipc
