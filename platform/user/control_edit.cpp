// The single-line "Edit" control: a text with a caret and a selection,
// scrolled sideways so the caret stays in view.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/user/control_common.h"
#include "platform/user/paint_dc.h"
#include "platform/user/control_classes.h"

namespace vez {
namespace {

constexpr int kDefaultLimit = 30000;
constexpr int kMargin = 2;
constexpr char kPasswordChar = '*';

struct EditState {
  HFONT font = 0;
  int caret = 0;
  int anchor = 0;  // the other end of the selection
  // Index of the first character drawn. KeepCaretVisible keeps it at or before the caret, because
  // painting and hit testing measure from it.
  int first_visible = 0;
  int limit = kDefaultLimit;
  bool modified = false;
  bool focus = false;
};

// Of() creates a window's state with these defaults on first use. References into an unordered_map
// survive the insertion of other windows, so methods may hold one while other controls are
// created.
ControlStates<EditState>& States() {
  static auto* states = new ControlStates<EditState>();  // outlives every window
  return *states;
}

int SelStart(const EditState& s) { return std::min(s.caret, s.anchor); }
int SelEnd(const EditState& s) { return std::max(s.caret, s.anchor); }

// The text as it is drawn. Measuring must use it too, or the caret and clicks in a password field
// would be placed by the widths of the hidden characters.
std::string Shown(HWND hwnd) {
  std::string text = TextOf(hwnd);
  if (StyleOf(hwnd) & ES_PASSWORD) std::fill(text.begin(), text.end(), kPasswordChar);
  return text;
}

// Measures text[from, to) with the control's own font in a temporary DC, so it also works outside
// painting. from must not exceed to or the text's length: substr throws past the end, and a
// negative count would take the rest.
int WidthOf(HWND hwnd, const std::string& text, int from, int to) {
  HDC dc = CreateCompatibleDC(0);
  SelectObject(dc, ControlFont(States().Of(hwnd).font));
  const int w = GetTextExtentPoint(dc, std::string_view(text).substr(from, to - from)).cx;
  DeleteDC(dc);
  return w;
}

// Scrolls so that the caret is inside the field, and back towards the
// start as far as the rest of the text still fits: a text that got short
// is shown whole.
void KeepCaretVisible(HWND hwnd) {
  EditState& s = States().Of(hwnd);
  const std::string text = Shown(hwnd);
  const int length = static_cast<int>(text.size());
  const int room = std::max(1, ClientRectOf(hwnd).width() - 2 * kMargin);
  // A caret left of the view pulls the start back to it; the loop then moves the start right until
  // the stretch up to the caret fits. The last loop can't hide the caret again, since it steps
  // back only while the whole tail fits. A client width of 100 leaves a room of 96.
  s.first_visible = std::min(s.first_visible, s.caret);
  while (s.first_visible < s.caret && WidthOf(hwnd, text, s.first_visible, s.caret) > room) {
    ++s.first_visible;
  }
  while (s.first_visible > 0 && WidthOf(hwnd, text, s.first_visible - 1, length) <= room) --s.first_visible;
}

// Runs once text and caret are both final: the scroll reads them, and the parent may read the text
// while it handles the notifications.
void Changed(HWND hwnd) {
  States().Of(hwnd).modified = true;
  KeepCaretVisible(hwnd);
  InvalidateRect(hwnd, nullptr, true);
  NotifyParentCommand(hwnd, EN_UPDATE);
  NotifyParentCommand(hwnd, EN_CHANGE);
}

void SetSelection(HWND hwnd, int start, int end) {
  EditState& s = States().Of(hwnd);
  const int len = GetWindowTextLength(hwnd);
  if (start < 0) start = len;  // -1: no selection, caret at the end
  // A negative or too large end means the end of the text: with five characters, (0, -1) puts the
  // anchor at 0 and the caret at 5. The order is kept, so the caret may lie before the anchor.
  if (end < 0 || end > len) end = len;
  start = std::min(start, len);
  s.anchor = start;
  s.caret = end;
  KeepCaretVisible(hwnd);
  InvalidateRect(hwnd, nullptr, true);
}

void ReplaceSelection(HWND hwnd, const std::string& insert) {
  EditState& s = States().Of(hwnd);
  std::string text = TextOf(hwnd);
  const int start = SelStart(s), end = SelEnd(s);
  std::string piece = insert;
  // Room counts the selected characters as already gone: limit 10, nine characters and two
  // selected leave 3, so a piece of five is cut to three and EN_MAXTEXT is sent. A text already
  // over the limit gives a negative room, hence the floor of zero.
  const int room = s.limit - (static_cast<int>(text.size()) - (end - start));
  if (static_cast<int>(piece.size()) > room) {
    piece.resize(static_cast<std::size_t>(std::max(room, 0)));
    NotifyParentCommand(hwnd, EN_MAXTEXT);
  }
  if (piece.empty() && start == end) return;
  text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), piece);
  // Goes straight to DefWindowProc: WM_SETTEXT through EditProc would end in SetText, which moves
  // the caret to 0 and clears the modified flag.
  DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  s.caret = s.anchor = start + static_cast<int>(piece.size());
  Changed(hwnd);
}

