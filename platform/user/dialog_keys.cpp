// The keyboard interface of dialogs: Tab and Shift+Tab between tab stops,
// arrows within a group, Enter for the focused or default push button,
// Escape as Cancel, and mnemonics ("&x" in a control's text).
#include <algorithm>
#include <cctype>

#include "platform/user/control_styles.h"
#include "platform/user/dialog_state.h"
#include "platform/user/user.h"

namespace vez {
namespace {

// Turns the keys sent to a dialog into focus moves and button clicks. IsDialogMessage is the way
// in: it refuses messages for windows outside the dialog, hands key presses to KeyDown and
// characters to RunMnemonic, and dispatches what is left over itself. Controls say through
// WM_GETDLGCODE which keys they keep and what kind they are. Searches walk the direct children in
// Z order, so that order sets the tab order, the bounds of groups and which of two equal mnemonics
// wins. Focus moves made here go through DialogSetFocus, which also records last_focus in the
// DialogState.
DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

bool Usable(HWND hwnd) {
  const DWORD s = Style(hwnd);
  return (s & WS_VISIBLE) && !(s & WS_DISABLED);
}

// With a message, the control can answer for that very key; without one it gets zeros and answers
// in general. A null control yields 0, so callers can test bits straight away.
LRESULT DialogCodeOf(HWND control, MSG* msg) {
  return control == 0 ? 0 : SendMessage(control, WM_GETDLGCODE, msg ? msg->wParam : 0,
                                        reinterpret_cast<LPARAM>(msg));
}

bool IsPushButton(HWND control) {
  return (DialogCodeOf(control, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The direct child of dialog that holds hwnd (hwnd itself for a control).
HWND ControlOf(HWND dialog, HWND hwnd) {
  while (hwnd != 0 && GetParent(hwnd) != dialog) hwnd = GetParent(hwnd);
  return hwnd;
}

// A disabled button swallows the press. An id without a control still sends WM_COMMAND, with a
// null handle, so Escape reaches a dialog that has no Cancel button.
void PressButton(HWND dialog, int id) {
  const HWND button = GetDlgItem(dialog, id);
  if (button != 0 && !IsWindowEnabled(button)) return;
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(static_cast<WORD>(id)),
              MAKELONG(button, BN_CLICKED));
}

void PressDefault(HWND dialog) {
  const HWND focus = ControlOf(dialog, GetFocus());
  // A focused push button wins over the dialog's default one.
  if (focus != 0 && IsPushButton(focus)) {
    PressButton(dialog, GetDlgCtrlID(focus));
    return;
  }
  // The answer packs the id in the low word and DC_HASDEFID in the high word; without that mark,
  // IDOK is pressed.
  const LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
  PressButton(dialog, HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK);
}

// Gives the lower-case letter, or 0 when there is none. In "Save && E&xit" the pair "&&" is
// stepped over as a literal ampersand and the result is 'x'. An ampersand at the very end marks
// nothing.
char MnemonicOf(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

// A mnemonic clicks its button, or moves to the control after its label.
bool RunMnemonic(HWND dialog, char key) {
  const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(key)));
  const std::vector<HWND> controls = DialogControls(dialog);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const HWND c = controls[i];
    if (!Usable(c) || MnemonicOf(WindowText(c)) != wanted) continue;
    const LRESULT code = DialogCodeOf(c, nullptr);
    // This test comes first because a label cannot take the focus: the next tab stop after it
    // does.
    if (code & DLGC_STATIC) {
      const HWND next = GetNextDlgTabItem(dialog, c, false);
      if (next != 0) DialogSetFocus(dialog, next);
    } else if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
      PressButton(dialog, GetDlgCtrlID(c));
    } else if (code & DLGC_BUTTON) {
      // Check boxes and radio buttons get a space press and release, so their own key handling
      // changes the state.
      DialogSetFocus(dialog, c);
      SendMessage(c, WM_KEYDOWN, VK_SPACE, 0);
      SendMessage(c, WM_KEYUP, VK_SPACE, 0);
    } else {
      DialogSetFocus(dialog, c);
    }
    return true;
  }
  return false;
}

bool ArrowKey(HWND dialog, WPARAM key) {
  const HWND focus = ControlOf(dialog, GetFocus());
  if (focus == 0) return false;
  const bool back = key == VK_LEFT || key == VK_UP;
  const HWND next = GetNextDlgGroupItem(dialog, focus, back);
  // GetNextDlgGroupItem hands back the same control when no other qualifies; the arrow is still
  // used up.
  if (next == 0 || next == focus) return true;
  DialogSetFocus(dialog, next);
  // Only automatic radio buttons are also checked, so there the selection follows the focus. The
  // mask strips the flag bits that share the style word with the button kind.
  if ((DialogCodeOf(next, nullptr) & DLGC_RADIOBUTTON) &&
      (Style(next) & BS_KINDMASK) == BS_AUTORADIOBUTTON) {
    SendMessage(next, WM_KEYDOWN, VK_SPACE, 0);
    SendMessage(next, WM_KEYUP, VK_SPACE, 0);
  }
  return true;
}

// True when the key was the dialog's to handle.
bool KeyDown(HWND dialog, MSG* msg) {
  const LRESULT code = DialogCodeOf(msg->hwnd, msg);
  if (code & DLGC_WANTALLKEYS) return false;
  switch (msg->wParam) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return false;
      const bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
      // The focus may sit in a window nested inside a control, so it is first mapped to the
      // dialog's direct child.
      const HWND next = GetNextDlgTabItem(dialog, ControlOf(dialog, GetFocus()), back);
      if (next != 0) DialogSetFocus(dialog, next);
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      if (code & DLGC_WANTARROWS) return false;
      return ArrowKey(dialog, msg->wParam);
    case VK_RETURN: PressDefault(dialog); return true;
    case VK_ESCAPE: PressButton(dialog, IDCANCEL); return true;
    default: return false;
  }
}

}  // namespace

