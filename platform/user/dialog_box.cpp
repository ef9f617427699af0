// Making dialogs from templates, the modal loop and the dialog's default
// procedure.
#include <strings.h>

#include <algorithm>
#include <map>

#include "platform/gdi/gdi.h"
#include "platform/user/control_styles.h"
#include "platform/user/dialog_state.h"
#include "platform/user/dialog_template.h"
#include "platform/user/control_classes.h"
#include "platform/user/user.h"
#include "platform/user/window_store.h"

namespace vez {
namespace {

// Turns a dialog template into a window with its controls, runs the loop of modal dialogs and
// gives dialogs their default behaviour. A map from window to DialogState ties these together:
// creation fills it, DefDlgProc reads it for every message and erases it at WM_NCDESTROY, and
// EndDialog leaves the result there for the modal loop to find. Because any message can destroy
// the dialog, the state is looked up again after calls that run the dialog procedure.
constexpr int kPointsPerInch = 72;
constexpr int kPixelsPerInch = 96;

// A std::map keeps its elements in place when others are added, so a DialogState pointer stays
// valid while a nested dialog is made. Erasing its own entry ends it.
std::map<HWND, DialogState>& States() {
  static auto* states = new std::map<HWND, DialogState>();  // outlives every window
  return *states;
}

std::vector<HWND>& ModalStack() {
  static auto* stack = new std::vector<HWND>();
  return *stack;
}

// Rounds to the nearest whole number, halves away from zero, for a positive c. MulDiv(5, 7, 4) is
// (35 + 2) / 4 = 9, and with -5 it is -9. The product is formed in long long so that it cannot
// overflow an int.
int MulDiv(int a, int b, int c) {
  const long long p = static_cast<long long>(a) * b;
  return static_cast<int>(p >= 0 ? (p + c / 2) / c : (p - c / 2) / c);
}

// The texts of the program's dialogs were fitted to their fields in a
// plain weight; a bold face would wrap the longer ones.
HFONT CreateDialogFont(const DialogTemplate& t) {
  // A negative height asks for the height of the characters without internal leading. Ten points
  // become (960 + 36) / 72 = 13 pixels, passed as -13.
  return CreateFont(-MulDiv(t.point_size, kPixelsPerInch, kPointsPerInch), 0, 0, 0, FW_NORMAL, 0, 0,
                    0, 0, 0, 0, 0, 0, t.face.c_str());
}

// Width and height are converted on their own, not as the difference of two edges, so equal items
// get equal pixel sizes wherever they stand. With units of 8 by 16, x 10 and cx 50 give left 20
// and right 120.
RECT ToPixels(const SIZE& units, int x, int y, int cx, int cy) {
  const int left = MulDiv(x, units.cx, 4);
  const int top = MulDiv(y, units.cy, 8);
  return RECT{left, top, left + MulDiv(cx, units.cx, 4), top + MulDiv(cy, units.cy, 8)};
}

bool CreateControls(HWND dialog, HINSTANCE instance, const DialogTemplate& t, const DialogState& s) {
  for (const DialogItemTemplate& item : t.items) {
    const RECT r = ToPixels(s.base_units, item.x, item.y, item.cx, item.cy);
    const HWND control =
        CreateWindowEx(0, item.class_name.c_str(), item.text.c_str(), item.style | WS_CHILD, r.left,
                       r.top, r.width(), r.height(), dialog, item.id, instance, nullptr);
    // Controls already made are left in place; the caller destroys the dialog and they go with it.
    if (control == 0) return false;
    SendMessage(control, WM_SETFONT, s.font, 0);
  }
  return true;
}

HWND FirstTabStop(HWND dialog) {
  for (HWND c : DialogControls(dialog)) {
    const DWORD style = static_cast<DWORD>(GetWindowLong(c, GWL_STYLE));
    // Tests the control's own WS_VISIBLE bit, because the dialog itself is still hidden when this
    // first runs.
    if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) return c;
  }
  return 0;
}

// For these messages DefDlgProc passes on what the dialog procedure returned, for example a brush
// for WM_CTLCOLOR. For others that return value only means "handled".
bool AnswerIsReturnValue(UINT message) {
  switch (message) {
    case WM_CTLCOLOR:
    case WM_INITDIALOG:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON: return true;
    default: return false;
  }
}

LRESULT EraseDialogBackground(HWND dialog, HDC dc) {
  // The question goes to the dialog's own procedure, so the dialog can choose its background;
  // white is used when the answer is 0.
  HBRUSH brush =
      static_cast<HBRUSH>(SendMessage(dialog, WM_CTLCOLOR, dc, MAKELONG(dialog, CTLCOLOR_DLG)));
  if (brush == 0) brush = GetStockObject(WHITE_BRUSH);
  RECT r;
  GetClientRect(dialog, &r);
  FillRect(dc, &r, brush);
  return 1;
}

// Returns 1 when a click was sent, and 0 when the button is missing or disabled. Without a default
// id it tries IDOK.
LRESULT AnswerWithDefaultButton(HWND dialog) {
  const LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
  const int id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
  const HWND button = GetDlgItem(dialog, id);
  if (button == 0 || !IsWindowEnabled(button)) return 0;
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELONG(button, BN_CLICKED));
  return 1;
}

