// The "Button" control: push buttons, check boxes, radio buttons, group
// boxes and owner-drawn buttons. State changes go through the button's own
// messages (BM_SETSTATE, BM_SETCHECK) so that a subclassing procedure sees
// every one of them.
#include "platform/user/control_common.h"
#include "platform/user/dialog_box.h"
#include "platform/user/paint_dc.h"
#include "platform/user/control_classes.h"

namespace vez {
namespace {

constexpr int kBoxSize = 13;
constexpr int kTextGap = 4;

// pushed is how the button looks, tracking whether a mouse press is still under way. Dragging off
// the button clears pushed but not tracking, so dragging back presses it again.
struct ButtonState {
  HFONT font = 0;
  int check = 0;
  bool pushed = false;
  bool focus = false;
  bool tracking = false;  // the mouse went down on the button
};

ControlStates<ButtonState>& States() {
  static auto* states = new ControlStates<ButtonState>();  // outlives every window
  return *states;
}

DWORD Kind(HWND hwnd) { return StyleOf(hwnd) & BS_KINDMASK; }

bool IsPush(DWORD kind) { return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON; }
bool IsCheck(DWORD kind) {
  return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE ||
         kind == BS_AUTO3STATE;
}
bool IsRadio(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

void Repaint(HWND hwnd) { InvalidateRect(hwnd, nullptr, true); }

// The automatic kinds change their check on a click; radio buttons clear
// the others of their group.
void ApplyClick(HWND hwnd) {
  const DWORD kind = Kind(hwnd);
  // Read once, before the messages below change it.
  const int check = States().Of(hwnd).check;
  if (kind == BS_AUTOCHECKBOX) SendMessage(hwnd, BM_SETCHECK, check ? 0 : 1, 0);
  // The check runs 0, 1, 2 and back to 0.
  if (kind == BS_AUTO3STATE) SendMessage(hwnd, BM_SETCHECK, (check + 1) % 3, 0);
  if (kind == BS_AUTORADIOBUTTON) {
    const HWND dialog = GetParent(hwnd);
    // The others are cleared before this one is set, so the group does not show two checked
    // buttons in between.
    for (HWND other : DialogGroupOf(dialog, hwnd)) {
      if (other != hwnd && (StyleOf(other) & BS_KINDMASK) == BS_AUTORADIOBUTTON) {
        SendMessage(other, BM_SETCHECK, 0, 0);
      }
    }
    SendMessage(hwnd, BM_SETCHECK, 1, 0);
  }
  // The parent hears of the click last and so finds the new check when it asks. The kinds that are
  // not automatic get only this notice, and their check stays as it was.
  NotifyParentCommand(hwnd, BN_CLICKED);
}

void Release(HWND hwnd, bool click) {
  ButtonState& s = States().Of(hwnd);
  // Kept because BM_SETSTATE below clears pushed. It also decides the click: when the mouse is let
  // go outside the button, MouseMove has already cleared pushed and nothing is reported.
  const bool was_pushed = s.pushed;
  s.tracking = false;
  if (GetCapture() == hwnd) ReleaseCapture();
  if (was_pushed) SendMessage(hwnd, BM_SETSTATE, 0, 0);
  if (click && was_pushed) ApplyClick(hwnd);
}

void PaintPush(HDC dc, const RECT& r, const ButtonState& s, bool is_default, bool enabled,
               const std::string& text) {
  FillSolid(dc, r, kColorLightGray);
  HBRUSH black = GetStockObject(BLACK_BRUSH);
  FrameRect(dc, &r, black);
  RECT inner = r;
  InflateRect(&inner, -1, -1);
  // The default button's second frame takes one more pixel on each side: a box of 80 by 24 leaves
  // 76 by 20 for the edge and text, against 78 by 22 otherwise.
  if (is_default) {
    FrameRect(dc, &inner, black);
    InflateRect(&inner, -1, -1);
  }
  DrawEdge3D(dc, inner, !s.pushed);
  RECT text_box = inner;
  // The text moves with the pressed face, while the focus rectangle stays put.
  if (s.pushed) OffsetRect(&text_box, 1, 1);
  SetTextColor(dc, enabled ? kColorBlack : kColorGray);
  DrawText(dc, text, &text_box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (s.focus) {
    RECT focus = inner;
    InflateRect(&focus, -2, -2);
    DrawFocusRect(dc, &focus);
  }
}

void PaintMark(HDC dc, const RECT& box, DWORD kind, int check, bool pushed) {
  if (IsRadio(kind)) {
    SelectObject(dc, GetStockObject(pushed ? GRAY_BRUSH : WHITE_BRUSH));
    Ellipse(dc, box.left, box.top, box.right, box.bottom);
    if (check) {
      SelectObject(dc, GetStockObject(BLACK_BRUSH));
      Ellipse(dc, box.left + 4, box.top + 4, box.right - 4, box.bottom - 4);
    }
    return;
  }
  SelectObject(dc, GetStockObject(pushed ? GRAY_BRUSH : WHITE_BRUSH));
  Rectangle(dc, box.left, box.top, box.right, box.bottom);
  if (check == 0) return;
  // The third state is a gray square inside the box in place of the cross.
  if (check == 2) {
    RECT in = box;
    InflateRect(&in, -2, -2);
    FillSolid(dc, in, kColorGray);
    return;
  }
  // LineTo leaves out its end point, as in GDI. In a 13-pixel box at 0,0 the strokes run from 1,1
  // to 11,11 and from 11,1 to 1,11, so the cross stays inside the frame.
  MoveTo(dc, box.left + 1, box.top + 1);
  LineTo(dc, box.right - 1, box.bottom - 1);
  MoveTo(dc, box.right - 2, box.top + 1);
  LineTo(dc, box.left, box.bottom - 1);
}

void PaintCheckOrRadio(HWND hwnd, HDC dc, const RECT& r, const ButtonState& s, DWORD style,
                       const std::string& text) {
  const DWORD kind = style & BS_KINDMASK;
  // The mark shrinks with a low control and is centred in a taller one: a height of 20 puts the
  // 13-pixel box 3 pixels down.
  const int size = std::min(kBoxSize, r.height());
  const int top = r.top + (r.height() - size) / 2;
  const bool left_text = (style & BS_LEFTTEXT) != 0;
  const RECT box = left_text ? RECT{r.right - size, top, r.right, top + size}
                             : RECT{r.left, top, r.left + size, top + size};
  PaintMark(dc, box, kind, s.check, s.pushed);
  RECT text_box = left_text ? RECT{r.left, r.top, box.left - kTextGap, r.bottom}
                            : RECT{box.right + kTextGap, r.top, r.right, r.bottom};
  if (!IsWindowEnabled(hwnd)) SetTextColor(dc, kColorGray);
  // DT_CALCRECT shrinks the rectangle it is given to the text, so it works on a copy; text_box
  // keeps the full height that DT_VCENTER needs.
  RECT measured = text_box;
  DrawText(dc, text, &measured, DT_SINGLELINE | DT_CALCRECT);
  DrawText(dc, text, &text_box, DT_SINGLELINE | DT_VCENTER);
  if (s.focus) {
    // The focus rectangle encloses the text by one pixel: text 14 high in a control 20 high gives
    // a rectangle from 2 to 18.
    RECT focus{text_box.left - 1, r.top + (r.height() - measured.height()) / 2 - 1,
               text_box.left + measured.width() + 1,
               r.top + (r.height() + measured.height()) / 2 + 1};
    DrawFocusRect(dc, &focus);
  }
}

void PaintGroupBox(HDC dc, const RECT& r, const std::string& text) {
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  // The frame's top edge runs through the middle of the label's line.
  const RECT frame{r.left, r.top + tm.tmHeight / 2, r.right, r.bottom};
  HBRUSH black = GetStockObject(BLACK_BRUSH);
  FrameRect(dc, &frame, black);
  RECT label{r.left + 8, r.top, r.right - 8, r.top + tm.tmHeight};
  // Drawn after the frame and with an opaque background, the label interrupts the line behind it.
  SetBkMode(dc, OPAQUE);
  DrawText(dc, text, &label, DT_SINGLELINE);
}

void PaintOwnerDrawn(HWND hwnd, HDC dc, const RECT& r, const ButtonState& s) {
  DRAWITEMSTRUCT di;
  di.CtlType = ODT_BUTTON;
  di.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  di.itemAction = ODA_DRAWENTIRE;
  di.itemState = (s.pushed ? ODS_SELECTED : 0) | (s.focus ? ODS_FOCUS : 0) |
                 (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
  di.hwndItem = hwnd;
  di.hDC = dc;
  di.rcItem = r;
  // SendMessage returns only after the parent has handled the message, so a structure on the stack
  // is enough.
  SendMessage(GetParent(hwnd), WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc == 0) return;
  // A copy, so that the whole painting shows one state even if the parent changes the button while
  // it handles WM_DRAWITEM.
  const ButtonState s = States().Of(hwnd);
  const DWORD style = StyleOf(hwnd);
  const DWORD kind = style & BS_KINDMASK;
  const RECT r = ClientRectOf(hwnd);
  HBRUSH brush = RequestControlColors(hwnd, dc, CTLCOLOR_BTN);
  HGDIOBJ old_font = SelectObject(dc, ControlFont(s.font));
  SetBkMode(dc, TRANSPARENT);
  const std::string text = TextOf(hwnd);
  if (kind == BS_OWNERDRAW) {
    PaintOwnerDrawn(hwnd, dc, r, s);
  } else if (IsPush(kind) || kind == BS_USERBUTTON) {
    PaintPush(dc, r, s, kind == BS_DEFPUSHBUTTON, IsWindowEnabled(hwnd), text);
  } else {
    // Only these kinds use the control brush; a push button fills its own face, and an owner-drawn
    // one is left to the parent.
    FillRect(dc, &r, brush);
    if (kind == BS_GROUPBOX) {
      PaintGroupBox(dc, r, text);
    } else {
      PaintCheckOrRadio(hwnd, dc, r, s, style, text);
    }
  }
  SelectObject(dc, old_font);
  EndPaint(hwnd, &ps);
}

LRESULT DialogCode(HWND hwnd) {
  const DWORD kind = Kind(hwnd);
  // This test must come before IsPush, which is true for the default button too.
  if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  if (IsPush(kind)) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  if (IsRadio(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  if (kind == BS_GROUPBOX) return DLGC_STATIC;
  return DLGC_BUTTON;
}

void MouseDown(HWND hwnd) {
  if (Kind(hwnd) == BS_GROUPBOX) return;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // With the capture, moves and the button's release arrive here even when the mouse has left the
  // window.
  SetCapture(hwnd);
  // MouseMove and WM_LBUTTONUP do nothing without this flag, so a drag that began elsewhere cannot
  // press or click the button.
  States().Of(hwnd).tracking = true;
  SendMessage(hwnd, BM_SETSTATE, 1, 0);
}

void MouseMove(HWND hwnd, LPARAM lParam) {
  if (!States().Of(hwnd).tracking) return;
  const RECT r = ClientRectOf(hwnd);
  const bool inside = PtInRect(&r, MAKEPOINT(lParam));
  // A message goes out only when the mouse crosses the button's edge, not on every move.
  if (inside != States().Of(hwnd).pushed) SendMessage(hwnd, BM_SETSTATE, inside ? 1 : 0, 0);
}

LRESULT SetStyle(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // Only the kind bits are replaced; the window's other style bits survive. A wParam with bits
  // outside the mask cannot touch them.
  const DWORD style = (StyleOf(hwnd) & ~BS_KINDMASK) | (wParam & BS_KINDMASK);
  SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(style));
  if (lParam) Repaint(hwnd);
  return 0;
}

// Radio buttons and owner-drawn buttons report a double click; the others
// take it as a second press.
void ButtonPressed(HWND hwnd, UINT message) {
  if (message == WM_LBUTTONDBLCLK && (IsRadio(Kind(hwnd)) || Kind(hwnd) == BS_OWNERDRAW)) {
    NotifyParentCommand(hwnd, BN_DOUBLECLICKED);
    return;
  }
  MouseDown(hwnd);
}

void FocusChanged(HWND hwnd, bool gained) {
  States().Of(hwnd).focus = gained;
  if (gained) {
    // The dialog is told however the focus came, by mouse, keyboard or program.
    DialogControlFocused(GetParent(hwnd), hwnd);
  } else if (States().Of(hwnd).pushed) {
    // Losing the focus ends a press without a click; a key-up of the space bar that still follows
    // finds pushed cleared and does nothing.
    Release(hwnd, false);
  }
  Repaint(hwnd);
}

void SetCheck(HWND hwnd, WPARAM wParam) {
  const DWORD kind = Kind(hwnd);
  // Push buttons, group boxes and owner-drawn buttons have no check, so the message is ignored for
  // them.
  if (!IsCheck(kind) && !IsRadio(kind)) return;
  const int max = (kind == BS_3STATE || kind == BS_AUTO3STATE) ? 2 : 1;
  // A value beyond the kind's range is lowered to its maximum: 2 sent to a two-state check box
  // checks it.
  const int check = std::min(static_cast<int>(wParam), max);
  if (States().Of(hwnd).check != check) {
    States().Of(hwnd).check = check;
    Repaint(hwnd);
  }
}

LRESULT GetState(HWND hwnd) {
  const ButtonState& s = States().Of(hwnd);
  // The check value and the two flags share one result, so a caller must mask it to get the check
  // alone.
  return s.check | (s.pushed ? BST_PUSHED : 0) | (s.focus ? BST_FOCUS : 0);
}

void SetState(HWND hwnd, WPARAM wParam) {
  // Repeating the present state causes no repaint.
  if (States().Of(hwnd).pushed == (wParam != 0)) return;
  States().Of(hwnd).pushed = wParam != 0;
  Repaint(hwnd);
}

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: Paint(hwnd); return 0;
    // The background is reported as erased because painting covers it anyway; erasing it first
    // would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: ButtonPressed(hwnd, message); return 0;
    case WM_MOUSEMOVE: MouseMove(hwnd, lParam); return 0;
    case WM_LBUTTONUP:
      if (States().Of(hwnd).tracking) Release(hwnd, true);
      return 0;
    case WM_KEYDOWN:
      // A held key repeats WM_KEYDOWN; the test lets only the first one send BM_SETSTATE.
      if (wParam == VK_SPACE && !States().Of(hwnd).pushed) SendMessage(hwnd, BM_SETSTATE, 1, 0);
      return 0;
    case WM_KEYUP:
      // The click comes when the space bar is let go, and only if the button is still pushed.
      if (wParam == VK_SPACE) Release(hwnd, true);
      return 0;
    case WM_KILLFOCUS:
    case WM_SETFOCUS: FocusChanged(hwnd, message == WM_SETFOCUS); return 0;
    case WM_CANCELMODE:
      if (States().Of(hwnd).tracking) Release(hwnd, false);
      return 0;
    case WM_GETDLGCODE: return DialogCode(hwnd);
    case BM_GETCHECK: return States().Of(hwnd).check;
    case BM_SETCHECK: SetCheck(hwnd, wParam); return 0;
    case BM_GETSTATE: return GetState(hwnd);
    case BM_SETSTATE: SetState(hwnd, wParam); return 0;
    case BM_SETSTYLE: return SetStyle(hwnd, wParam, lParam);
    case WM_ENABLE: Repaint(hwnd); return 0;
    case WM_SETTEXT: {
      // The default procedure handles the new text first, so that the repaint shows it.
      const LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      Repaint(hwnd);
      return r;
    }
    case WM_SETFONT:
      States().Of(hwnd).font = static_cast<HFONT>(wParam);
      if (lParam) Repaint(hwnd);
      return 0;
    case WM_GETFONT: return States().Of(hwnd).font;
    // WM_NCDESTROY is the last message a window receives, so its state can go here.
    case WM_NCDESTROY: States().Drop(hwnd); return DefWindowProc(hwnd, message, wParam, lParam);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

// Gives code outside this file access to the procedure, which has internal linkage.
WNDPROC ButtonWindowProc() { return ButtonProc; }

}  // namespace vez
