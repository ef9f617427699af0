// The panels "UpPlate" and "DownPlate": they take no input and never paint
// themselves; their dialog draws their frames while erasing its background.
#include <strings.h>

#include "platform/gdi/gdi.h"
#include "platform/user/paint_dc.h"
#include "platform/user/user.h"
#include "ui/toolkit_classes.h"

namespace vez {
namespace {

struct Line {
  int x0, y0, x1, y1;
};

void DrawLines(HDC dc, COLORREF color, std::initializer_list<Line> lines) {
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(dc, pen);
  for (const Line& l : lines) {
    MoveTo(dc, l.x0, l.y0);
    LineTo(dc, l.x1, l.y1);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

// The parent's area under the panel before and after a move.
RECT& PlaceBefore(HWND) {
  static RECT r;
  return r;
}

RECT RectInParent(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  POINT tl{r.left, r.top};
  ScreenToClient(GetParent(hwnd), &tl);
  OffsetRect(&r, tl.x - r.left, tl.y - r.top);
  return r;
}

LRESULT PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: EnableWindow(hwnd, false); return 0;
    case WM_PAINT: ValidateRect(hwnd, nullptr); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_WINDOWPOSCHANGING: PlaceBefore(hwnd) = RectInParent(hwnd); break;
    case WM_WINDOWPOSCHANGED: {
      const auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
      const HWND parent = GetParent(hwnd);
      if (wp != nullptr && (wp->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE) &&
          parent != 0 && !RedrawSuppressed(parent)) {
        RECT before = PlaceBefore(hwnd);
        RECT after = RectInParent(hwnd);
        InvalidateRect(parent, &before, true);
        InvalidateRect(parent, &after, true);
      }
      break;
    }
    default: break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

WNDPROC PanelWindowProc() { return PanelProc; }

bool IsPanel(HWND hwnd) {
  char name[16];
  if (GetClassName(hwnd, name, sizeof name) == 0) return false;
  return strcasecmp(name, kUpPlateClass) == 0 || strcasecmp(name, kDownPlateClass) == 0;
}

int PanelFrameKind(HWND panel) {
  const int kind = static_cast<int>(GetWindowLong(panel, GWL_STYLE) & 0xFF);
  if (kind != kFrameClassDefault && kind != kFrameAlsoDefault) return kind;
  char name[16];
  GetClassName(panel, name, sizeof name);
  return strcasecmp(name, kDownPlateClass) == 0 ? kFrameSunken : kFrameRaised;
}

void DrawPanelFrame(HDC dc, const RECT& r, int kind) {
  const int l = r.left, t = r.top, rr = r.right - 1, b = r.bottom - 1;
  if (rr <= l || b <= t) return;
  switch (kind) {
    case kFrameRaised:
    case kFrameSunken: {
      const COLORREF top_left = kind == kFrameRaised ? kColorWhite : kColorGray;
      const COLORREF bottom_right = kind == kFrameRaised ? kColorGray : kColorWhite;
      DrawLines(dc, top_left, {{l, b, l, t}, {l, t, rr, t}});
      DrawLines(dc, bottom_right, {{rr, t, rr, b}, {rr, b, l - 1, b}});
      break;
    }
    case kFrameEtched:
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
