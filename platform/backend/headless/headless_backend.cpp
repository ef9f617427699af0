/*
 * Simulates the screen, clock and input a program would get from a real display. Direct input is
 * posted to the message queue and dispatched by RunPending; scripted input waits in a queue that
 * OnIdle feeds when a loop has run dry. With no script left, OnIdle answers a modal dialog if
 * unattended, then moves the clock on to the next timer. The object registers itself as clock,
 * event source and display hook, so it must outlive their use.
 */
#include "platform/backend/headless/headless_backend.h"

#include "platform/gdi/png_file.h"
#include "platform/user/control_styles.h"
#include "platform/user/dialog_box.h"
#include "platform/user/paint_dc.h"
#include "platform/user/character_keys.h"
#include "platform/user/control_classes.h"

namespace vez {
namespace {

constexpr int kMaxPendingRounds = 100000;  // RunPending never spins for ever

// Keys the dialogs use that type a character.
BYTE CharacterOf(WPARAM key) {
  switch (key) {
    case VK_RETURN: return '\r';
    case VK_ESCAPE: return 0x1B;
    case VK_TAB: return '\t';
    case VK_BACK: return 0x08;
    case VK_SPACE: return ' ';
    default: return 0;
  }
}

}  // namespace

HeadlessBackend::HeadlessBackend() : HeadlessBackend(Options{}) {}

HeadlessBackend::HeadlessBackend(const Options& options)
    : options_(options), now_(options.start_time_ms) {
  SetScreenSize(options_.screen_width, options_.screen_height);
  SetClock(this);
  AddEventSource(this);
  AddDisplayHook(this);
  InitStandardWindows();
  SetUnattended(options_.unattended);
}

// Undoes the constructor's registrations in reverse order, so that no pointer to this object stays
// behind.
HeadlessBackend::~HeadlessBackend() {
  SetUnattended(false);
  RemoveDisplayHook(this);
  RemoveEventSource(this);
  SetClock(nullptr);
}

// The window serves only to convert the point; the posted mouse input carries screen coordinates
// and no window.
POINT HeadlessBackend::ToScreen(HWND hwnd, POINT client) const {
  ClientToScreen(hwnd, &client);
  return client;
}

void HeadlessBackend::MouseDown(HWND hwnd, POINT client) {
  PostMouseInput(WM_LBUTTONDOWN, ToScreen(hwnd, client), MK_LBUTTON);
}

void HeadlessBackend::MouseUp(HWND hwnd, POINT client) {
  PostMouseInput(WM_LBUTTONUP, ToScreen(hwnd, client), 0);
}

void HeadlessBackend::MouseMove(HWND hwnd, POINT client) {
  PostMouseInput(WM_MOUSEMOVE, ToScreen(hwnd, client), 0);
}

// The second press is posted as a double click outright, so no timing is involved. Nothing is
// dispatched here, unlike in Click.
void HeadlessBackend::DoubleClick(HWND hwnd, POINT client) {
  MouseDown(hwnd, client);
  MouseUp(hwnd, client);
  PostMouseInput(WM_LBUTTONDBLCLK, ToScreen(hwnd, client), MK_LBUTTON);
  MouseUp(hwnd, client);
}

void HeadlessBackend::Click(HWND hwnd, POINT client) {
  // The release goes where the press went (the target may capture the mouse).
  MouseDown(hwnd, client);
  RunPending();
  MouseUp(hwnd, client);
}

void HeadlessBackend::Wheel(HWND hwnd, POINT client, int notches) {
  PostWheelInput(ToScreen(hwnd, client), notches * WHEEL_DELTA);
}

void HeadlessBackend::Click(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  Click(hwnd, POINT{r.width() / 2, r.height() / 2});
}

// The press is dispatched before the release is posted, and the release is left in the queue for
// the next RunPending.
void HeadlessBackend::PressKey(WPARAM key, BYTE character) {
  if (character == 0) character = CharacterOf(key);
  PostKeyInput(WM_KEYDOWN, key, character);
  RunPending();
  PostKeyInput(WM_KEYUP, key, 0);
}

void HeadlessBackend::TypeText(std::string_view text) {
  for (char c : text) {
    const auto ch = static_cast<BYTE>(c);
    // The key that types it, so that "." is not taken for VK_DELETE.
    WPARAM key = KeyOfCharacter(ch);
    if (key == 0) key = VK_OEM_8;
    PressKey(key, ch);
    RunPending();
  }
}

int HeadlessBackend::RunPending() {
  int count = 0;
  MSG msg;
  while (count < kMaxPendingRounds && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    ++count;
    if (msg.message == WM_QUIT) {
      // Removing the quit message would hide it from the loop outside, so it is posted again with
      // its exit code and this loop stops.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    HWND top = msg.hwnd;
    // The WS_CHILD test ends the climb at a dialog, whose GetParent may name its owner.
    while (top != 0 && GetParent(top) != 0 && (GetWindowLong(top, GWL_STYLE) & WS_CHILD)) {
      top = GetParent(top);
    }
    // Dialog keys such as Tab are consumed here; dispatching them as well would handle them twice.
    if (top != 0 && IsDialogWindow(top) && IsDialogMessage(top, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return count;
}

void HeadlessBackend::ScriptClick(HWND hwnd, POINT client) {
  // Converted now, so a window that moves before the script runs does not take the click along.
  const POINT screen = ToScreen(hwnd, client);
  Script(ScriptEvent{Step::MouseDown, screen});
  Script(ScriptEvent{Step::MouseUp, screen});
}

void HeadlessBackend::ScriptKey(WPARAM key, BYTE character) {
  Script(ScriptEvent{Step::Key, POINT{}, key, character == 0 ? CharacterOf(key) : character});
}

bool HeadlessBackend::FeedScript() {
  if (script_.empty()) return false;
  const ScriptEvent e = script_.front();
  script_.pop_front();
  switch (e.step) {
    case Step::MouseDown: PostMouseInput(WM_LBUTTONDOWN, e.screen, MK_LBUTTON); break;
    case Step::MouseUp: PostMouseInput(WM_LBUTTONUP, e.screen, 0); break;
    case Step::MouseMove: PostMouseInput(WM_MOUSEMOVE, e.screen, 0); break;
    case Step::Key:
      PostKeyInput(WM_KEYDOWN, e.key, e.character);
      PostKeyInput(WM_KEYUP, e.key, 0);
      break;
    // A pause posts nothing: from 1000, a pause of 250 sets the clock to 1250, which may make
    // timers due.
    case Step::Pause: now_ += e.pause_ms; break;
    case Step::Wheel: PostWheelInput(e.screen, e.notches * WHEEL_DELTA); break;
  }
  return true;
}

bool HeadlessBackend::AnswerModalDialog() {
  const HWND dialog = CurrentModalDialog();
  if (dialog == 0) return false;
  if (dialog != answering_) {
    answering_ = dialog;
    answer_attempts_ = 0;
  }
  // The counter restarts with each new dialog. If the automatic answer returns 0, Cancel follows
  // within the same call; a second call sends Cancel, and from the third on the dialog is ended
  // directly.
  switch (answer_attempts_++) {
    case 0:
      if (SendMessage(dialog, WM_AUTOANSWER, 0, 0) != 0) break;
      [[fallthrough]];
    case 1: {
      const HWND cancel = GetDlgItem(dialog, IDCANCEL);
      SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELONG(cancel, BN_CLICKED));
      break;
    }
    default: EndDialog(dialog, IDCANCEL); break;
  }
  return true;
}

bool HeadlessBackend::OnIdle() {
  // The script comes before the automatic answers, so scripted keys reach a dialog before it is
  // cancelled.
  if (FeedScript()) return true;
  if (options_.unattended && AnswerModalDialog()) return true;
  if (std::optional<DWORD> due = NextTimerDue()) {
    // The signed difference survives the clock's wrap: from 0xFFFFFFF0 to 0x10 is +32, so the
    // clock advances. A timer already overdue leaves it alone, as time must not run back.
    if (static_cast<std::int32_t>(*due - now_) > 0) now_ = *due;
    return true;
  }
  return false;
}

Raster HeadlessBackend::Snapshot(HWND top_level) {
  if (!IsWindow(top_level)) return Raster();
  // Lifts the deferral while the frame and client area are painted; otherwise DefersPainting could
  // still hold them back.
  reading_ = true;
  SendMessage(top_level, WM_NCPAINT, 1, 0);
  UpdateWindow(top_level);
  reading_ = false;
  std::shared_ptr<Raster> surface = WindowSurface(top_level);
  return surface ? *surface : Raster();
}

bool HeadlessBackend::SavePng(HWND top_level, const std::string& path) {
  const Raster r = Snapshot(top_level);
  // A window that is gone or has no surface gives an empty raster, and no file is written.
  return !r.empty() && vez::SavePng(r, path);
}

}  // namespace vez