std::vector<HWND> DialogControls(HWND dialog) {
  std::vector<HWND> out;
  for (HWND c = GetWindow(dialog, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
  return out;
}

void DialogSetFocus(HWND dialog, HWND control) {
  if (control == 0) return;
  // Start 0 and end -1 stand for the whole text.
  if (DialogCodeOf(control, nullptr) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, MAKELONG(0, -1));
  SetFocus(control);
  if (DialogState* s = FindDialogState(dialog)) s->last_focus = control;
}

void DialogControlFocused(HWND dialog, HWND control) {
  DialogState* s = FindDialogState(dialog);
  if (s == nullptr) return;
  s->last_focus = control;
  // While a push button has the focus it looks like the default; otherwise that look returns to
  // default_id. The loop below restyles only buttons whose present look is wrong.
  const HWND default_button = IsPushButton(control) ? control : GetDlgItem(dialog, s->default_id);
  for (HWND c : DialogControls(dialog)) {
    const LRESULT code = DialogCodeOf(c, nullptr);
    if (c == default_button && (code & DLGC_UNDEFPUSHBUTTON)) {
      SendMessage(c, BM_SETSTYLE, BS_DEFPUSHBUTTON, 1);
    } else if (c != default_button && (code & DLGC_DEFPUSHBUTTON)) {
      SendMessage(c, BM_SETSTYLE, BS_PUSHBUTTON, 1);
    }
  }
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  const std::vector<HWND> all = DialogControls(dialog);
  if (all.empty()) return 0;
  const auto n = static_cast<std::ptrdiff_t>(all.size());
  std::ptrdiff_t start = std::find(all.begin(), all.end(), control) - all.begin();
  // An unknown or null control starts the search just outside the list: forward it tries index 0
  // first, backward n - 1.
  if (start == n) start = previous ? 0 : n - 1;
  for (std::ptrdiff_t step = 1; step <= n; ++step) {
    // The remainder of a negative number is negative in C++, hence the added n: with n = 5, start
    // 0 and one step back, -1 becomes 4. The last step returns to the start itself.
    const std::ptrdiff_t i = ((start + (previous ? -step : step)) % n + n) % n;
    if ((Style(all[i]) & WS_TABSTOP) && Usable(all[i])) return all[i];
  }
  return control;
}

// A group runs from the nearest WS_GROUP control at or before this one up to, but not including,
// the next one.
std::vector<HWND> DialogGroupOf(HWND dialog, HWND control) {
  const std::vector<HWND> all = DialogControls(dialog);
  const auto at = std::find(all.begin(), all.end(), control);
  if (at == all.end()) return {};
  auto first = at;
  while (first != all.begin() && !(Style(*first) & WS_GROUP)) --first;
  auto last = at + 1;
  while (last != all.end() && !(Style(*last) & WS_GROUP)) ++last;
  return std::vector<HWND>(first, last);
}

// Labels and value fields answer "static": they never show a focus, so the
// arrows pass over them.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  const std::vector<HWND> group = DialogGroupOf(dialog, control);
  if (group.empty()) return 0;
  const auto n = static_cast<std::ptrdiff_t>(group.size());
  const std::ptrdiff_t start = std::find(group.begin(), group.end(), control) - group.begin();
  for (std::ptrdiff_t step = 1; step <= n; ++step) {
    const std::ptrdiff_t i = ((start + (previous ? -step : step)) % n + n) % n;
    if (Usable(group[i]) && !(DialogCodeOf(group[i], nullptr) & DLGC_STATIC)) return group[i];
  }
  return control;
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  if (msg == nullptr || dialog == 0 || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))) {
    return false;
  }
  switch (msg->message) {
    case WM_KEYDOWN:
      if (KeyDown(dialog, msg)) return true;
      break;
    case WM_CHAR: {
      const LRESULT code = DialogCodeOf(msg->hwnd, msg);
      if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) break;
      if (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 0x1B) return true;
      // The result is ignored: a character without a matching mnemonic is used up too, unlike
      // WM_SYSCHAR, which is then dispatched.
      RunMnemonic(dialog, static_cast<char>(msg->wParam));
      return true;
    }
    case WM_SYSCHAR:
      if (RunMnemonic(dialog, static_cast<char>(msg->wParam))) return true;
      break;
    default: break;
  }
  // The message is dispatched here, so a caller that gets true must not dispatch it again.
  TranslateMessage(msg);
  DispatchMessage(msg);
  return true;
}

}  // namespace vez
