// This process's place in vez's window system across processes.
//
// Started once, before the first window is made, it installs itself as the
// window manager's WindowLink and as an event source:
// - Window handles are claimed in the rendezvous (rendezvous.h), so they
//   are unique across the user's processes and another process can find
//   the owner of a handle.
// - Send, post and IsWindow for a handle of another process go to that
//   process's socket as a request packet (wire_format.h). A send waits for
//   the reply; while it waits, requests that arrive for this process's
//   windows are answered, so a handler that sends back cannot deadlock.
// - Requests from other processes are answered whenever this process
//   retrieves messages (GetMessage, PeekMessage, WaitMessage, modal loops).
//   Only messages that mean the same in every process travel: WM_NULL,
//   WM_CLOSE and the application's own (WM_USER and above); others are
//   refused, since their parameters point into the sender's memory.
// - An lParam that points into a global memory block of the sender travels
//   as (block, offset); the receiver locks the block and passes an address
//   into its own mapping, valid during the send, or until the posted
//   message is dispatched. A block the receiver cannot lock, or an offset
//   beyond its end, arrives as lParam 0.
// - A window whose process has ended is no longer a window: its entry is
//   removed when a lookup meets it.
// - A watched window of another process is looked at again whenever the
//   connection to its process closes (the process ended or left the
//   rendezvous); once it is no longer a window, the watcher is told.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ipc/rendezvous.h"
#include "platform/ipc/wire_format.h"
#include "platform/user/window_hooks.h"

namespace vez::ipc {

class ProcessLink final : public WindowLink, public EventSource {
 public:
  ProcessLink() = default;
  ~ProcessLink() override;
  ProcessLink(const ProcessLink&) = delete;
  ProcessLink& operator=(const ProcessLink&) = delete;

  // Opens the rendezvous, sweeps stale entries, listens and installs the
  // link. False with a reason when any of it fails (nothing is installed).
  bool Start(std::string* error);
  // Gives up every handle and the socket, and removes the link.
  void Stop();
  bool started() const { return listen_fd_ >= 0; }
  const std::string& endpoint() const { return endpoint_; }
  const Rendezvous& rendezvous() const { return rendezvous_; }

  HWND AllocateHandle() override;
  void ReleaseHandle(HWND hwnd) override;
  bool IsRemoteWindow(HWND hwnd) override;
  bool SendRemote(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                  LRESULT* result) override;
  bool PostRemote(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

  int WaitDescriptor() override { return epoll_fd_; }
  bool Pump() override;

  // Calls gone once, from a later Pump (or at once), when hwnd, a window
  // of another process, is no longer a window because its process ended
  // or left the rendezvous. Windows of this process are not watched.
  void WatchWindow(HWND hwnd, std::function<void()> gone);

 private:
  struct Watch {
    HWND hwnd = 0;
    std::function<void()> gone;
    std::string owner;  // the process whose connection is watched
    int fd = -1;
  };
  // Arms the watches whose connection is not watched yet and tells the
  // watchers of windows that are gone.
  void CheckWatches();
  bool IsWatched(int fd) const;
  void ConnectionClosed(int fd);

  bool Transact(Request& request, Reply* reply);
  int ConnectionTo(const std::string& owner);
  void DropConnection(const std::string& owner);
  bool Deliver(int fd, const Request& request);
  bool AwaitReply(int fd, std::uint32_t serial, Reply* reply);
  // Blocks until fd has the events, or something arrives for this process
  // (which is then handled); fd -1 waits only for arrivals, at most
  // timeout_ms.
  void WaitFor(int fd, short events, int timeout_ms);
  void AcceptWaiting();
  void AddIncoming(int fd);
  void CloseIncoming(int fd);
  // Reads and answers what one incoming connection has; false once it is
  // closed.
  bool ServeConnection(int fd);
  void Answer(int fd, const Request& request);
  LPARAM MapParam(const Request& request, HGLOBAL* locked);

  Rendezvous rendezvous_;
  std::string endpoint_;
  int listen_fd_ = -1;
  int epoll_fd_ = -1;
  std::vector<int> incoming_;
  std::map<std::string, int> outgoing_;
  // Replies that came while a nested send was waiting on the same
  // connection, by connection and serial.
  std::map<int, std::map<std::uint32_t, Reply>> early_replies_;
  std::set<HWND> claimed_;
  std::vector<Watch> watches_;
  bool checking_watches_ = false;
  bool watched_connection_dropped_ = false;
  HWND cursor_ = 2;
  std::uint32_t next_serial_ = 1;
};

// Messages that may come from another process.
bool TravelsBetweenProcesses(UINT message);

}  // namespace vez::ipc
