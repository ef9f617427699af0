// Keyboard and mouse input as a backend delivers it, the key state, the
// cursor position and the translation of keys into characters.
#include <array>

#include "platform/user/queue_parts.h"
#include "platform/user/user.h"
#include "platform/user/window_store.h"

namespace vez {

namespace {

// Bits 30 and 31 of a key message's lParam: the key was down before, and it is now being released.
constexpr LPARAM kKeyReleased = static_cast<LPARAM>(0xC0000000u);
// The character travels in bits 16 to 23 of lParam. MakeKeyParam puts it there and
// TranslateMessage reads it back, so both must use the same shift.
constexpr int kCharacterShift = 16;
constexpr int kKeyDown = 0x8000;

struct InputState {
  std::array<bool, 256> down{};
  POINT cursor;
};

InputState& state() {
  static InputState s;
  return s;
}

bool IsButtonDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
         message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK ||
         message == WM_MBUTTONDBLCLK;
}

// A double-click message stands in for the second press, so it counts as a press here. Otherwise
// the button would read as up while it is held the second time.
void TrackButtons(UINT message) {
  auto& down = state().down;
  switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: down[VK_LBUTTON] = true; break;
    case WM_LBUTTONUP: down[VK_LBUTTON] = false; break;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: down[VK_RBUTTON] = true; break;
    case WM_RBUTTONUP: down[VK_RBUTTON] = false; break;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: down[VK_MBUTTON] = true; break;
    case WM_MBUTTONUP: down[VK_MBUTTON] = false; break;
    default: break;
  }
}

// A press on a child window tells its ancestors (WM_PARENTNOTIFY) and
// activates its top-level window (unless the window answers WM_MOUSEACTIVATE
// with MA_NOACTIVATE), before the press itself is handled.
void AnnounceButtonDown(const MSG& msg) {
  HWND top = TopLevelOf(msg.hwnd);
  if (top != 0 && top != GetActiveWindow() && IsWindowEnabled(top) &&
      SendMessage(msg.hwnd, WM_MOUSEACTIVATE, top, MAKELONG(0, msg.message)) != MA_NOACTIVATE) {
    SetActiveWindow(top);  // unless the window asks not to be (a dropped list)
  }
  HWND child = msg.hwnd;
  Window* w = FindWindowRecord(child);
  // Climbs until a window that is no child or that has WS_EX_NOPARENTNOTIFY. Each parent gets the
  // point in its own client coordinates, and its record is looked up only after the send, because
  // the handler may have destroyed it.
  while (w && w->IsChild() && !(w->ex_style & WS_EX_NOPARENTNOTIFY)) {
    HWND parent = w->parent;
    POINT p = msg.pt;
    ScreenToClient(parent, &p);
    SendMessage(parent, WM_PARENTNOTIFY, msg.message, MAKELONG(p.x, p.y));
    w = FindWindowRecord(parent);
  }
}

}  // namespace

POINT CurrentCursorPos() { return state().cursor; }

// Runs when a message is taken from the queue, not when it is posted. GetKeyState therefore
// matches the message being handled, even if the key's release is already waiting behind it.
void NoteInputRetrieved(const MSG& msg) {
  auto& down = state().down;
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // The mask keeps the index inside the 256 entries whatever wParam holds.
      down[msg.wParam & 0xFF] = true;
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      down[msg.wParam & 0xFF] = false;
      break;
    default:
      TrackButtons(msg.message);
      if (IsButtonDown(msg.message)) AnnounceButtonDown(msg);
      break;
  }
}

// The low word is a repeat count of 1. For character 0x41 a press gives 0x00410001 and a release
// 0xC0410001.
LPARAM MakeKeyParam(BYTE character, bool released) {
  LPARAM param = 1 | (static_cast<LPARAM>(character) << kCharacterShift);
  return released ? (param | kKeyReleased) : param;
}

void PostKeyInput(UINT message, WPARAM virtual_key, BYTE character) {
  HWND target = GetFocus();
  // With no focus the active window gets the key; with neither, the key is dropped.
  if (target == 0) target = GetActiveWindow();
  if (target == 0) return;
  bool released = message == WM_KEYUP || message == WM_SYSKEYUP;
  PostMessage(target, message, virtual_key, MakeKeyParam(character, released));
}

HWND PostMouseInput(UINT message, POINT screen, WPARAM keys) {
  // Stored before posting, because PostMessage stamps the message with CurrentCursorPos. The
  // cursor moves even when no window takes the input.
  state().cursor = screen;
  // A window with the capture gets the input wherever the cursor is, without the hit test or the
  // enabled check. Its client coordinates can then be negative.
  HWND target = GetCapture();
  if (target == 0) {
    target = WindowFromPoint(screen);
    // A disabled window (an owner under a modal dialog) takes no input.
    if (target == 0 || !IsWindowEnabled(target)) return 0;
  }
  POINT p = screen;
  ScreenToClient(target, &p);
  PostMessage(target, message, keys, MAKELONG(p.x, p.y));
  return target;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return false;
  auto character = static_cast<BYTE>((msg->lParam >> kCharacterShift) & 0xFF);
  if (character == 0) return false;
  UINT char_message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  // Goes to the head of the queue so that the character is retrieved before keys typed later. A
  // key whose character is 0 produces no such message.
  PostMessageFirst(msg->hwnd, char_message, character, msg->lParam);
  return true;
}

int GetKeyState(int virtual_key) {
  if (virtual_key < 0 || virtual_key > 255) return 0;
  return state().down[static_cast<std::size_t>(virtual_key)] ? kKeyDown : 0;
}

void SetKeyDown(int virtual_key, bool down) {
  if (virtual_key >= 0 && virtual_key <= 255) state().down[static_cast<std::size_t>(virtual_key)] = down;
}

BOOL GetCursorPos(POINT* out) {
  if (!out) return false;
  *out = state().cursor;
  return true;
}

// Only records the position; no mouse message is posted.
BOOL SetCursorPos(int x, int y) {
  state().cursor = POINT{x, y};
  return true;
}

}  // namespace vez