LRESULT NextControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
  HWND target = 0;
  // The low word of lParam decides what wParam is: a window to focus, or else a direction, where
  // nonzero means backwards.
  if (LOWORD(lParam) != 0) {
    target = static_cast<HWND>(wParam);
  } else {
    target = GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
  }
  if (target != 0) DialogSetFocus(dialog, target);
  return 0;
}

LRESULT DialogDefaults(HWND dialog, DialogState* s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: return EraseDialogBackground(dialog, static_cast<HDC>(wParam));
    case WM_SETFOCUS: {
      // The remembered control may have been destroyed since, so the first tab stop stands in for
      // it.
      HWND target = s->last_focus != 0 && IsWindow(s->last_focus) ? s->last_focus : FirstTabStop(dialog);
      if (target != 0) DialogSetFocus(dialog, target);
      return 0;
    }
    case WM_INITDIALOG: return 1;  // the first tab stop takes the focus
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (IsChild(dialog, focus)) s->last_focus = focus;
      } else {
        SendMessage(dialog, WM_SETFOCUS, 0, 0);
      }
      return 0;
    case WM_CLOSE: {
      const HWND cancel = GetDlgItem(dialog, IDCANCEL);
      // Closing acts as Cancel. A dialog without a Cancel button still gets the command, but a
      // disabled one blocks closing.
      if (cancel == 0 || IsWindowEnabled(cancel)) {
        SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELONG(cancel, BN_CLICKED));
      }
      return 0;
    }
    case WM_GETFONT: return s->font;
    case DM_GETDEFID: return MAKELONG(s->default_id, DC_HASDEFID);
    case DM_SETDEFID: s->default_id = static_cast<WORD>(wParam); return 1;
    case WM_NEXTDLGCTL: return NextControl(dialog, wParam, lParam);
    case WM_AUTOANSWER: return AnswerWithDefaultButton(dialog);
    default: return DefWindowProc(dialog, message, wParam, lParam);
  }
}

}  // namespace

namespace {
bool unattended = false;
}  // namespace

void SetUnattended(bool value) { unattended = value; }
bool IsUnattended() { return unattended; }

DialogState* FindDialogState(HWND dialog) {
  auto it = States().find(dialog);
  return it == States().end() ? nullptr : &it->second;
}

bool IsDialogWindow(HWND hwnd) { return FindDialogState(hwnd) != nullptr; }

HWND CurrentModalDialog() { return ModalStack().empty() ? 0 : ModalStack().back(); }

