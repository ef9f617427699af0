// The "ComboBox" control: a field with a button that drops a list down.
// Two kinds: the drop-down list (CBS_DROPDOWNLIST), whose field shows the
// selected item, and the drop-down combo (CBS_DROPDOWN, also standing in
// for CBS_SIMPLE), whose field is an edit control the user types into.
//
// The dropped list is a "ListBox" popup owned by the combo box, so it may
// reach beyond the dialog; it asks the combo box for its colours and item
// drawing, which the combo box passes to its own parent as its own
// (ODT_COMBOBOX, the combo box's id). While the list is down it holds the
// mouse capture (control_combo_list.cpp) and the combo box keeps the
// keyboard focus.
//
// Notifications to the parent: CBN_SELCHANGE when the user changes the
// selection (sent while the list is still down when the change is made in
// the dropped list), CBN_DROPDOWN before the list shows, CBN_CLOSEUP once
// it is hidden, CBN_SETFOCUS and CBN_KILLFOCUS, CBN_EDITCHANGE and
// CBN_EDITUPDATE from the edit field.
#include <algorithm>

#include "platform/gdi/edge_drawing.h"
#include "platform/user/combo_box.h"
#include "platform/user/control_common.h"
#include "platform/user/control_classes.h"
#include "platform/user/paint_dc.h"

