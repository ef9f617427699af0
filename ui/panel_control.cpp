// The panels "UpPlate" and "DownPlate": they take no input and never paint
// themselves; their dialog draws their frames while erasing its background.
#include <unordered_map>

#include "platform/gdi/edge_drawing.h"
#include "platform/gdi/gdi.h"
#include "platform/user/paint_dc.h"
#include "platform/user/user.h"
#include "ui/toolkit_classes.h"

namespace vez {
namespace {

struct Line {
  int x0, y0, x1, y1;
};

// Used by the etched frame in DrawPanelFrame. LineTo leaves out its end point, so the callers'
// coordinates run one pixel past the last pixel wanted.
void DrawLines(HDC dc, COLORREF color, std::initializer_list<Line> lines) {
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(dc, pen);
  for (const Line& l : lines) {
    MoveTo(dc, l.x0, l.y0);
    LineTo(dc, l.x1, l.y1);
  }
  // The old pen goes back first, because a pen must not be deleted while it is selected into a DC.
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Where each panel lay in its parent before the move under way, so that
// the move can repaint both places; dropped with the panel.
std::unordered_map<HWND, RECT>& PlacesBefore() {
  static auto* places = new std::unordered_map<HWND, RECT>();  // outlives every window
  return *places;
}

void Moved(HWND hwnd, const WINDOWPOS* wp) {
  const HWND parent = GetParent(hwnd);
  auto before = PlacesBefore().find(hwnd);
  if (before == PlacesBefore().end()) return;
  const RECT was = before->second;
  // The entry goes before the early returns below, so a recorded place serves one move and is not
  // left for a later one.
  PlacesBefore().erase(before);
  // Both flags must be set for the move to count as no change; a panel that was moved but not
  // resized still repaints.
  if (wp == nullptr || (wp->flags & (SWP_NOMOVE | SWP_NOSIZE)) == (SWP_NOMOVE | SWP_NOSIZE) ||
      parent == 0 || RedrawSuppressed(parent)) {
    return;
  }
  const RECT now = RectInParent(hwnd);
  // The parent paints the frame while erasing, so both calls ask for an erase: the first removes
  // the old frame, the second draws the new one.
  InvalidateRect(parent, &was, true);
  InvalidateRect(parent, &now, true);
}

LRESULT PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: EnableWindow(hwnd, false); return 0;
    // Validating clears the update region; without it the system would go on sending WM_PAINT.
    case WM_PAINT: ValidateRect(hwnd, nullptr); return 0;
    case WM_ERASEBKGND: return 1;
    // At this message the window still lies in its old place, which Moved reads back at
    // WM_WINDOWPOSCHANGED.
    case WM_WINDOWPOSCHANGING: PlacesBefore()[hwnd] = RectInParent(hwnd); break;
    case WM_WINDOWPOSCHANGED: Moved(hwnd, reinterpret_cast<const WINDOWPOS*>(lParam)); break;
    case WM_NCDESTROY: PlacesBefore().erase(hwnd); break;
    default: break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

WNDPROC PanelWindowProc() { return PanelProc; }

bool IsPanel(HWND hwnd) { return IsClass(hwnd, kUpPlateClass) || IsClass(hwnd, kDownPlateClass); }

int PanelFrameKind(HWND panel) {
  const int kind = static_cast<int>(GetWindowLong(panel, GWL_STYLE) & 0xFF);
  if (kind != kFrameClassDefault && kind != kFrameAlsoDefault) return kind;
  return IsClass(panel, kDownPlateClass) ? kFrameSunken : kFrameRaised;
}

void DrawPanelFrame(HDC dc, const RECT& r, int kind) {
  const int l = r.left, t = r.top, rr = r.right - 1, b = r.bottom - 1;
  // A rectangle one pixel wide or high, or an empty one, gets no frame.
  if (rr <= l || b <= t) return;
  switch (kind) {
    case kFrameRaised:
    case kFrameSunken: DrawEdge3D(dc, r, kind == kFrameRaised); break;
    case kFrameEtched:
      // For r = {0, 0, 10, 10} the grey lines enclose columns and rows 0 to 8. The white ones
      // follow, one pixel further right and down, and win where they cross the grey, as at (8, 1).
      DrawLines(dc, kColorGray, {{l, t, rr, t}, {rr - 1, t, rr - 1, b}, {rr - 1, b - 1, l, b - 1}, {l, b - 1, l, t}});
      DrawLines(dc, kColorWhite, {{l + 1, t + 1, rr, t + 1}, {rr, t, rr, b + 1}, {rr, b, l, b}, {l + 1, b - 1, l + 1, t + 1}});
      break;
    default: {
      RECT frame = r;
      FrameRect(dc, &frame, GetStockObject(BLACK_BRUSH));
      break;
    }
  }
}

}  // namespace vez
