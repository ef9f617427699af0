// The "ListBox" control: a list of texts (or owner-drawn items of one
// height) with single or multiple selection, a caret item, and a vertical
// scroll bar drawn in its frame. The bar (asked for by WS_VSCROLL at
// creation) shows only while the list has more items than rows, unless
// LBS_DISABLENOSCROLL keeps it, disabled; the wheel scrolls three items a
// notch.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/user/control_classes.h"
#include "platform/user/control_common.h"
#include "platform/user/paint_dc.h"
#include "platform/user/scroll_bar.h"

namespace vez {
namespace {

struct Item {
  std::string text;
  // The item's value; in an owner-drawn list without strings it takes the place of the text.
  DWORD data = 0;
  // Used by multiple-selection lists only; single ones use ListState::current, and IsSelected
  // picks between them.
  bool selected = false;
};

struct ListState {
  HFONT font = 0;
  std::vector<Item> items;
  int current = -1;  // the selection of a single-selection list
  int caret = 0;     // the item with the focus rectangle
  // First item drawn; ScrollTo clamps it between 0 and the item count less the visible rows.
  int top = 0;
  int item_height = 0;  // 0 until measured
  bool focus = false;
  // Remembered apart from the style, because SyncBar switches the WS_VSCROLL bit off and on as the
  // bar hides and shows.
  bool wants_bar = false;  // WS_VSCROLL at creation
  FrameScrollBar bar;
  int wheel_rest = 0;  // turned less than a notch
};

constexpr int kWheelItems = 3;

ControlStates<ListState>& States() {
  static auto* states = new ControlStates<ListState>();  // outlives every window
  return *states;
}

bool Multiple(DWORD style) { return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool OwnerDrawn(DWORD style) { return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
bool KeepsStrings(DWORD style) { return !OwnerDrawn(style) || (style & LBS_HASSTRINGS); }

int Count(const ListState& s) { return static_cast<int>(s.items.size()); }
bool Valid(const ListState& s, int i) { return i >= 0 && i < Count(s); }

// Measures once and caches: the font's height first, then, with LBS_OWNERDRAWFIXED, the parent may
// change it in WM_MEASUREITEM; a parent that leaves itemHeight alone keeps the font's. WM_SETFONT
// clears the cache. The height is at least 1 because VisibleRows and ItemAt divide by it.
int ItemHeight(HWND hwnd) {
  ListState& s = States().Of(hwnd);
  if (s.item_height > 0) return s.item_height;
  const HFONT font = ControlFont(s.font);
  if (IsSystemFont(font)) {
    s.item_height = kSystemFontCell.cy;  // known without a face
  } else {
    HDC dc = CreateCompatibleDC(0);
    SelectObject(dc, font);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    DeleteDC(dc);
    s.item_height = std::max(1, tm.tmHeight);
  }
  const DWORD style = StyleOf(hwnd);
  if (style & LBS_OWNERDRAWFIXED) {
    MEASUREITEMSTRUCT mi;
    mi.CtlType = ODT_LISTBOX;
    mi.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    mi.itemHeight = static_cast<UINT>(s.item_height);
    SendMessage(GetParent(hwnd), WM_MEASUREITEM, mi.CtlID, reinterpret_cast<LPARAM>(&mi));
    s.item_height = std::max<int>(1, static_cast<int>(mi.itemHeight));
  }
  return s.item_height;
}

// Counts whole rows only: a height of 100 with items of 16 gives 6, and the strip of 4 left over
// isn't counted. A window lower than one item still counts as one row.
int VisibleRows(HWND hwnd) { return std::max(1, ClientRectOf(hwnd).height() / ItemHeight(hwnd)); }

// Shows or hides the bar as the items need it, and gives it the range.
void SyncBar(HWND hwnd) {
  ListState& s = States().Of(hwnd);
  const int max_top = std::max(0, Count(s) - VisibleRows(hwnd));
  s.bar.SetRange(max_top, s.top);
  const DWORD style = StyleOf(hwnd);
  const bool shown = s.wants_bar && (max_top > 0 || (style & LBS_DISABLENOSCROLL));
  // Returning when the style bit already agrees is what makes the XOR below right: it is reached
  // only when the bit has to flip.
  if (shown == ((style & WS_VSCROLL) != 0)) return;
  if (!shown) s.bar.Cancel(hwnd);
  SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(style ^ WS_VSCROLL));
  InvalidateRect(hwnd, nullptr, true);
  SendMessage(hwnd, WM_NCPAINT, 1, 0);
}

// Needed after a change to items, selection, caret or top. The bar is synced first, since that can
// change the style tested below.
void Repaint(HWND hwnd) {
  SyncBar(hwnd);
  InvalidateRect(hwnd, nullptr, true);
  if (StyleOf(hwnd) & WS_VSCROLL) SendMessage(hwnd, WM_NCPAINT, 1, 0);
}

// The bar's place right of the client area, in client coordinates.
RECT BarRect(HWND hwnd) {
  const RECT client = ClientRectOf(hwnd);
  return RECT{client.right, 0, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom};
}

// Clamps, so callers may pass any position: with ten items and six rows, 12 becomes 4. Repaints
// only if the top moved, so a caller that changed something else must call Repaint itself.
void ScrollTo(HWND hwnd, int top) {
  ListState& s = States().Of(hwnd);
  const int max_top = std::max(0, Count(s) - VisibleRows(hwnd));
  top = std::clamp(top, 0, max_top);
  if (top != s.top) {
    s.top = top;
    Repaint(hwnd);
  }
}

void ShowItem(HWND hwnd, int i) {
  const ListState& s = States().Of(hwnd);
  // Scrolls as little as needed: with six rows from top 0, item 7 gives top 2 and becomes the last
  // row. s is a reference, so the second test sees a top the first has changed.
  if (i < s.top) ScrollTo(hwnd, i);
  if (i >= s.top + VisibleRows(hwnd)) ScrollTo(hwnd, i - VisibleRows(hwnd) + 1);
}

void Notify(HWND hwnd, WORD code) {
  if (StyleOf(hwnd) & LBS_NOTIFY) NotifyParentCommand(hwnd, code);
}

int Insert(HWND hwnd, int at, LPARAM lParam) {
  ListState& s = States().Of(hwnd);
  const DWORD style = StyleOf(hwnd);
  Item item;
  if (KeepsStrings(style)) {
    const char* text = reinterpret_cast<const char*>(lParam);
    item.text = text != nullptr ? text : "";
  } else {
    item.data = static_cast<DWORD>(lParam);
  }
  if (at < 0 || at > Count(s)) at = Count(s);
  if ((style & LBS_SORT) && KeepsStrings(style)) {
    // Skips items that compare equal, so a new one lands after them, case ignored: "apple" goes
    // behind "Apple".
    at = 0;
    while (at < Count(s) && strcasecmp(s.items[at].text.c_str(), item.text.c_str()) <= 0) ++at;
  }
  s.items.insert(s.items.begin() + at, std::move(item));
  // Keeps the same item selected: current 2 becomes 3 after an insertion at 1. With no selection,
  // -1 is below any position and stays.
  if (s.current >= at) ++s.current;
  Repaint(hwnd);
  return at;
}

LRESULT Delete(HWND hwnd, int at) {
  ListState& s = States().Of(hwnd);
  if (!Valid(s, at)) return LB_ERR;
  s.items.erase(s.items.begin() + at);
  // The order matters: with current 3 and item 2 deleted, decrementing first would give 2, and the
  // equality test would then clear a selection that still exists.
  if (s.current == at) s.current = -1;
  if (s.current > at) --s.current;
  s.caret = std::clamp(s.caret, 0, std::max(0, Count(s) - 1));
  // Fewer items may leave top too far down; scrolling to the same top clamps it. Repaint follows
  // because ScrollTo does nothing when top holds.
  ScrollTo(hwnd, s.top);
  Repaint(hwnd);
  return Count(s);
}

void Reset(HWND hwnd) {
  ListState& s = States().Of(hwnd);
  s.items.clear();
  s.current = -1;
  s.caret = 0;
  s.top = 0;
  Repaint(hwnd);
}

LRESULT SetSel(HWND hwnd, bool select, int at) {
  ListState& s = States().Of(hwnd);
  if (!Multiple(StyleOf(hwnd))) return LB_ERR;
  if (at == -1) {
    for (Item& item : s.items) item.selected = select;
  } else if (Valid(s, at)) {
    s.items[at].selected = select;
  } else {
    return LB_ERR;
  }
  Repaint(hwnd);
  return 0;
}

// An invalid index, -1 included, clears the selection and returns LB_ERR, while the caret stays.
// The parent isn't notified; Choose does that for the user's input.
LRESULT SetCurSel(HWND hwnd, int at) {
  ListState& s = States().Of(hwnd);
  if (Multiple(StyleOf(hwnd))) return LB_ERR;
  s.current = Valid(s, at) ? at : -1;
  if (s.current >= 0) {
    s.caret = s.current;
    ShowItem(hwnd, s.current);
  }
  Repaint(hwnd);
  return s.current >= 0 ? s.current : LB_ERR;
}

bool IsSelected(HWND hwnd, int i) {
  const ListState& s = States().Of(hwnd);
  if (!Valid(s, i)) return false;
  return Multiple(StyleOf(hwnd)) ? s.items[i].selected : s.current == i;
}

LRESULT Find(HWND hwnd, int after, const char* text, bool exact) {
  const ListState& s = States().Of(hwnd);
  if (text == nullptr || Count(s) == 0) return LB_ERR;
  const std::size_t n = std::strlen(text);
  for (int step = 1; step <= Count(s); ++step) {
    // Starts behind after and wraps, so after itself comes last: five items and after 3 give 4, 0,
    // 1, 2, 3. A negative after starts at 0.
    const int i = ((after < 0 ? -1 : after) + step) % Count(s);
    const std::string& t = s.items[i].text;
    const bool match = exact ? strcasecmp(t.c_str(), text) == 0
                             : t.size() >= n && strncasecmp(t.c_str(), text, n) == 0;
    if (match) return i;
  }
  return LB_ERR;
}

// A click or key on item i: single lists select it, multiple lists toggle it.
void Choose(HWND hwnd, int i, bool toggle) {
  ListState& s = States().Of(hwnd);
  if (!Valid(s, i)) return;
  s.caret = i;
  if (Multiple(StyleOf(hwnd))) {
    if (toggle) s.items[i].selected = !s.items[i].selected;
  } else {
    s.current = i;
  }
  ShowItem(hwnd, i);
  Repaint(hwnd);
  // Sent last, so a parent that asks for the selection in its handler gets the new one. A click on
  // the item already selected sends it too.
  Notify(hwnd, LBN_SELCHANGE);
}

int ItemAt(HWND hwnd, POINT p) {
  const ListState& s = States().Of(hwnd);
  // Division rounds towards zero, so without this a y of -5 would hit the top item. With top 3 and
  // height 16, y 40 gives item 5.
  if (p.y < 0) return -1;
  const int i = s.top + p.y / ItemHeight(hwnd);
  return Valid(s, i) ? i : -1;
}

void KeyDown(HWND hwnd, WPARAM key) {
  ListState& s = States().Of(hwnd);
  if (Count(s) == 0) return;
  const bool multiple = Multiple(StyleOf(hwnd));
  // The keys move from the caret in a multiple list and from the selection in a single one. With
  // nothing selected the count starts at 0, so Up is clamped back to 0 and selects the first item.
  const int from = multiple ? s.caret : (s.current < 0 ? 0 : s.current);
  int to = from;
  switch (key) {
    case VK_UP: to = from - 1; break;
    case VK_DOWN: to = from + 1; break;
    case VK_PRIOR: to = from - VisibleRows(hwnd); break;
    case VK_NEXT: to = from + VisibleRows(hwnd); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = Count(s) - 1; break;
    case VK_SPACE:
      if (multiple) Choose(hwnd, s.caret, true);
      return;
    default: return;
  }
  to = std::clamp(to, 0, Count(s) - 1);
  if (multiple) {
    // Moving the caret leaves the selection alone and sends no notification; Space does the
    // toggling.
    s.caret = to;
    ShowItem(hwnd, to);
    Repaint(hwnd);
  } else if (to != s.current) {
    Choose(hwnd, to, false);
  }
}

LRESULT VScroll(HWND hwnd, WPARAM code, LPARAM lParam) {
  const ListState& s = States().Of(hwnd);
  const int rows = VisibleRows(hwnd);
  switch (code) {
    case SB_LINEUP: ScrollTo(hwnd, s.top - 1); break;
    case SB_LINEDOWN: ScrollTo(hwnd, s.top + 1); break;
    case SB_PAGEUP: ScrollTo(hwnd, s.top - rows); break;
    case SB_PAGEDOWN: ScrollTo(hwnd, s.top + rows); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollTo(hwnd, LOWORD(lParam)); break;
    case SB_TOP: ScrollTo(hwnd, 0); break;
    case SB_BOTTOM: ScrollTo(hwnd, Count(s)); break;
    default: break;
  }
  return 0;
}

LRESULT Wheel(HWND hwnd, WPARAM wParam) {
  ListState& s = States().Of(hwnd);
  // Small turns add up in wheel_rest: with a WHEEL_DELTA of 120, three turns of 50 make 150, which
  // scrolls one notch and keeps 30. Division towards zero keeps the rest's sign, so it works both
  // ways. A positive turn lowers top.
  s.wheel_rest += static_cast<std::int16_t>(wParam);
  const int notches = s.wheel_rest / WHEEL_DELTA;
  s.wheel_rest -= notches * WHEEL_DELTA;
  if (notches != 0) ScrollTo(hwnd, s.top - kWheelItems * notches);
  return 0;
}

bool BarShown(HWND hwnd) { return (StyleOf(hwnd) & WS_VSCROLL) != 0; }

void DrawItem(HWND hwnd, HDC dc, int i, const RECT& r) {
  const ListState& s = States().Of(hwnd);
  const DWORD style = StyleOf(hwnd);
  const bool selected = IsSelected(hwnd, i);
  const bool has_focus_rect = s.focus && i == s.caret;
  // The parent draws the whole item, selection and focus included, from the state bits. The struct
  // may live on the stack because SendMessage returns only after the parent has handled it.
  if (OwnerDrawn(style)) {
    DRAWITEMSTRUCT di;
    di.CtlType = ODT_LISTBOX;
    di.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    di.itemID = static_cast<UINT>(i);
    di.itemAction = ODA_DRAWENTIRE;
    di.itemState = (selected ? ODS_SELECTED : 0) | (has_focus_rect ? ODS_FOCUS : 0);
    di.hwndItem = hwnd;
    di.hDC = dc;
    di.rcItem = r;
    di.itemData = s.items[i].data;
    SendMessage(GetParent(hwnd), WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
    return;
  }
  // Saved because the DC is shared by all rows: a selected row's text colour would otherwise carry
  // over to the next.
  const COLORREF text_color = GetTextColor(dc);
  if (selected) {
    FillSolid(dc, r, kSelectionColor);
    SetTextColor(dc, kSelectionTextColor);
  } else {
    // Rows take the back colour the colour request gave: a list whose
    // brush differs from it (a drop-down list's) shows its rows in it.
    FillSolid(dc, r, GetBkColor(dc));
  }
  RECT text_box{r.left + 2, r.top, r.right, r.bottom};
  DrawText(dc, s.items[i].text, &text_box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SetTextColor(dc, text_color);
  // Drawn last, because the focus rectangle is XORed onto what is there and the fill would cover
  // it.
  if (has_focus_rect) DrawFocusRect(dc, &r);
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc == 0) return;
  const ListState& s = States().Of(hwnd);
  const RECT client = ClientRectOf(hwnd);
  // Sets the DC's colours as well, which DrawItem reads back for each row, so it comes before the
  // rows and before the grey of a disabled list.
  HBRUSH brush = RequestControlColors(hwnd, dc, CTLCOLOR_LISTBOX);
  FillRect(dc, &client, brush);
  HGDIOBJ old = SelectObject(dc, ControlFont(s.font));
  if (!IsWindowEnabled(hwnd)) SetTextColor(dc, kColorGray);
  SetBkMode(dc, TRANSPARENT);
  const int h = ItemHeight(hwnd);
  // Goes on while a row's top is inside the client area, so a cut-off last row is drawn though
  // VisibleRows leaves it out.
  for (int i = s.top, y = 0; i < Count(s) && y < client.bottom; ++i, y += h) {
    DrawItem(hwnd, dc, i, RECT{0, y, client.right, y + h});
  }
  if (s.focus && Count(s) == 0) {
    const RECT first{0, 0, client.right, h};
    DrawFocusRect(dc, &first);
  }
  SelectObject(dc, old);
  EndPaint(hwnd, &ps);
}

// The frame: a black border and, with WS_VSCROLL, the scroll bar.
void PaintFrame(HWND hwnd) {
  HDC dc = GetWindowDC(hwnd);
  if (dc == 0) return;
  RECT w;
  GetWindowRect(hwnd, &w);
  // A window DC starts at the window's own corner, so only the size of the screen rectangle is
  // used.
  RECT r{0, 0, w.width(), w.height()};
  const DWORD style = StyleOf(hwnd);
  if (style & WS_BORDER) {
    FrameRect(dc, &r, GetStockObject(BLACK_BRUSH));
    InflateRect(&r, -1, -1);
  }
  if (style & WS_VSCROLL) {
    const RECT bar{r.right - GetSystemMetrics(SM_CXVSCROLL), r.top, r.right, r.bottom};
    States().Of(hwnd).bar.Paint(dc, bar, IsWindowEnabled(hwnd));
  }
  ReleaseDC(hwnd, dc);
}

// Takes the low 16 bits as signed, so both 0xFFFF and a full -1 arrive as -1; an index above 32767
// would turn negative.
int Index(WPARAM wParam) { return static_cast<std::int16_t>(wParam); }

LRESULT SelectedCount(HWND hwnd) {
  const ListState& s = States().Of(hwnd);
  if (!Multiple(StyleOf(hwnd))) return LB_ERR;
  return std::count_if(s.items.begin(), s.items.end(), [](const Item& i) { return i.selected; });
}

LRESULT SelectedItems(HWND hwnd, int max, int* out) {
  const ListState& s = States().Of(hwnd);
  if (!Multiple(StyleOf(hwnd)) || out == nullptr) return LB_ERR;
  int n = 0;
  for (int i = 0; i < Count(s) && n < max; ++i) {
    if (s.items[i].selected) out[n++] = i;
  }
  return n;
}

LRESULT SelectRange(HWND hwnd, bool select, int first, int last) {
  ListState& s = States().Of(hwnd);
  if (!Multiple(StyleOf(hwnd))) return LB_ERR;
  for (int i = std::max(0, first); i <= last && i < Count(s); ++i) s.items[i].selected = select;
  Repaint(hwnd);
  return 0;
}

// Owner-drawn lists without strings give their item's value.
LRESULT ItemText(HWND hwnd, int i, LPARAM out) {
  const ListState& s = States().Of(hwnd);
  if (!Valid(s, i) || out == 0) return LB_ERR;
  if (!KeepsStrings(StyleOf(hwnd))) {
    std::memcpy(reinterpret_cast<void*>(out), &s.items[i].data, sizeof(DWORD));
    return sizeof(DWORD);
  }
  // Copies the terminator too but returns the length without it. The message carries no buffer
  // size: the caller must have room for LB_GETTEXTLEN plus one.
  std::memcpy(reinterpret_cast<char*>(out), s.items[i].text.c_str(), s.items[i].text.size() + 1);
  return static_cast<LRESULT>(s.items[i].text.size());
}

LRESULT ItemTextLength(HWND hwnd, int i) {
  const ListState& s = States().Of(hwnd);
  if (!Valid(s, i)) return LB_ERR;
  return KeepsStrings(StyleOf(hwnd)) ? static_cast<LRESULT>(s.items[i].text.size()) : sizeof(DWORD);
}

LRESULT SetItemData(HWND hwnd, int i, LPARAM data) {
  ListState& s = States().Of(hwnd);
  if (!Valid(s, i)) return LB_ERR;
  s.items[i].data = static_cast<DWORD>(data);
  return 0;
}

LRESULT SetCaret(HWND hwnd, int i) {
  ListState& s = States().Of(hwnd);
  if (!Valid(s, i)) return LB_ERR;
  s.caret = i;
  ShowItem(hwnd, i);
  Repaint(hwnd);
  return 0;
}

LRESULT ItemRect(HWND hwnd, int i, RECT* out) {
  const ListState& s = States().Of(hwnd);
  if (!Valid(s, i) || out == nullptr) return LB_ERR;
  // Rows count from top: top 3, height 16 and item 5 give 32 to 48; items above the view get
  // negative coordinates.
  const int h = ItemHeight(hwnd);
  *out = RECT{0, (i - s.top) * h, ClientRectOf(hwnd).right, (i - s.top + 1) * h};
  return 0;
}

LRESULT SelectString(HWND hwnd, int after, const char* text) {
  const LRESULT i = Find(hwnd, after, text, false);
  if (i != LB_ERR) SetCurSel(hwnd, static_cast<int>(i));
  return i;
}

LRESULT Messages(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ListState& s = States().Of(hwnd);
  const auto* text = reinterpret_cast<const char*>(lParam);
  switch (message) {
    case LB_ADDSTRING: return Insert(hwnd, -1, lParam);
    case LB_INSERTSTRING: return Insert(hwnd, Index(wParam), lParam);
    case LB_DELETESTRING: return Delete(hwnd, Index(wParam));
    case LB_RESETCONTENT: Reset(hwnd); return 0;
    case LB_GETCOUNT: return Count(s);
    case LB_SETSEL: return SetSel(hwnd, wParam != 0, static_cast<int>(lParam));
    case LB_GETSEL: return Valid(s, Index(wParam)) ? IsSelected(hwnd, Index(wParam)) : LB_ERR;
    case LB_SETCURSEL: return SetCurSel(hwnd, Index(wParam));
    case LB_GETCURSEL:
      // A multiple list has no single current item and answers with its caret.
      if (Multiple(StyleOf(hwnd))) return s.caret;
      return s.current >= 0 ? s.current : LB_ERR;
    case LB_GETSELCOUNT: return SelectedCount(hwnd);
    case LB_GETSELITEMS: return SelectedItems(hwnd, static_cast<int>(wParam), reinterpret_cast<int*>(lParam));
    case LB_SELITEMRANGE: return SelectRange(hwnd, wParam != 0, LOWORD(lParam), HIWORD(lParam));
    case LB_GETTEXT: return ItemText(hwnd, Index(wParam), lParam);
    case LB_GETTEXTLEN: return ItemTextLength(hwnd, Index(wParam));
    case LB_GETITEMDATA:
      return Valid(s, Index(wParam)) ? static_cast<LRESULT>(s.items[Index(wParam)].data) : LB_ERR;
    case LB_SETITEMDATA: return SetItemData(hwnd, Index(wParam), lParam);
    case LB_FINDSTRING: return Find(hwnd, Index(wParam), text, false);
    case LB_FINDSTRINGEXACT: return Find(hwnd, Index(wParam), text, true);
    case LB_SELECTSTRING: return SelectString(hwnd, Index(wParam), text);
    case LB_GETTOPINDEX: return s.top;
    case LB_SETTOPINDEX: ScrollTo(hwnd, Index(wParam)); return 0;
    case LB_GETCARETINDEX: return s.caret;
    case LB_SETCARETINDEX: return SetCaret(hwnd, Index(wParam));
    case LB_GETITEMRECT: return ItemRect(hwnd, Index(wParam), reinterpret_cast<RECT*>(lParam));
    case LB_SETITEMHEIGHT:
      s.item_height = std::max(1, LOWORD(lParam));
      Repaint(hwnd);
      return 0;
    case LB_GETITEMHEIGHT: return ItemHeight(hwnd);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_NCPAINT: PaintFrame(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      // Has to be stored before SyncBar, which hides the bar of the still empty list, clearing the
      // style bit, unless LBS_DISABLENOSCROLL keeps it.
      States().Of(hwnd).wants_bar = cs != nullptr ? (cs->style & WS_VSCROLL) != 0 : BarShown(hwnd);
      SyncBar(hwnd);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      const POINT p = MAKEPOINT(lParam);
      // The bar gets the press first: its place lies right of the client area, but ItemAt looks
      // only at y.
      if (BarShown(hwnd) && States().Of(hwnd).bar.ButtonDown(hwnd, BarRect(hwnd), p)) return 0;
      const int i = ItemAt(hwnd, p);
      if (i < 0) return 0;
      // The first press of the pair has already chosen the item.
      if (message == WM_LBUTTONDBLCLK) {
        Notify(hwnd, LBN_DBLCLK);
      } else {
        Choose(hwnd, i, true);
      }
      return 0;
    }
    case WM_MOUSEMOVE: States().Of(hwnd).bar.MouseMove(hwnd, BarRect(hwnd), MAKEPOINT(lParam)); return 0;
    case WM_LBUTTONUP: States().Of(hwnd).bar.ButtonUp(hwnd); return 0;
    case WM_TIMER: States().Of(hwnd).bar.Timer(hwnd, BarRect(hwnd), static_cast<UINT>(wParam)); return 0;
    case WM_VSCROLL: return VScroll(hwnd, wParam, lParam);
    case WM_MOUSEWHEEL: return Wheel(hwnd, wParam);
    case WM_KEYDOWN: KeyDown(hwnd, wParam); return 0;
    case WM_CHAR: {
      if (wParam < 0x21) return 0;
      const char key[2] = {static_cast<char>(wParam), '\0'};
      // Searching from behind the caret makes a repeated key step through the items with that
      // first letter.
      const LRESULT i = Find(hwnd, States().Of(hwnd).caret, key, false);
      if (i != LB_ERR) Choose(hwnd, static_cast<int>(i), false);
      return 0;
    }
    case WM_SETFOCUS:
      States().Of(hwnd).focus = true;
      Repaint(hwnd);
      Notify(hwnd, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      States().Of(hwnd).focus = false;
      Repaint(hwnd);
      Notify(hwnd, LBN_KILLFOCUS);
      return 0;
    case WM_ENABLE: Repaint(hwnd); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SIZE:
      // A higher window may have more rows than there are items below top; ScrollTo pulls top
      // back. SyncBar is called as well, since ScrollTo reaches it only when top moves.
      ScrollTo(hwnd, States().Of(hwnd).top);
      SyncBar(hwnd);
      return 0;
    case WM_SETFONT:
      States().Of(hwnd).font = static_cast<HFONT>(wParam);
      // Must come before Repaint, whose SyncBar measures the rows anew.
      States().Of(hwnd).item_height = 0;
      if (lParam) Repaint(hwnd);
      return 0;
    case WM_GETFONT: return States().Of(hwnd).font;
    case WM_NCDESTROY: States().Drop(hwnd); return DefWindowProc(hwnd, message, wParam, lParam);
    default: return Messages(hwnd, message, wParam, lParam);
  }
}

}  // namespace

WNDPROC ListBoxWindowProc() { return ListBoxProc; }

}  // namespace vez