namespace vez {
namespace {

// Runs a combo box as a front for a list box, which holds the items and the selection; CB_
// messages and keys turn into LB_ messages to it. ComboBoxProc handles the window messages and
// passes the rest to Messages, then ItemMessages. A ComboState per window, shared with the
// procedures of the list and the edit field, keeps the parts in step. The user's changes reach the
// parent through Announce, while the program's go through SetCurrent, which stays silent.
// Notifications run the parent's code, which may destroy the combo box, so dropping and closing
// look the state up again afterwards.
constexpr int kFieldPadding = 2;  // around an item in the field, top and bottom together
constexpr int kArrowWidth = 7;

ControlStates<ComboState>& States() {
  static auto* states = new ControlStates<ComboState>();  // outlives every window
  return *states;
}

DWORD Kind(HWND hwnd) { return StyleOf(hwnd) & CBS_KINDMASK; }
bool HasEdit(HWND hwnd) { return Kind(hwnd) != CBS_DROPDOWNLIST; }
bool OwnerDrawn(HWND hwnd) { return (StyleOf(hwnd) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }

// Answers CB_ERR once the state or the list is gone, as during destruction. Callers therefore have
// to expect a negative result, which the helpers below turn into "no selection", no items or a
// height of 1.
LRESULT ToList(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const ComboState* s = States().Find(hwnd);
  return s != nullptr && s->list != 0 ? SendMessage(s->list, message, wParam, lParam) : CB_ERR;
}

int CurrentItem(HWND hwnd) { return static_cast<int>(ToList(hwnd, LB_GETCURSEL, 0, 0)); }
int ItemCount(HWND hwnd) { return std::max(0, static_cast<int>(ToList(hwnd, LB_GETCOUNT, 0, 0))); }
// Never below 1, because SelectBy divides by it.
int ListItemHeight(HWND hwnd) { return std::max(1, static_cast<int>(ToList(hwnd, LB_GETITEMHEIGHT, 0, 0))); }

std::string ItemText(HWND hwnd, int i) {
  const LRESULT n = ToList(hwnd, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
  if (n < 0) return {};
  // One byte more than the length, for the terminating zero the list box writes; the resize below
  // cuts it off again. A text of 3 characters gets a buffer of 4.
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  ToList(hwnd, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(n));
  return text;
}

int FontHeight(HFONT font) {
  HDC dc = CreateCompatibleDC(0);
  SelectObject(dc, ControlFont(font));
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  DeleteDC(dc);
  return tm.tmHeight;
}

// The edit field ends kComboFrame pixels short of the black line that Paint draws to the left of
// the button. Sizes are held at 0 or more, so a very small combo box doesn't yield a negative
// width or height.
void PlaceEdit(HWND hwnd) {
  const ComboState& s = States().Of(hwnd);
  if (s.edit == 0) return;
  const RECT client = ClientRectOf(hwnd);
  MoveWindow(s.edit, kComboFrame + 1, kComboFrame,
             std::max(0, client.right - ComboButtonWidth() - 3 * kComboFrame - 2),
             std::max(0, std::min(client.bottom, s.field_height) - 2 * kComboFrame), true);
}

// The field takes the height of one item. Owner-drawn items are measured
// by the parent, which answers only once its dialog is set up: so the
// measure waits for the first use.
void Measure(HWND hwnd) {
  ComboState& s = States().Of(hwnd);
  if (s.measured || s.list == 0) return;
  // Set before anything is sent: the resize below and the parent's answers can lead back here, and
  // the nested call must return at once.
  s.measured = true;
  int item = ListItemHeight(hwnd);
  // The typed text needs room too, even when the list's items are lower than the font.
  if (HasEdit(hwnd)) item = std::max(item, FontHeight(s.font));
  s.field_height = item + kFieldPadding + 2 * kComboFrame;
  RECT r;
  GetWindowRect(hwnd, &r);
  // This shrinks the window from its template height to the field alone. The template height stays
  // in full_height, where ListRect finds it.
  if (r.height() != s.field_height) {
    SetWindowPos(hwnd, 0, 0, 0, r.width(), s.field_height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Needed even when the height was right already: no WM_SIZE comes then, and the edit field would
  // keep the 1 by 1 size Create gave it.
  PlaceEdit(hwnd);
}

void ShowSelectionInEdit(HWND hwnd) {
  const ComboState& s = States().Of(hwnd);
  if (s.edit == 0) return;
  const int i = CurrentItem(hwnd);
  // Without a selection the edit field is left alone, so text the user typed survives.
  if (i < 0) return;
  SetWindowText(s.edit, ItemText(hwnd, i).c_str());
  SendMessage(s.edit, EM_SETSEL, 0, MAKELONG(0, -1));
}

RECT ListRect(HWND hwnd) {
  const ComboState& s = States().Of(hwnd);
  RECT combo;
  GetWindowRect(hwnd, &combo);
  const int item = ListItemHeight(hwnd);
  const int border = 2 * GetSystemMetrics(SM_CYBORDER);
  // An empty list still drops down one row high.
  const int rows = std::max(1, ItemCount(hwnd));
  // As tall as the template allows, less when fewer items fill it.
  const int room = std::max(item + border, s.full_height - combo.height());
  // With items of 16, a border of 2, a full height of 100 and a field of 20, the room is 80: three
  // items give a list of 50, ten items are held to 80 and scroll.
  const int height = std::min(room, rows * item + border);
  RECT r{combo.left, combo.bottom, combo.right, combo.bottom + height};
  // The list goes above the field only if it fits there whole; otherwise it stays below, even when
  // it runs past the bottom of the screen.
  if (r.bottom > GetSystemMetrics(SM_CYSCREEN) && combo.top - height >= 0) {
    r = RECT{combo.left, combo.top - height, combo.right, combo.top};
  }
  return r;
}

void Repaint(HWND hwnd) { InvalidateRect(hwnd, nullptr, true); }

// Tells the parent of a selection it has not heard of yet.
void Announce(HWND hwnd) {
  ComboState& s = States().Of(hwnd);
  const int now = CurrentItem(hwnd);
  if (now == s.announced) return;
  // Recorded before the parent is told, so that a handler that leads back here finds nothing new
  // and CBN_SELCHANGE isn't sent twice.
  s.announced = now;
  ShowSelectionInEdit(hwnd);
  Repaint(hwnd);
  // Comes last because the handler may destroy the combo box; the state isn't touched after it.
  NotifyParentCommand(hwnd, CBN_SELCHANGE);
}

void SelectBy(HWND hwnd, WPARAM key) {
  const int count = ItemCount(hwnd);
  // A count above zero also means that the list exists, so s.list can be used below.
  if (count <= 0) return;
  const ComboState& s = States().Of(hwnd);
  const int from = CurrentItem(hwnd);
  const int page = std::max(1, ClientRectOf(s.list).height() / ListItemHeight(hwnd));
  int to = from;
  switch (key) {
    case VK_UP:
    case VK_LEFT: to = from < 0 ? 0 : from - 1; break;
    case VK_DOWN:
    case VK_RIGHT: to = from + 1; break;
    case VK_PRIOR: to = from - page; break;
    case VK_NEXT: to = from + page; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count - 1; break;
    default: return;
  }
  // The cases above may overshoot either end. With 5 items, item 3 selected and a page of 4, Page
  // Down asks for 7 and gets 4; Down without a selection goes from -1 to 0.
  to = std::clamp(to, 0, count - 1);
  SendMessage(s.list, LB_SETCURSEL, static_cast<WPARAM>(to), 0);
  Announce(hwnd);
}

void SelectByLetter(HWND hwnd, WPARAM ch) {
  // Leaves out control characters and the space.
  if (ch < 0x21) return;
  const char key[2] = {static_cast<char>(ch), '\0'};
  // The search begins after the current item and wraps round, so typing the same letter again
  // steps through the items that start with it. Without a selection, -1 begins at the top.
  const LRESULT i = ToList(hwnd, LB_FINDSTRING, static_cast<WPARAM>(CurrentItem(hwnd)),
                           reinterpret_cast<LPARAM>(key));
  if (i < 0) return;
  ToList(hwnd, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
  Announce(hwnd);
}

bool KeyHeld(WPARAM key) { return (GetKeyState(static_cast<int>(key)) & 0x8000) != 0; }

// Keys the combo box takes, from itself or from its edit field; false for
// the others.
bool ComboKey(HWND hwnd, WPARAM key) {
  const bool dropped = States().Of(hwnd).dropped;
  // Tested first, since Alt with an arrow would otherwise count as a plain arrow below and move
  // the selection.
  if (key == VK_F4 || ((key == VK_DOWN || key == VK_UP) && KeyHeld(VK_MENU))) {
    if (dropped) {
      CloseComboList(hwnd, true);
    } else {
      DropComboList(hwnd);
    }
    return true;
  }
  // Taken only while the list is down. With the list up, false goes back, and Return and Escape
  // keep their usual meaning in the dialog.
  if (dropped && (key == VK_RETURN || key == VK_ESCAPE || key == VK_TAB)) {
    CloseComboList(hwnd, key != VK_ESCAPE);
    // While the list is down WM_GETDLGCODE claims all keys, so the dialog doesn't move the focus
    // on Tab by itself; it is asked to here, backwards when Shift is held.
    if (key == VK_TAB) SendMessage(GetParent(hwnd), WM_NEXTDLGCTL, KeyHeld(VK_SHIFT) ? 1 : 0, 0);
    return true;
  }
  const bool vertical = key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT;
  const bool sideways = key == VK_LEFT || key == VK_RIGHT || key == VK_HOME || key == VK_END;
  // In a combo with an edit field and the list up, Left, Right, Home and End belong to the caret.
  if (!vertical && !(sideways && (dropped || !HasEdit(hwnd)))) return false;
  SelectBy(hwnd, key);
  return true;
}

void PaintButton(HDC dc, const RECT& b, bool pressed) {
  FillSolid(dc, b, kColorLightGray);
  DrawEdge3D(dc, b, !pressed);
  const int shift = pressed ? 1 : 0;
  const int cx = (b.left + b.right) / 2 + shift;
  const int top = (b.top + b.bottom) / 2 - 2 + shift;
  // Each row is two pixels narrower than the one above: for a width of 7 the four rows are 7, 5, 3
  // and 1 wide, an arrow pointing down.
  for (int row = 0; row < (kArrowWidth + 1) / 2; ++row) {
    FillSolid(dc, RECT{cx - kArrowWidth / 2 + row, top + row, cx + kArrowWidth / 2 + 1 - row, top + row + 1},
              kColorBlack);
  }
}

void PaintSelectedItem(HWND hwnd, HDC dc, const RECT& field, HBRUSH brush) {
  const ComboState& s = States().Of(hwnd);
  const int i = CurrentItem(hwnd);
  if (OwnerDrawn(hwnd)) {
    // The parent isn't asked to draw when nothing is selected, so it gets no WM_DRAWITEM without a
    // valid item; only the focus shows.
    if (i < 0) {
      if (s.focus) DrawFocusRect(dc, &field);
      return;
    }
    DRAWITEMSTRUCT di;
    di.CtlType = ODT_COMBOBOX;
    di.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    di.itemID = static_cast<UINT>(i);
    di.itemAction = ODA_DRAWENTIRE;
    di.itemState = s.focus ? (ODS_SELECTED | ODS_FOCUS) : 0;
    di.hwndItem = hwnd;
    di.hDC = dc;
    di.rcItem = field;
    di.itemData = static_cast<DWORD>(ToList(hwnd, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
    SendMessage(GetParent(hwnd), WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
    return;
  }
  FillRect(dc, &field, brush);
  if (i < 0) return;
  if (s.focus) {
    FillSolid(dc, field, kSelectionColor);
    SetTextColor(dc, kSelectionTextColor);
  }
  RECT text_box{field.left + 2, field.top, field.right, field.bottom};
  DrawText(dc, ItemText(hwnd, i), &text_box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (s.focus) DrawFocusRect(dc, &field);
}

// Used for painting and for hit testing alike, so the two can't drift apart. The height is limited
// to the field, as the window may still have its full template height before Measure has run.
RECT ButtonRect(HWND hwnd) {
  const ComboState& s = States().Of(hwnd);
  const RECT client = ClientRectOf(hwnd);
  const int bottom = std::min(client.bottom, s.field_height) - kComboFrame;
  return RECT{client.right - kComboFrame - ComboButtonWidth(), kComboFrame, client.right - kComboFrame,
              bottom};
}

void Paint(HWND hwnd) {
  // Has to come before BeginPaint, as it may resize the window, and the sizes read below depend on
  // it.
  Measure(hwnd);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc == 0) return;
  const ComboState& s = States().Of(hwnd);
  const RECT client = ClientRectOf(hwnd);
  const RECT frame{0, 0, client.right, std::min(client.bottom, s.field_height)};
  HBRUSH brush = RequestControlColors(hwnd, dc, CTLCOLOR_EDIT);
  FillRect(dc, &frame, brush);
  FrameRect(dc, &frame, GetStockObject(BLACK_BRUSH));
  const RECT button = ButtonRect(hwnd);
  FillSolid(dc, RECT{button.left - 1, kComboFrame, button.left, button.bottom}, kColorBlack);
  PaintButton(dc, button, s.dropped);
  if (!HasEdit(hwnd)) {
    HGDIOBJ old = SelectObject(dc, ControlFont(s.font));
    // After RequestControlColors, so that gray replaces the text colour the parent chose.
    if (!IsWindowEnabled(hwnd)) SetTextColor(dc, kColorGray);
    SetBkMode(dc, TRANSPARENT);
    const RECT field{kComboFrame + 1, kComboFrame + 1, button.left - 2, frame.bottom - kComboFrame - 1};
    PaintSelectedItem(hwnd, dc, field, brush);
    SelectObject(dc, old);
  }
  EndPaint(hwnd, &ps);
}

// Without an edit field a press anywhere drops the list; with one, only the button and the black
// line beside it count.
bool OnButton(HWND hwnd, POINT p) { return !HasEdit(hwnd) || p.x >= ButtonRect(hwnd).left - 1; }

LRESULT Create(HWND hwnd, const CREATESTRUCT* cs) {
  ComboState& s = States().Of(hwnd);
  // The height in the template covers field and list together. Both heights start from it; Measure
  // later cuts field_height down to one item.
  s.full_height = cs->cy;
  s.field_height = cs->cy;
  const DWORD style = cs->style;
  DWORD list_style = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY;
  if (style & CBS_OWNERDRAWFIXED) list_style |= LBS_OWNERDRAWFIXED;
  if (style & CBS_OWNERDRAWVARIABLE) list_style |= LBS_OWNERDRAWVARIABLE;
  if (style & CBS_HASSTRINGS) list_style |= LBS_HASSTRINGS;
  if (style & CBS_SORT) list_style |= LBS_SORT;
  s.list = CreateWindowEx(0, kListBoxClass, "", list_style, 0, 0, cs->cx, cs->cy, hwnd,
                          static_cast<HMENU>(kComboListId), cs->hInstance, nullptr);
  // Answering WM_CREATE with -1 makes the creation of the combo box fail.
  if (s.list == 0) return -1;
  // The list answers to the combo box, which speaks for it to the dialog.
  SetWindowLongPtr(s.list, GWL_HWNDPARENT, static_cast<LONG_PTR>(hwnd));
  AttachComboList(s.list);
  SendMessage(s.list, WM_SETFONT, 0, 0);  // forgets an item height measured before it was ours
  if ((style & CBS_KINDMASK) != CBS_DROPDOWNLIST) {
    // Created at a token size, since the field height isn't known yet; PlaceEdit gives it its real
    // one.
    s.edit = CreateWindowEx(0, kEditClass, "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, kComboFrame + 1,
                            kComboFrame, 1, 1, hwnd, static_cast<HMENU>(kComboEditId), cs->hInstance,
                            nullptr);
    if (s.edit == 0) return -1;
    AttachComboEdit(s.edit);
  }
  return 0;
}

// What the list and the edit field tell their owner goes on to the parent
// as the combo box's own.
LRESULT FromParts(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND parent = GetParent(hwnd);
  const auto id = static_cast<UINT>(GetDlgCtrlID(hwnd));
  switch (message) {
    case WM_MEASUREITEM: {
      // The structure is relabelled in place and passed on by address, so the height the parent
      // writes into it reaches the list directly.
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      mi->CtlType = ODT_COMBOBOX;
      mi->CtlID = id;
      return SendMessage(parent, WM_MEASUREITEM, id, lParam);
    }
    case WM_DRAWITEM: {
      auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      di->CtlType = ODT_COMBOBOX;
      di->CtlID = id;
      di->hwndItem = hwnd;
      return SendMessage(parent, WM_DRAWITEM, id, lParam);
    }
    case WM_CTLCOLOR: return parent != 0 ? SendMessage(parent, WM_CTLCOLOR, wParam, lParam) : 0;
    case WM_COMMAND: {
      const ComboState& s = States().Of(hwnd);
      // The list's own notifications end here, as do those of other children: changes of selection
      // reach the parent through Announce instead. The low word of lParam is the sender, the high
      // word the notification code.
      if (s.edit == 0 || static_cast<HWND>(LOWORD(lParam)) != s.edit) return 0;
      switch (HIWORD(lParam)) {
        case EN_CHANGE: NotifyParentCommand(hwnd, CBN_EDITCHANGE); break;
        case EN_UPDATE: NotifyParentCommand(hwnd, CBN_EDITUPDATE); break;
        case EN_SETFOCUS: NotifyParentCommand(hwnd, CBN_SETFOCUS); break;
        case EN_KILLFOCUS: NotifyParentCommand(hwnd, CBN_KILLFOCUS); break;
        default: break;
      }
      return 0;
    }
    default: return 0;
  }
}

LRESULT ResetContent(HWND hwnd) {
  ComboState& s = States().Of(hwnd);
  ToList(hwnd, LB_RESETCONTENT, 0, 0);
  // Nothing is selected now, so the next choice by the user counts as new, even if it is the same
  // index as before.
  s.announced = -1;
  if (s.edit != 0) SetWindowText(s.edit, "");
  Repaint(hwnd);
  return 0;
}

LRESULT SetCurrent(HWND hwnd, WPARAM i) {
  ComboState& s = States().Of(hwnd);
  const LRESULT r = ToList(hwnd, LB_SETCURSEL, i, 0);
  // Taking the new selection as announced keeps CBN_SELCHANGE from following a change the program
  // made itself.
  s.announced = CurrentItem(hwnd);
  // A negative result, as after clearing the selection with -1, empties the edit field.
  if (s.edit != 0) SetWindowText(s.edit, r >= 0 ? ItemText(hwnd, static_cast<int>(r)).c_str() : "");
  Repaint(hwnd);
  return r;
}

LRESULT ItemMessages(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // This is the first use that an owner-drawn combo box waits for: by the time items are handled,
  // the parent can answer WM_MEASUREITEM.
  Measure(hwnd);
  ComboState& s = States().Of(hwnd);
  switch (message) {
    case CB_ADDSTRING: return ToList(hwnd, LB_ADDSTRING, 0, lParam);
    case CB_INSERTSTRING: return ToList(hwnd, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
      const LRESULT r = ToList(hwnd, LB_DELETESTRING, wParam, 0);
      // Deleting an item can move or clear the selection; without this the next Announce would
      // report that as the user's choice.
      s.announced = CurrentItem(hwnd);
      Repaint(hwnd);
      return r;
    }
    case CB_RESETCONTENT: return ResetContent(hwnd);
    case CB_GETCOUNT: return ToList(hwnd, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL: return ToList(hwnd, LB_GETCURSEL, 0, 0);
    case CB_SETCURSEL: return SetCurrent(hwnd, wParam);
    case CB_GETLBTEXT: return ToList(hwnd, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return ToList(hwnd, LB_GETTEXTLEN, wParam, 0);
    case CB_FINDSTRING: return ToList(hwnd, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return ToList(hwnd, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
      const LRESULT i = ToList(hwnd, LB_FINDSTRING, wParam, lParam);
      return i < 0 ? CB_ERR : SetCurrent(hwnd, static_cast<WPARAM>(i));
    }
    case CB_GETITEMDATA: return ToList(hwnd, LB_GETITEMDATA, wParam, 0);
    case CB_SETITEMDATA: return ToList(hwnd, LB_SETITEMDATA, wParam, lParam);
    case CB_GETITEMHEIGHT: return ToList(hwnd, LB_GETITEMHEIGHT, 0, 0);
    case CB_SETITEMHEIGHT:
      ToList(hwnd, LB_SETITEMHEIGHT, 0, lParam);
      s.measured = false;
      Measure(hwnd);
      return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

LRESULT Messages(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ComboState& s = States().Of(hwnd);
  switch (message) {
    case CB_SHOWDROPDOWN:
      if (wParam) {
        DropComboList(hwnd);
      } else {
        CloseComboList(hwnd, true);
      }
      return 1;
    case CB_GETDROPPEDSTATE: return s.dropped ? 1 : 0;
    case CB_GETDROPPEDCONTROLRECT: {
      auto* out = reinterpret_cast<RECT*>(lParam);
      if (out != nullptr) *out = ListRect(hwnd);
      return 1;
    }
    case CB_LIMITTEXT: return s.edit != 0 ? SendMessage(s.edit, EM_LIMITTEXT, wParam, 0) : CB_ERR;
    case CB_GETEDITSEL: return s.edit != 0 ? SendMessage(s.edit, EM_GETSEL, 0, 0) : CB_ERR;
    case CB_SETEDITSEL: return s.edit != 0 ? SendMessage(s.edit, EM_SETSEL, 0, lParam) : CB_ERR;
    // With an edit field the text of the combo box is the text of that field; without one it is
    // the window's own.
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      if (s.edit != 0) return SendMessage(s.edit, message, wParam, lParam);
      return DefWindowProc(hwnd, message, wParam, lParam);
    default: return ItemMessages(hwnd, message, wParam, lParam);
  }
}

LRESULT Focus(HWND hwnd, bool gained) {
  ComboState& s = States().Of(hwnd);
  // The focus goes straight on to the edit field, and s.focus stays false. The parent hears of it
  // through EN_SETFOCUS in FromParts, which is why the notification below is limited to combo
  // boxes without an edit field.
  if (gained && s.edit != 0) {
    SetFocus(s.edit);
    SendMessage(s.edit, EM_SETSEL, 0, MAKELONG(0, -1));
    return 0;
  }
  // Losing the focus cancels: the selection goes back to what it was when the list dropped.
  if (!gained && s.dropped) CloseComboList(hwnd, false);
  s.focus = gained;
  Repaint(hwnd);
  if (s.edit == 0) NotifyParentCommand(hwnd, gained ? CBN_SETFOCUS : CBN_KILLFOCUS);
  return 0;
}

LRESULT Press(HWND hwnd, LPARAM lParam) {
  if (!OnButton(hwnd, MAKEPOINT(lParam))) return 0;
  // The focus stays put when the edit field already has it; otherwise it is taken before the list
  // drops, as a loss of focus afterwards would close the list again.
  if (GetFocus() != hwnd && !IsChild(hwnd, GetFocus())) SetFocus(hwnd);
  if (States().Of(hwnd).dropped) {
    CloseComboList(hwnd, false);
  } else {
    DropComboList(hwnd);
  }
  return 0;
}

LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: return Create(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
    case WM_PAINT: Paint(hwnd); return 0;
    // Claims the background as erased, because Paint fills the whole field itself; erasing first
    // would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: PlaceEdit(hwnd); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return Press(hwnd, lParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (ComboKey(hwnd, wParam)) return 0;
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CHAR:
      if (!HasEdit(hwnd)) SelectByLetter(hwnd, wParam);
      return 0;
    case WM_GETDLGCODE:
      // With the list down all keys are claimed, so that Return, Escape and Tab reach ComboKey
      // instead of the dialog.
      return States().Of(hwnd).dropped ? DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS
                                       : DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS: return Focus(hwnd, true);
    case WM_KILLFOCUS: return Focus(hwnd, false);
    case WM_CANCELMODE: CloseComboList(hwnd, false); return 0;
    case WM_ENABLE: {
      const ComboState& s = States().Of(hwnd);
      if (s.edit != 0) EnableWindow(s.edit, wParam != 0);
      Repaint(hwnd);
      return 0;
    }
    case WM_SETFONT: {
      ComboState& s = States().Of(hwnd);
      s.font = static_cast<HFONT>(wParam);
      if (s.list != 0) SendMessage(s.list, WM_SETFONT, wParam, 0);
      if (s.edit != 0) SendMessage(s.edit, WM_SETFONT, wParam, 0);
      s.measured = false;
      // A list with ordinary items can be measured at once; an owner-drawn one waits for its first
      // use.
      if (!OwnerDrawn(hwnd)) Measure(hwnd);
      if (lParam) Repaint(hwnd);
      return 0;
    }
    case WM_GETFONT: return States().Of(hwnd).font;
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
    case WM_CTLCOLOR:
    case WM_COMMAND: return FromParts(hwnd, message, wParam, lParam);
    case WM_DESTROY: {
      // The list is a popup: it goes with the combo box, not with the dialog.
      const HWND list = States().Of(hwnd).list;
      // Cleared before the list is destroyed, so that messages arriving meanwhile get CB_ERR from
      // ToList instead of reaching a dying window.
      States().Of(hwnd).list = 0;
      if (list != 0) DestroyWindow(list);
      return 0;
    }
    // The state goes with the last message, not at WM_DESTROY, since messages in between still
    // look it up.
    case WM_NCDESTROY: States().Drop(hwnd); return DefWindowProc(hwnd, message, wParam, lParam);
    default: return Messages(hwnd, message, wParam, lParam);
  }
}

}  // namespace

ComboState* FindComboState(HWND combo) { return States().Find(combo); }

bool ComboKeyFromEdit(HWND combo, WPARAM key) { return ComboKey(combo, key); }

void DropComboList(HWND hwnd) {
  ComboState* s = States().Find(hwnd);
  if (s == nullptr || s->dropped || s->list == 0 || !IsWindowEnabled(hwnd)) return;
  Measure(hwnd);
  // Sent before the list is sized, so the parent can still fill it or change the selection; both
  // are read only afterwards.
  NotifyParentCommand(hwnd, CBN_DROPDOWN);
  s = States().Find(hwnd);
  if (s == nullptr || s->list == 0) return;
  // What a cancel returns to.
  s->selection_at_drop = CurrentItem(hwnd);
  s->announced = s->selection_at_drop;
  s->dropped = true;
  s->pressed_in_items = false;
  const RECT r = ListRect(hwnd);
  SetWindowPos(s->list, HWND_TOP, r.left, r.top, r.width(), r.height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
  if (s->selection_at_drop >= 0) {
    SendMessage(s->list, LB_SETCURSEL, static_cast<WPARAM>(s->selection_at_drop), 0);
  }
  // From here on the list sees presses outside itself too, and can close on them.
  SetCapture(s->list);
  Repaint(hwnd);
}

void CloseComboList(HWND hwnd, bool keep) {
  ComboState* s = States().Find(hwnd);
  if (s == nullptr || !s->dropped) return;
  // Puts the old selection back. If arrow keys had already announced item 3 after a drop at item
  // 2, Announce now sends a second CBN_SELCHANGE for the return to 2; if the mouse only pointed at
  // items, nothing was announced and nothing is sent.
  if (!keep) SendMessage(s->list, LB_SETCURSEL, static_cast<WPARAM>(s->selection_at_drop), 0);
  Announce(hwnd);  // while the list is still down
  s = States().Find(hwnd);
  // The parent's handler may have destroyed the combo box or closed the list in the meantime.
  if (s == nullptr || !s->dropped) return;
  // Cleared before the capture is released, as the list takes the capture back while this is set.
  s->dropped = false;
  s->pressed_in_items = false;
  // A capture that has passed to another window is left alone.
  if (GetCapture() == s->list) ReleaseCapture();
  ShowWindow(s->list, SW_HIDE);
  Repaint(hwnd);
  NotifyParentCommand(hwnd, CBN_CLOSEUP);
}

int ComboButtonWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

WNDPROC ComboBoxWindowProc() { return ComboBoxProc; }

}  // namespace vez
