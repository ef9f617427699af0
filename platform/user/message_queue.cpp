// The message queue: send, post, get, peek, wait, dispatch, quit.
#include <poll.h>

#include <algorithm>
#include <deque>
#include <functional>

#include "platform/user/queue_parts.h"
#include "platform/user/user.h"
#include "platform/user/window_store.h"

namespace vez {

namespace {

// A posted message, and what keeps its parameters valid until it has been
// handled (see PostMessageHeld).
struct Queued {
  MSG msg;
  // Empty for ordinary messages. When set, it is run once the message has been dispatched,
  // discarded or pushed out by the limit below.
  std::function<void()> release;
};

// Held messages taken from the queue but not yet dispatched; beyond this
// many the oldest are taken to be done with.
constexpr std::size_t kMaxTakenHeld = 32;

// WM_QUIT is held as a flag beside the queue rather than as an entry in it, which lets it wait
// until the posted messages are done.
struct Queue {
  std::deque<Queued> posted;
  std::uint64_t posts = 0;  // messages posted so far, WM_QUIT included
  std::deque<Queued> taken_held;
  bool quit = false;
  int quit_code = 0;
  DWORD last_time = 0;
  POINT last_pos;
};

Queue& queue() {
  static Queue q;
  return q;
}

// A range of 0 to 0 means every message; otherwise both ends are included.
bool InRange(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

bool MatchesWindow(HWND filter, HWND hwnd) {
  return filter == 0 || filter == hwnd || IsChild(filter, hwnd);
}

MSG Stamp(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG m;
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = GetTickCount();
  m.pt = CurrentCursorPos();
  return m;
}

bool PumpSources() {
  bool any = false;
  // Works on a copy of the list and looks each pointer up in the current list before calling it. A
  // source removed by an earlier one's Pump is thus skipped without being touched.
  std::vector<EventSource*> sources = EventSources();  // a source may remove itself
  for (EventSource* s : sources) {
    const auto& now = EventSources();
    if (std::find(now.begin(), now.end(), s) != now.end() && s->Pump()) any = true;
  }
  return any;
}

// Same guard against removal as in PumpSources. True makes Retrieve look for messages again
// instead of blocking.
bool IdleSources() {
  bool any = false;
  std::vector<EventSource*> sources = EventSources();
  for (EventSource* s : sources) {
    const auto& now = EventSources();
    if (std::find(now.begin(), now.end(), s) != now.end() && s->OnIdle()) any = true;
  }
  return any;
}

// Blocks until a source's descriptor is readable or timeout_ms (-1: no
// limit) has passed.
void WaitForSources(int timeout_ms) {
  std::vector<pollfd> fds;
  for (EventSource* s : EventSources()) {
    int fd = s->WaitDescriptor();
    // Sources with a negative descriptor have nothing to poll and are left out. They do not end
    // the wait.
    if (fd >= 0) fds.push_back(pollfd{fd, POLLIN, 0});
  }
  poll(fds.data(), fds.size(), timeout_ms);
}

// The caller dispatches its own copy of the MSG, so a held entry can be found again only by value.
// The cursor position is not compared.
bool SameMessage(const MSG& a, const MSG& b) {
  return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam &&
         a.lParam == b.lParam && a.time == b.time;
}

void KeepUntilDispatched(Queued entry) {
  auto& taken = queue().taken_held;
  taken.push_back(std::move(entry));
  // The 33rd entry pushes out the oldest. Its release function is moved out and the entry removed
  // before the call, so the list is already consistent if the function comes back to the queue.
  if (taken.size() > kMaxTakenHeld) {
    std::function<void()> release = std::move(taken.front().release);
    taken.pop_front();
    release();
  }
}

void ReleaseAfterDispatch(const MSG& msg) {
  auto& taken = queue().taken_held;
  auto it = std::find_if(taken.begin(), taken.end(),
                         [&](const Queued& q) { return SameMessage(q.msg, msg); });
  // Ordinary messages end here, and so does one whose compared fields were changed after
  // retrieval. In the latter case the held entry stays until the limit pushes it out.
  if (it == taken.end()) return;
  std::function<void()> release = std::move(it->release);
  taken.erase(it);
  release();
}

// Takes the first match in queue order. Without remove the entry stays in place together with its
// release function, so peeking does not start the hand-over to taken_held.
bool TakePosted(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
  auto& posted = queue().posted;
  for (auto it = posted.begin(); it != posted.end(); ++it) {
    if (!MatchesWindow(filter, it->msg.hwnd) || !InRange(it->msg.message, first, last)) continue;
    *msg = it->msg;
    if (remove) {
      Queued entry = std::move(*it);
      posted.erase(it);
      if (entry.release) KeepUntilDispatched(std::move(entry));
    }
    return true;
  }
  return false;
}

// Takes no window or message filter, so a quit also reaches a loop that asks for something
// narrower. Peeking leaves the flag set.
bool TakeQuit(MSG* msg, bool remove) {
  Queue& q = queue();
  if (!q.quit) return false;
  *msg = Stamp(0, WM_QUIT, static_cast<WPARAM>(q.quit_code), 0);
  if (remove) q.quit = false;
  return true;
}

bool TakePaint(MSG* msg, HWND filter, UINT first, UINT last) {
  if (!InRange(WM_PAINT, first, last) || PaintingDeferred()) return false;
  HWND hwnd = FindWindowToPaint(filter);
  if (hwnd == 0) return false;
  *msg = Stamp(hwnd, WM_PAINT, 0, 0);
  return true;  // stays until the window is validated
}

// The order of the sources is the priority: posted messages, then quit, then painting, then
// timers. WM_QUIT is therefore seen only when no posted message matches, and a window is painted
// only when neither is waiting.
bool Retrieve(MSG* msg, HWND filter, UINT first, UINT last, UINT flags, bool wait) {
  bool remove = (flags & PM_REMOVE) != 0;
  for (;;) {
    PumpSources();
    bool found = TakePosted(msg, filter, first, last, remove) || TakeQuit(msg, remove) ||
                 TakePaint(msg, filter, first, last) ||
                 (InRange(WM_TIMER, first, last) && TakeDueTimer(filter, remove, msg));
    if (found) {
      Queue& q = queue();
      q.last_time = msg->time;
      q.last_pos = msg->pt;
      // Peeking must not change the key state or announce a button press, or both would happen
      // again when the message is really taken.
      if (remove) NoteInputRetrieved(*msg);
      return true;
    }
    if (!wait) return false;
    if (IdleSources()) continue;
    // The wait is cut short for a timer only if the caller accepts WM_TIMER. Otherwise a due timer
    // would give a timeout of 0 and the loop would spin without returning.
    WaitForSources(InRange(WM_TIMER, first, last) ? MsUntilTimer(filter) : -1);
  }
}

}  // namespace

void DiscardQueuedMessages(HWND hwnd) {
  auto& posted = queue().posted;
  // Release functions are collected and run after the loop, because one that posts or discards
  // messages would invalidate the iterator.
  std::vector<std::function<void()>> releases;
  for (auto it = posted.begin(); it != posted.end();) {
    if (it->msg.hwnd != hwnd) {
      ++it;
      continue;
    }
    if (it->release) releases.push_back(std::move(it->release));
    it = posted.erase(it);
  }
  for (auto& release : releases) release();
}

void PostMessageFirst(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ++queue().posts;
  queue().posted.push_front(Queued{Stamp(hwnd, message, wParam, lParam), nullptr});
}

// Runs a local window's procedure directly, past the queue, and returns its result. Other handles
// go through the window link; the result is 0 when there is no link.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (Window* w = FindWindowRecord(hwnd)) {
    WNDPROC proc = w->proc;  // the record may go while the procedure runs
    return proc(hwnd, message, wParam, lParam);
  }
  if (hwnd == 0) return 0;
  LRESULT result = 0;
  if (WindowLink* link = CurrentWindowLink()) link->SendRemote(hwnd, message, wParam, lParam, &result);
  return result;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == 0 || IsLocalWindow(hwnd)) {
    ++queue().posts;
    queue().posted.push_back(Queued{Stamp(hwnd, message, wParam, lParam), nullptr});
    return true;
  }
  WindowLink* link = CurrentWindowLink();
  return link && link->PostRemote(hwnd, message, wParam, lParam);
}

