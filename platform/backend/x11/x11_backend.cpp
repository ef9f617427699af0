#include "platform/backend/x11/x11_backend.h"

#include "platform/user/control_classes.h"
#include "platform/user/control_styles.h"
#include "platform/user/dialog_box.h"
#include "platform/user/user.h"
#include "platform/backend/x11/x11_state.h"

#include <X11/XKBlib.h>

namespace vez {
namespace {

BOOL ShowExisting(HWND hwnd, LPARAM state) {
  ShowOrHide(*reinterpret_cast<X11Backend::State*>(state), hwnd);
  return true;
}

bool SyncDue(const X11Backend::State& s) {
  return std::chrono::steady_clock::now() - s.last_sync >= s.sync_interval;
}

}  // namespace

std::unique_ptr<X11Backend> X11Backend::Connect(const Options& options) {
  auto state = std::make_unique<State>();
  if (!OpenConnection(*state, options.display_name)) return nullptr;
  state->sync_interval = std::chrono::milliseconds(options.sync_interval_ms);
  // Held keys repeat as presses only, as the window system's keys do.
  XkbSetDetectableAutoRepeat(state->display, true, nullptr);
  SetScreenSize(DisplayWidth(state->display, state->screen),
                DisplayHeight(state->display, state->screen));
  InitStandardWindows();
  SetUnattended(false);
  std::unique_ptr<X11Backend> backend(new X11Backend(std::move(state)));
  AddDisplayHook(backend.get());
  AddEventSource(backend.get());
  EnumWindows(ShowExisting, reinterpret_cast<LPARAM>(backend->state_.get()));
  return backend;
}

X11Backend::X11Backend(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11Backend::~X11Backend() {
  RemoveEventSource(this);
  RemoveDisplayHook(this);
}

unsigned long X11Backend::XWindowOf(HWND top_level) const {
  auto it = state_->windows.find(top_level);
  return it == state_->windows.end() ? 0 : it->second.xwin;
}

bool X11Backend::Connected() const { return ConnectionAlive(*state_); }

void X11Backend::Flush() {
  if (!ConnectionAlive(*state_)) return;
  HandleEvents(*state_);
  SyncPixels(*state_);
  XSync(state_->display, false);
}

void X11Backend::WindowDestroyed(HWND hwnd) { DropXWindow(*state_, hwnd); }
void X11Backend::WindowMoved(HWND hwnd, const RECT&) { ShowOrHide(*state_, hwnd); }
void X11Backend::WindowShown(HWND hwnd, bool) { ShowOrHide(*state_, hwnd); }
void X11Backend::WindowTextChanged(HWND hwnd) { UpdateTitle(*state_, hwnd); }

void X11Backend::BeepRequested(UINT) {
  if (!ConnectionAlive(*state_)) return;
  XBell(state_->display, 0);
  XFlush(state_->display);
}

int X11Backend::WaitDescriptor() {
  return ConnectionAlive(*state_) ? ConnectionNumber(state_->display) : -1;
}

// Called before every look at the queue: a long conversion that pumps its
// status window gets its pixels out here, at most every sync interval.
bool X11Backend::Pump() {
  State& s = *state_;
  if (!ConnectionAlive(s)) return false;
  if (SyncDue(s)) SyncPixels(s);
  const bool any = HandleEvents(s);
  FollowActiveWindow(s);
  if (ConnectionAlive(s)) XFlush(s.display);
  return any;
}

// The program is about to wait: everything painted goes out first, and
// the queue of Xlib must be empty, as only the socket wakes the wait.
bool X11Backend::OnIdle() {
  State& s = *state_;
  if (!ConnectionAlive(s)) {
    // Nobody can answer a dialog on a display that is gone.
    const HWND dialog = CurrentModalDialog();
    if (dialog == 0) return false;
    if (s.cancelling != dialog) {
      s.cancelling = dialog;  // first as if Cancel were pressed, then for certain
      const HWND cancel = GetDlgItem(dialog, IDCANCEL);
      SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELONG(cancel, BN_CLICKED));
    } else {
      EndDialog(dialog, IDCANCEL);
    }
    return true;
  }
  FollowActiveWindow(s);
  SyncPixels(s);
  return HandleEvents(s);
}

}  // namespace vez