void TypeChar(HWND hwnd, WPARAM ch) {
  const DWORD style = StyleOf(hwnd);
  if (style & ES_READONLY) return;
  EditState& s = States().Of(hwnd);
  if (ch == VK_BACK) {
    // Without a selection, Backspace selects the character before the caret and deletes that:
    // caret 3 gives the range 2 to 3. At 0 the range stays empty and ReplaceSelection returns
    // without a notification. The control character test below would drop the key, so it comes
    // first.
    if (s.caret == s.anchor && s.caret > 0) s.anchor = s.caret - 1;
    ReplaceSelection(hwnd, "");
    return;
  }
  if (ch < 0x20) return;
  char c = static_cast<char>(ch);
  if (style & ES_UPPERCASE) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (style & ES_LOWERCASE) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  ReplaceSelection(hwnd, std::string(1, c));
}

void KeyDown(HWND hwnd, WPARAM key) {
  EditState& s = States().Of(hwnd);
  const int len = GetWindowTextLength(hwnd);
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  int caret = s.caret;
  switch (key) {
    case VK_LEFT: caret = std::max(0, caret - 1); break;
    case VK_RIGHT: caret = std::min(len, caret + 1); break;
    case VK_HOME: caret = 0; break;
    case VK_END: caret = len; break;
    case VK_DELETE:
      // Checked here because ReplaceSelection doesn't look at the style; the moving keys still
      // work in a read-only field.
      if (StyleOf(hwnd) & ES_READONLY) return;
      if (s.caret == s.anchor && s.caret < len) s.anchor = s.caret + 1;
      ReplaceSelection(hwnd, "");
      return;
    default: return;
  }
  // With Shift the anchor stays and the selection grows or shrinks; without it both ends land on
  // the new caret.
  SetSelection(hwnd, shift ? s.anchor : caret, caret);
}

// The character position nearest to x (client coordinates).
int PositionAt(HWND hwnd, int x) {
  const EditState& s = States().Of(hwnd);
  const std::string text = Shown(hwnd);
  const int base = kMargin;
  for (int i = s.first_visible; i < static_cast<int>(text.size()); ++i) {
    const int left = base + WidthOf(hwnd, text, s.first_visible, i);
    const int right = base + WidthOf(hwnd, text, s.first_visible, i + 1);
    // The middle of each character decides: if the first spans 2 to 10, x = 5 gives 0 and x = 6
    // gives 1. Beyond the last middle the answer is the text's length.
    if (x < (left + right) / 2) return i;
  }
  return static_cast<int>(text.size());
}

// The run of characters other than blanks around a position, as a double
// click selects it.
void SelectWordAt(HWND hwnd, int at) {
  const std::string text = TextOf(hwnd);
  int start = at, end = at;
  while (start > 0 && text[static_cast<std::size_t>(start - 1)] != ' ') --start;
  while (end < static_cast<int>(text.size()) && text[static_cast<std::size_t>(end)] != ' ') ++end;
  SetSelection(hwnd, start, end);
}

