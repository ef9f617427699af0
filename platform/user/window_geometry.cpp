// Window rectangles, frames, coordinate mapping and hit testing.
#include <algorithm>

#include "platform/user/user.h"
#include "platform/user/window_store.h"

namespace vez {
namespace {

// Frame metrics of the window system the program was designed for, at
// its usual screen resolution.
constexpr int kBorder = 1;
constexpr int kDialogFrame = 4;
constexpr int kSizingFrame = 4;
constexpr int kCaption = 19;
constexpr int kScrollBar = 16;
constexpr int kIcon = 32;
constexpr int kCursor = 32;
constexpr int kDoubleClickArea = 4;

// Holds 640 by 480 until SetScreenSize is called. GetSystemMetrics reports these values, and
// default placement, maximizing and minimizing are computed from them.
struct Screen {
  int width = 640;
  int height = 480;
};

Screen& screen() {
  static Screen s;
  return s;
}

// Screen position of the origin of the coordinates hwnd's rect is given in.
POINT ParentOrigin(const Window& w) {
  // A top-level window's rect is already in screen coordinates, so its origin is (0, 0). A child's
  // rect counts from its parent's client origin. ClientOriginOnScreen calls back into this
  // function, and that recursion climbs until it meets a top-level window or a missing parent.
  if (!w.IsChild()) return POINT{};
  Window* parent = FindWindowRecord(w.parent);
  return parent ? ClientOriginOnScreen(*parent) : POINT{};
}

// Looks at the window's own style bit; IsWindowVisible is the test that takes the ancestors into
// account.
bool Visible(const Window& w) { return (w.style & WS_VISIBLE) != 0; }
bool Enabled(const Window& w) { return (w.style & WS_DISABLED) == 0; }

// Descends from w to the innermost window under the point. A point on w's frame, caption or scroll
// bars yields w itself.
HWND DeepestChildAt(const Window& w, POINT screen_pt) {
  POINT origin = ClientOriginOnScreen(w);
  POINT local{screen_pt.x - origin.x, screen_pt.y - origin.y};
  RECT client = ClientAreaOf(w);
  // ClientAreaOf counts from the window's corner, while local and the children's rects count from
  // the client origin. Moving the area to (0, 0) puts all of them in the same coordinates.
  OffsetRect(&client, -client.left, -client.top);
  if (!PtInRect(&client, local)) return w.handle;
  // A disabled child takes no input and hides nothing below it: a dialog's
  // panels come first in the Z order and lie under its controls.
  for (HWND kid : w.children) {
    // Children are listed front to back, so the first one that qualifies wins where siblings
    // overlap.
    Window* k = FindWindowRecord(kid);
    if (!k || !Visible(*k) || !Enabled(*k) || !PtInRect(&k->rect, local)) continue;
    return DeepestChildAt(*k, screen_pt);
  }
  return w.handle;
}

}  // namespace

// The frame tests run in order of precedence and the first match decides. WS_CAPTION is WS_BORDER
// and WS_DLGFRAME together, hence the comparisons against the full mask. For example, WS_CAPTION
// with WS_THICKFRAME gives 4 on the left, right and bottom and 4 + 19 = 23 on top; WS_VSCROLL
// raises the right to 20.
RECT NonClientInsets(DWORD style, DWORD ex_style) {
  int frame = 0;
  if (ex_style & WS_EX_DLGMODALFRAME) {
    frame = kDialogFrame;
  } else if (style & WS_THICKFRAME) {
    frame = kSizingFrame;
  } else if ((style & WS_CAPTION) == WS_DLGFRAME) {
    frame = kDialogFrame;
  } else if (style & WS_BORDER) {
    frame = kBorder;
  }
  int caption = (style & WS_CAPTION) == WS_CAPTION ? kCaption : 0;
  RECT insets{frame, frame + caption, frame, frame};
  if (style & WS_VSCROLL) insets.right += kScrollBar;
  if (style & WS_HSCROLL) insets.bottom += kScrollBar;
  return insets;
}

// The result is relative to the window's own top left corner. A 100 by 50 window with insets 4,
// 23, 4, 4 has the area {4, 23, 96, 46}.
RECT ClientAreaOf(const Window& w) {
  RECT insets = NonClientInsets(w.style, w.ex_style);
  RECT area{insets.left, insets.top, w.rect.width() - insets.right,
            w.rect.height() - insets.bottom};
  // A window smaller than its frame would get a negative size: 6 wide with insets of 4 puts right
  // at 2. Raising it to left makes the area empty instead.
  area.right = std::max(area.right, area.left);
  area.bottom = std::max(area.bottom, area.top);
  return area;
}

POINT ClientOriginOnScreen(const Window& w) {
  POINT origin = ParentOrigin(w);
  RECT area = ClientAreaOf(w);
  return POINT{origin.x + w.rect.left + area.left, origin.y + w.rect.top + area.top};
}

BOOL GetWindowRect(HWND hwnd, RECT* out) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || !out) return false;
  POINT origin = ParentOrigin(*w);
  *out = w->rect;
  OffsetRect(out, origin.x, origin.y);
  return true;
}