// Takes over release whatever the outcome. For a window that is not local it runs at once and the
// call returns false, so the caller must not free the parameters a second time.
BOOL PostMessageHeld(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                     std::function<void()> release) {
  if (hwnd != 0 && !IsLocalWindow(hwnd)) {
    if (release) release();
    return false;
  }
  ++queue().posts;
  queue().posted.push_back(Queued{Stamp(hwnd, message, wParam, lParam), std::move(release)});
  return true;
}

// False only for WM_QUIT, which ends the usual loop. A null msg still removes a message, but its
// contents are lost.
BOOL GetMessage(MSG* msg, HWND filter, UINT first, UINT last) {
  MSG local;
  MSG* out = msg ? msg : &local;
  Retrieve(out, filter, first, last, PM_REMOVE, true);
  return out->message != WM_QUIT;
}

BOOL PeekMessage(MSG* msg, HWND filter, UINT first, UINT last, UINT flags) {
  MSG local;
  return Retrieve(msg ? msg : &local, filter, first, last, flags, false);
}

BOOL WaitMessage() {
  MSG ignored;
  Retrieve(&ignored, 0, 0, 0, PM_NOREMOVE, true);
  return true;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  // A timer with a callback carries it in lParam. The callback is run directly, so the window
  // procedure does not see this message.
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  Window* w = FindWindowRecord(msg->hwnd);
  if (!w) {
    ReleaseAfterDispatch(*msg);
    return 0;
  }
  // The held parameters are released only after the procedure returns, as it may still read
  // through them. A message for a window that has gone is released above without being handled.
  if (msg->message != WM_PAINT) {
    LRESULT result = SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    ReleaseAfterDispatch(*msg);
    return result;
  }
  // A procedure that leaves its update region as it was would be asked to
  // paint forever; what it did not validate counts as painted.
  Region before = w->update;
  LRESULT result = SendMessage(msg->hwnd, WM_PAINT, msg->wParam, msg->lParam);
  w = FindWindowRecord(msg->hwnd);
  // Only an unchanged region is validated. If the procedure validated a part of it, the rest stays
  // and brings another WM_PAINT. The record was looked up again because the procedure may have
  // destroyed the window.
  if (w && !w->update.IsEmpty() && w->update == before) ValidateRect(msg->hwnd, nullptr);
  return result;
}

// A second call before the quit is retrieved replaces the exit code and does not add a second
// WM_QUIT.
void PostQuitMessage(int exit_code) {
  Queue& q = queue();
  ++q.posts;
  q.quit = true;
  q.quit_code = exit_code;
}

std::uint64_t PostedMessageCount() { return queue().posts; }

// Both values belong to the last message found by Retrieve, peeked ones included. SendMessage does
// not change them.
DWORD GetMessageTime() { return queue().last_time; }
POINT GetMessagePos() { return queue().last_pos; }

}  // namespace vez