// Past the left edge the text scrolls back one character at a time.
int DragPositionAt(HWND hwnd, int x) {
  const int first = States().Of(hwnd).first_visible;
  // Going one before the first visible character makes KeepCaretVisible move the view there, so
  // each mouse move scrolls one step.
  return x < kMargin ? std::max(0, first - 1) : PositionAt(hwnd, x);
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc == 0) return;
  const EditState& s = States().Of(hwnd);
  const RECT r = ClientRectOf(hwnd);
  HBRUSH brush = RequestControlColors(hwnd, dc, CTLCOLOR_EDIT);
  FillRect(dc, &r, brush);
  HGDIOBJ old = SelectObject(dc, ControlFont(s.font));
  // Comes after the colour request, which sets the text colour and would undo the grey.
  if (!IsWindowEnabled(hwnd)) SetTextColor(dc, kColorGray);
  SetBkMode(dc, TRANSPARENT);
  const std::string text = Shown(hwnd);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  const int top = std::max(0, (r.height() - tm.tmHeight) / 2);
  const std::string_view visible = std::string_view(text).substr(std::min<std::size_t>(s.first_visible, text.size()));
  TextOut(dc, kMargin, top, visible);
  const int sel_from = std::max(SelStart(s), s.first_visible);
  const int sel_to = SelEnd(s);
  if (s.focus && sel_to > sel_from) {
    const int x0 = kMargin + WidthOf(hwnd, text, s.first_visible, sel_from);
    const int x1 = kMargin + WidthOf(hwnd, text, s.first_visible, sel_to);
    const RECT sel{x0, top, x1, top + tm.tmHeight};
    InvertRect(dc, &sel);
  } else if (s.focus) {
    const int x = kMargin + WidthOf(hwnd, text, s.first_visible, s.caret);
    const RECT caret{x, top, x + 1, top + tm.tmHeight};
    InvertRect(dc, &caret);
  }
  SelectObject(dc, old);
  EndPaint(hwnd, &ps);
}

// A text set from outside starts afresh: caret and view at 0, and not counted as modified, unlike
// an edit through Changed. Null counts as empty.
LRESULT SetText(HWND hwnd, LPARAM lParam) {
  const char* text = reinterpret_cast<const char*>(lParam);
  std::string copy = text != nullptr ? text : "";
  EditState& s = States().Of(hwnd);
  const LRESULT r = DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str()));
  s.caret = s.anchor = 0;
  s.first_visible = 0;
  s.modified = false;
  InvalidateRect(hwnd, nullptr, true);
  NotifyParentCommand(hwnd, EN_UPDATE);
  NotifyParentCommand(hwnd, EN_CHANGE);
  return r;
}

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_CHAR: TypeChar(hwnd, wParam); return 0;
    case WM_KEYDOWN: KeyDown(hwnd, wParam); return 0;
    // A press places the caret (Shift held: moves the selection's other
    // end there); dragging with the button down selects up to the pointer.
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      const int at = PositionAt(hwnd, MAKEPOINT(lParam).x);
      const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
      SetSelection(hwnd, shift ? States().Of(hwnd).anchor : at, at);
      SetCapture(hwnd);
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      SelectWordAt(hwnd, PositionAt(hwnd, MAKEPOINT(lParam).x));
      SetCapture(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (GetCapture() != hwnd) return DefWindowProc(hwnd, message, wParam, lParam);
      SetSelection(hwnd, States().Of(hwnd).anchor, DragPositionAt(hwnd, MAKEPOINT(lParam).x));
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() != hwnd) return DefWindowProc(hwnd, message, wParam, lParam);
      ReleaseCapture();
      return 0;
    case WM_SETFOCUS:
      States().Of(hwnd).focus = true;
      InvalidateRect(hwnd, nullptr, true);
      NotifyParentCommand(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      States().Of(hwnd).focus = false;
      InvalidateRect(hwnd, nullptr, true);
      NotifyParentCommand(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_SETTEXT: return SetText(hwnd, lParam);
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, true); return 0;
    // Keeps the arrow keys and characters from the dialog's own navigation, and tells it that
    // EM_SETSEL works here.
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case EM_GETSEL: {
      const EditState& s = States().Of(hwnd);
      return MAKELONG(SelStart(s), SelEnd(s));
    }
    case EM_SETSEL: SetSelection(hwnd, LOSHORT(lParam), HISHORT(lParam)); return 0;
    case EM_LIMITTEXT:
      States().Of(hwnd).limit = wParam == 0 ? kDefaultLimit : static_cast<int>(wParam);
      return 0;
    case EM_GETMODIFY: return States().Of(hwnd).modified;
    case EM_SETMODIFY: States().Of(hwnd).modified = wParam != 0; return 0;
    case WM_SETFONT:
      States().Of(hwnd).font = static_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(hwnd, nullptr, true);
      return 0;
    case WM_GETFONT: return States().Of(hwnd).font;
    // The state goes before the default handling; a later States().Of for this window would create
    // a fresh entry.
    case WM_NCDESTROY: States().Drop(hwnd); return DefWindowProc(hwnd, message, wParam, lParam);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

WNDPROC EditWindowProc() { return EditProc; }

}  // namespace vez