// An unknown handle gives an empty rectangle, which a caller cannot tell from a window of no size.
RECT RectInParent(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  return w ? w->rect : RECT{};
}

BOOL GetClientRect(HWND hwnd, RECT* out) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || !out) return false;
  RECT area = ClientAreaOf(*w);
  *out = RECT{0, 0, area.width(), area.height()};
  return true;
}

BOOL ClientToScreen(HWND hwnd, POINT* p) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || !p) return false;
  POINT origin = ClientOriginOnScreen(*w);
  p->x += origin.x;
  p->y += origin.y;
  return true;
}

BOOL ScreenToClient(HWND hwnd, POINT* p) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || !p) return false;
  POINT origin = ClientOriginOnScreen(*w);
  p->x -= origin.x;
  p->y -= origin.y;
  return true;
}

// A null handle stands for the screen, whose origin is (0, 0). With from's client origin at (104,
// 123) and to null, the point (10, 5) becomes (114, 128). An unknown handle returns 0 and leaves
// the points alone, but 0 is also the result when the two origins coincide.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  POINT a{}, b{};
  if (from) {
    Window* w = FindWindowRecord(from);
    if (!w) return 0;
    a = ClientOriginOnScreen(*w);
  }
  if (to) {
    Window* w = FindWindowRecord(to);
    if (!w) return 0;
    b = ClientOriginOnScreen(*w);
  }
  int dx = a.x - b.x;
  int dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // The horizontal shift is in the low word and the vertical one in the high word, so only 16 bits
  // of each survive.
  return MAKELONG(dx, dy);
}

// The inverse of taking the client area: it grows a wanted client rectangle by the same insets
// ClientAreaOf removes. The unnamed BOOL has no effect on the result.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD ex_style) {
  if (!rect) return false;
  RECT insets = NonClientInsets(style, ex_style);
  rect->left -= insets.left;
  rect->top -= insets.top;
  rect->right += insets.right;
  rect->bottom += insets.bottom;
  return true;
}

// Climbs from the window to its top-level ancestor; one hidden window on the way makes the answer
// false, as does a parent without a record.
BOOL IsWindowVisible(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return false;
  while (w) {
    if (!Visible(*w)) return false;
    if (!w->IsChild()) return true;
    w = FindWindowRecord(w->parent);
  }
  return false;
}

BOOL IsIconic(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  return w && (w->style & WS_MAXIMIZE);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW);
  return SetWindowPos(hwnd, 0, x, y, width, height, flags);
}

BOOL BringWindowToTop(HWND hwnd) {
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// The frontmost visible top-level window containing the point settles the answer. A disabled one
// is not passed over here, unlike a disabled child in DeepestChildAt.
HWND WindowFromPoint(POINT screen_pt) {
  for (HWND top : TopLevelWindows()) {
    Window* w = FindWindowRecord(top);
    if (!w || !Visible(*w)) continue;
    RECT r = w->rect;
    if (PtInRect(&r, screen_pt)) return DeepestChildAt(*w, screen_pt);
  }
  return 0;
}

// Looks one level down and, unlike WindowFromPoint, counts hidden and disabled children too. A
// point outside the client area gives 0; one that hits no child gives the parent.
HWND ChildWindowFromPoint(HWND parent, POINT client_pt) {
  Window* w = FindWindowRecord(parent);
  if (!w) return 0;
  RECT client;
  GetClientRect(parent, &client);
  if (!PtInRect(&client, client_pt)) return 0;
  for (HWND kid : w->children) {
    Window* k = FindWindowRecord(kid);
    if (k && PtInRect(&k->rect, client_pt)) return kid;
  }
  return parent;
}

// Frame sizes come from the constants NonClientInsets uses, so a layout computed from these
// metrics agrees with the real client areas.
int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return screen().width;
    case SM_CYSCREEN: return screen().height;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return kScrollBar;
    case SM_CYCAPTION: return kCaption;
    case SM_CXBORDER:
    case SM_CYBORDER: return kBorder;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return kDialogFrame;
    case SM_CXFRAME:
    case SM_CYFRAME: return kSizingFrame;
    case SM_CXICON:
    case SM_CYICON: return kIcon;
    case SM_CXCURSOR:
    case SM_CYCURSOR: return kCursor;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return kDoubleClickArea;
    default: return 0;
  }
}

// Existing windows keep their rectangles; the new size counts the next time a placement is
// computed.
void SetScreenSize(int width, int height) {
  screen().width = std::max(width, 1);
  screen().height = std::max(height, 1);
}

}  // namespace vez
