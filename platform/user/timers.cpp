// The clock and the timers. A due timer gives one WM_TIMER when the queue
// has nothing else; however late it is, it does not pile up.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/user/queue_parts.h"
#include "platform/user/user.h"
#include "platform/user/window_store.h"

namespace vez {
namespace {

// Counts milliseconds from its own construction, so the first readings are near 0.
class SteadyClock : public Clock {
 public:
  DWORD NowMs() override {
    auto elapsed = std::chrono::steady_clock::now() - start_;
    return static_cast<DWORD>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// The pair hwnd and id identifies a timer; due is a clock reading, not a duration.
struct Timer {
  HWND hwnd = 0;
  UINT id = 0;
  UINT elapse = 0;
  DWORD due = 0;
  TIMERPROC proc = nullptr;
};

struct TimerState {
  SteadyClock steady;
  Clock* clock = nullptr;
  std::vector<Timer> timers;
  UINT next_process_id = 1;
};

TimerState& state() {
  static TimerState s;
  return s;
}

// Clock times wrap; a difference as a signed value orders them.
std::int32_t Diff(DWORD a, DWORD b) { return static_cast<std::int32_t>(a - b); }

bool Matches(HWND filter, HWND hwnd) {
  return filter == 0 || filter == hwnd || IsChild(filter, hwnd);
}

// Skips 0, which would read as failure, and ids still held by process timers, which matters once
// the counter has wrapped.
UINT FreshProcessTimerId() {
  TimerState& s = state();
  for (;;) {
    UINT id = s.next_process_id++;
    if (s.next_process_id == 0) s.next_process_id = 1;
    bool taken = std::any_of(s.timers.begin(), s.timers.end(),
                             [id](const Timer& t) { return t.hwnd == 0 && t.id == id; });
    if (id != 0 && !taken) return id;
  }
}

}  // namespace

void SetClock(Clock* clock) { state().clock = clock; }

DWORD GetTickCount() {
  TimerState& s = state();
  return s.clock ? s.clock->NowMs() : s.steady.NowMs();
}

// Setting an existing timer again overwrites its whole entry, so its period starts over. An elapse
// of 0 becomes 1 ms.
UINT SetTimer(HWND hwnd, UINT id, UINT elapse_ms, TIMERPROC proc) {
  if (hwnd != 0 && !IsLocalWindow(hwnd)) return 0;
  TimerState& s = state();
  if (hwnd == 0) id = FreshProcessTimerId();
  UINT elapse = std::max<UINT>(elapse_ms, 1);
  Timer timer{hwnd, id, elapse, GetTickCount() + elapse, proc};
  auto it = std::find_if(s.timers.begin(), s.timers.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it != s.timers.end()) {
    *it = timer;
  } else {
    s.timers.push_back(timer);
  }
  // 0 means failure, so a window's timer with id 0 reports 1.
  return hwnd == 0 ? id : (id != 0 ? id : 1);
}

BOOL KillTimer(HWND hwnd, UINT id) {
  auto& timers = state().timers;
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == timers.end()) return false;
  timers.erase(it);
  return true;
}

void DiscardTimers(HWND hwnd) {
  auto& timers = state().timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
               timers.end());
}

// Every DWORD is a possible due time, so having no timers needs the empty optional.
std::optional<DWORD> NextTimerDue() {
  const auto& timers = state().timers;
  if (timers.empty()) return std::nullopt;
  DWORD best = timers.front().due;
  for (const Timer& t : timers) {
    if (Diff(t.due, best) < 0) best = t.due;
  }
  return best;
}

// Gives -1 when no timer matches and 0 when one is already due.
int MsUntilTimer(HWND filter) {
  DWORD now = GetTickCount();
  int best = -1;
  for (const Timer& t : state().timers) {
    if (!Matches(filter, t.hwnd)) continue;
    // With now 0xFFFFFFFB and due 5 the wait is 10 ms, although due is the smaller number.
    int wait = std::max(0, static_cast<int>(Diff(t.due, now)));
    if (best < 0 || wait < best) best = wait;
  }
  return best;
}

// Picks the matching timer that has been due longest; on a tie the one earlier in the list wins.
// With remove false the timer stays due and the next call finds it again.
bool TakeDueTimer(HWND filter, bool remove, MSG* out) {
  DWORD now = GetTickCount();
  auto& timers = state().timers;
  Timer* pick = nullptr;
  for (Timer& t : timers) {
    if (Diff(t.due, now) > 0 || !Matches(filter, t.hwnd)) continue;
    if (!pick || Diff(t.due, pick->due) < 0) pick = &t;
  }
  if (!pick) return false;
  out->hwnd = pick->hwnd;
  out->message = WM_TIMER;
  out->wParam = static_cast<WPARAM>(pick->id);
  out->lParam = reinterpret_cast<LPARAM>(pick->proc);
  out->time = now;
  // The next period counts from now, not from the missed time: a 100 ms timer due at 1000 and
  // taken at 1350 is next due at 1450, so the skipped periods give no messages.
  if (remove) pick->due = now + pick->elapse;
  return true;
}

}  // namespace vez