void SetDialogMessageResult(HWND dialog, LRESULT result) {
  if (DialogState* s = FindDialogState(dialog)) s->message_result = result;
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* s = FindDialogState(dialog);
  if (s == nullptr) return DefWindowProc(dialog, message, wParam, lParam);
  if (s->proc != nullptr) {
    // Cleared for each message, so a procedure that handles one without setting a result answers 0
    // and not an older value.
    s->message_result = 0;
    const BOOL handled = s->proc(dialog, message, wParam, lParam);
    // The procedure may have destroyed the dialog, which would leave the old pointer dangling.
    s = FindDialogState(dialog);
    if (handled) {
      if (AnswerIsReturnValue(message)) return handled;
      return s != nullptr ? s->message_result : 0;
    }
    if (s == nullptr) return DefWindowProc(dialog, message, wParam, lParam);
  }
  if (message == WM_NCDESTROY) {
    if (s->own_font) DeleteObject(s->font);
    const LRESULT r = DefWindowProc(dialog, message, wParam, lParam);
    States().erase(dialog);
    return r;
  }
  return DialogDefaults(dialog, s, message, wParam, lParam);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, std::span<const BYTE> bytes, HWND parent,
                               DLGPROC proc, LPARAM param) {
  InitStandardWindows();
  DialogTemplate t;
  if (!ParseDialogTemplate(bytes, &t)) return 0;
  DialogState s;
  s.font = (t.style & DS_SETFONT) ? CreateDialogFont(t) : GetStockObject(SYSTEM_FONT);
  s.own_font = (t.style & DS_SETFONT) != 0;
  s.base_units = DialogBaseUnitsOf(s.font);
  for (const DialogItemTemplate& item : t.items) {
    // The first default push button wins. The class is compared as well, since the same style bits
    // mean other things in other classes.
    if ((item.style & BS_KINDMASK) == BS_DEFPUSHBUTTON && strcasecmp(item.class_name.c_str(), kButtonClass) == 0) {
      s.default_id = item.id;
      break;
    }
  }
  const bool child = (t.style & WS_CHILD) != 0;
  const HWND owner = parent == 0 ? 0 : (child ? parent : TopLevelOf(parent));
  RECT r = ToPixels(s.base_units, t.x, t.y, t.cx, t.cy);
  const DWORD ex_style = (t.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
  // Created hidden, so controls and WM_INITDIALOG are finished before the dialog is shown below.
  const DWORD style = t.style & ~WS_VISIBLE;
  // The template gives the size of the client area; this grows the rectangle by the frame and
  // caption.
  AdjustWindowRectEx(&r, style, false, ex_style);
  if (owner != 0 && !(t.style & DS_ABSALIGN)) {
    POINT origin{0, 0};
    ClientToScreen(child ? parent : owner, &origin);
    // A popup is placed relative to its owner's client area, so it needs screen coordinates. A
    // child's position is already relative to its parent.
    if (!child) OffsetRect(&r, origin.x, origin.y);
  }
  const char* cls = t.class_name.empty() ? kDialogClass : t.class_name.c_str();
  const HWND dialog = CreateWindowEx(ex_style, cls, t.caption.c_str(), style, r.left, r.top,
                                     r.width(), r.height(), owner, 0, instance, nullptr);
  if (dialog == 0) {
    // No DialogState is stored yet, so WM_NCDESTROY could not free this font.
    if (s.own_font) DeleteObject(s.font);
    return 0;
  }
  States()[dialog] = s;
  if (!CreateControls(dialog, instance, t, s)) {
    DestroyWindow(dialog);
    return 0;
  }
  // Set only after all controls exist, so the dialog procedure is not called while they are still
  // being made.
  FindDialogState(dialog)->proc = proc;
  if (t.style & DS_SETFONT) SendMessage(dialog, WM_SETFONT, s.font, 0);
  const HWND first = FirstTabStop(dialog);
  // A nonzero answer leaves the focus to the dialog manager; zero means the procedure has placed
  // it. The control is checked again because the procedure may have destroyed it.
  if (SendMessage(dialog, WM_INITDIALOG, first, param) && first != 0 && IsWindow(first)) {
    DialogSetFocus(dialog, first);
  }
  if (IsWindow(dialog) && (t.style & WS_VISIBLE)) ShowWindow(dialog, SW_SHOW);
  return IsWindow(dialog) ? dialog : 0;
}

int DialogBoxIndirectParam(HINSTANCE instance, std::span<const BYTE> bytes, HWND parent,
                           DLGPROC proc, LPARAM param) {
  const HWND owner = parent == 0 ? 0 : TopLevelOf(parent);
  // Remembers whether this call did the disabling. An owner that was already disabled, perhaps by
  // an outer dialog, must stay so afterwards.
  const bool owner_enabled = owner != 0 && IsWindowEnabled(owner);
  if (owner_enabled) EnableWindow(owner, false);
  const HWND dialog = CreateDialogIndirectParam(instance, bytes, parent, proc, param);
  if (dialog == 0) {
    if (owner_enabled) EnableWindow(owner, true);
    return -1;
  }
  FindDialogState(dialog)->modal = true;
  ModalStack().push_back(dialog);
  if (!IsWindowVisible(dialog)) ShowWindow(dialog, SW_SHOW);
  int result = IDCANCEL;
  for (;;) {
    DialogState* s = FindDialogState(dialog);
    if (s == nullptr || !IsWindow(dialog)) break;
    // Tested before waiting, because EndDialog may already have been called during WM_INITDIALOG.
    if (s->ended) {
      result = s->result;
      break;
    }
    MSG msg;
    if (!GetMessage(&msg, 0, 0, 0)) {
      // This loop has swallowed WM_QUIT, so it is posted again for the loop outside to end as
      // well.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  ModalStack().erase(std::remove(ModalStack().begin(), ModalStack().end(), dialog), ModalStack().end());
  // Done before the dialog is destroyed, so that the activation can go back to the owner; a
  // disabled window could not take it.
  if (owner_enabled && IsWindow(owner)) EnableWindow(owner, true);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return result;
}

// Records the result and hides a modal dialog, but does not destroy it. The caller is usually the
// dialog procedure, which goes on running with a live window until the loop sees the flag.
BOOL EndDialog(HWND dialog, int result) {
  DialogState* s = FindDialogState(dialog);
  if (s == nullptr) return false;
  s->ended = true;
  s->result = result;
  if (s->modal) {
    ShowWindow(dialog, SW_HIDE);
    PostMessage(dialog, WM_NULL, 0, 0);  // wakes the loop if it is waiting
  }
  return true;
}

}  // namespace vez
