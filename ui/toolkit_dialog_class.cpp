// The dialog class "KRVDIALOG": a light grey face with the frames of its
// panels, colour requests answered in the toolkit's colours, a minimum
// tracking size, and combo boxes whose edit fields follow the background
// brush property.
#include <optional>
#include <set>

#include "platform/gdi/gdi.h"
#include "platform/user/control_styles.h"
#include "platform/user/dialog_box.h"
#include "platform/user/user.h"
#include "ui/toolkit_classes.h"
#include "ui/toolkit_setup.h"

namespace vez {

namespace {

// Dialogs whose redraw is switched off. WM_SETREDRAW adds and removes them, RedrawSuppressed reads
// the set, and WM_DESTROY erases the entry so that a later window given the same handle does not
// start as suppressed.
std::set<HWND>& Suppressed() {
  static auto* s = new std::set<HWND>();  // outlives every window
  return *s;
}

// The list a drop-down list combo box drops (a popup owned by the combo).
bool IsDropDownListOfCombo(HWND list) {
  const HWND owner = GetParent(list);
  // CBS_DROPDOWNLIST is 3 and shares its bits with CBS_SIMPLE (1) and CBS_DROPDOWN (2), so the
  // masked kind is compared whole; a plain bit test would accept all three.
  return owner != 0 && IsClass(owner, kComboBoxClass) &&
         (GetWindowLong(owner, GWL_STYLE) & CBS_KINDMASK) == CBS_DROPDOWNLIST;
}

// The brush in the property is used only while IsGdiObject accepts its handle; otherwise the
// answer is the stock white brush.
HBRUSH PropertyBrushOrWhite(HWND control) {
  const HBRUSH b = static_cast<HBRUSH>(GetProp(control, kBackgroundBrushProperty));
  return IsGdiObject(b) ? b : GetStockObject(WHITE_BRUSH);
}

// back: the back colour, when it is not the brush's own.
LRESULT FieldColors(HDC dc, HWND control, HBRUSH brush, std::optional<COLORREF> back = {}) {
  SetBkColor(dc, back.value_or(BrushColor(brush)));
  SetTextColor(dc, IsWindowEnabled(control) ? kColorBlack : kColorGray);
  return brush;
}

// The edit field inside a combo box asks the combo, not the dialog, for its colours. The property
// and the enabled state are therefore read from the combo itself.
LRESULT ComboProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CTLCOLOR && HIWORD(lParam) == CTLCOLOR_EDIT) {
    return FieldColors(static_cast<HDC>(wParam), hwnd, PropertyBrushOrWhite(hwnd));
  }
  return CallWindowProc(SystemComboProc(), hwnd, message, wParam, lParam);
}

// EnumChildWindows also visits deeper descendants, so the parent is compared to take only the
// dialog's direct children. Returning true keeps the enumeration going.
BOOL SubclassCombo(HWND child, LPARAM dialog) {
  if (GetParent(child) == static_cast<HWND>(dialog) && IsClass(child, kComboBoxClass) &&
      SystemComboProc() != nullptr) {
    // The replaced procedure is not stored: ComboProc passes messages on to SystemComboProc(),
    // which is why that must not be null here. A second pass over the same combo sets the same
    // procedure again.
    SetWindowLongPtr(child, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(ComboProc));
  }
  return true;
}

void SubclassCombos(HWND dialog) { EnumChildWindows(dialog, SubclassCombo, dialog); }

LRESULT EraseFace(HWND dialog, HDC dc) {
  RECT client;
  GetClientRect(dialog, &client);
  FillRect(dc, &client, GetStockObject(LTGRAY_BRUSH));
  HPEN grey = CreatePen(PS_SOLID, 1, kColorGray);
  HGDIOBJ old = SelectObject(dc, grey);
  for (HWND c = GetWindow(dialog, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
    // The panel's own WS_VISIBLE bit is tested, not IsWindowVisible, which would also be false
    // while the dialog itself is still hidden.
    if (!IsPanel(c) || !(GetWindowLong(c, GWL_STYLE) & WS_VISIBLE)) continue;
    DrawPanelFrame(dc, RectInParent(c), PanelFrameKind(c));
  }
  // The old pen goes back first, because a pen still selected into a device context cannot be
  // deleted.
  SelectObject(dc, old);
  DeleteObject(grey);
  return 1;
}

// Answers with a brush, or with 0 for kinds not handled here, which makes ToolkitDialogProc fall
// through to DefDlgProc.
LRESULT ControlColors(HDC dc, HWND control, int kind) {
  switch (kind) {
    case CTLCOLOR_LISTBOX:
      if (IsDropDownListOfCombo(control)) {
        return FieldColors(dc, control, GetStockObject(LTGRAY_BRUSH), kColorWhite);
      }
      return FieldColors(dc, control, PropertyBrushOrWhite(control));
    case CTLCOLOR_MSGBOX:
    case CTLCOLOR_EDIT: return FieldColors(dc, control, PropertyBrushOrWhite(control));
    case CTLCOLOR_SCROLLBAR: return GetStockObject(LTGRAY_BRUSH);
    case CTLCOLOR_STATIC:
      SetBkColor(dc, kColorLightGray);
      SetTextColor(dc, IsWindowEnabled(control) ? kColorBlack : kColorGray);
      return GetStockObject(LTGRAY_BRUSH);
    default: return 0;
  }
}

BOOL DropBrushProperty(HWND child, LPARAM) {
  RemoveProp(child, kBackgroundBrushProperty);
  return true;
}

// Lets an iconic dialog hang over its parent's edges by at most half its size. With a parent from
// 100 to 500 and an icon 32 wide, x stays within 84 and 484. The std::max keeps the upper bound
// from dropping below the lower one, which std::clamp requires.
void KeepIconInParent(HWND dialog, WINDOWPOS* wp) {
  const HWND parent = GetParent(dialog);
  if (parent == 0 || !IsIconic(dialog) || (wp->flags & SWP_NOMOVE)) return;
  RECT area;
  GetWindowRect(parent, &area);
  RECT own;
  GetWindowRect(dialog, &own);
  const int w = own.width(), h = own.height();
  wp->x = std::clamp(wp->x, area.left - w / 2, std::max(area.left - w / 2, area.right + w / 2 - w));
  wp->y = std::clamp(wp->y, area.top - h / 2, std::max(area.top - h / 2, area.bottom + h / 2 - h));
}

// DefDlgProc runs first so that the stored minimum has the last word. The stored value packs the
// width in the low word and the height in the high word: 0x00C80140 means 320 by 200. A zero half
// leaves that default alone.
LRESULT MinMaxInfo(HWND dialog, WPARAM wParam, LPARAM lParam) {
  DefDlgProc(dialog, WM_GETMINMAXINFO, wParam, lParam);
  auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
  const DWORD stored = static_cast<DWORD>(GetWindowLong(dialog, kMinTrackSizeOffset));
  if (info != nullptr && LOWORD(stored) != 0) info->ptMinTrackSize.x = LOWORD(stored);
  if (info != nullptr && HIWORD(stored) != 0) info->ptMinTrackSize.y = HIWORD(stored);
  return 0;
}

// A break hands the message on to DefDlgProc at the end; a return is the final answer.
LRESULT ToolkitDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: SetWindowLong(dialog, kMinTrackSizeOffset, 0); break;
    case WM_ERASEBKGND:
      if (IsIconic(dialog)) break;
      return EraseFace(dialog, static_cast<HDC>(wParam));
    case WM_INITDIALOG:
      if (!IsWindows30()) SubclassCombos(dialog);
      break;
    case WM_SUBCLASSCOMBOS:
      if (!IsWindows30()) return 0;
      SubclassCombos(dialog);
      return 1;
    case WM_SETMINTRACKSIZE:
      return SetWindowLong(dialog, kMinTrackSizeOffset, static_cast<LONG>(lParam));
    case WM_GETMINMAXINFO: return MinMaxInfo(dialog, wParam, lParam);
    case WM_DESTROY: {
      // The children still exist while their parent handles WM_DESTROY, so the enumeration after
      // the default handling can still reach them and remove their properties.
      const LRESULT r = DefDlgProc(dialog, message, wParam, lParam);
      EnumChildWindows(dialog, DropBrushProperty, 0);
      Suppressed().erase(dialog);
      return r;
    }
    case WM_SHOWWINDOW:
      if (lParam != SW_PARENTOPENING) break;
      ShowWindow(dialog, IsIconic(dialog) ? SW_SHOWMINNOACTIVE : SW_SHOWNA);
      return 0;
    case WM_WINDOWPOSCHANGING:
      if (lParam != 0) KeepIconInParent(dialog, reinterpret_cast<WINDOWPOS*>(lParam));
      break;
    case WM_SETREDRAW:
      // The set only records the state; the message still goes to DefDlgProc, which does the
      // actual switching.
      if (wParam) {
        Suppressed().erase(dialog);
      } else {
        Suppressed().insert(dialog);
      }
      break;
    case WM_CTLCOLOR: {
      const HDC dc = static_cast<HDC>(wParam);
      const HWND control = static_cast<HWND>(LOWORD(lParam));
      const int kind = HIWORD(lParam);
      if (kind == CTLCOLOR_BTN) {
        // An empty clip region keeps the button's drawing through this context from showing.
        // SelectClipRgn works on a copy, so the region can be deleted at once.
        HRGN empty = CreateRectRgn(0, 0, 0, 0);
        SelectClipRgn(dc, empty);
        DeleteObject(empty);
        break;
      }
      if (const LRESULT brush = ControlColors(dc, control, kind)) return brush;
      break;
    }
    default: break;
  }
  return DefDlgProc(dialog, message, wParam, lParam);
}

}  // namespace

WNDPROC ToolkitDialogWindowProc() { return ToolkitDialogProc; }

bool RedrawSuppressed(HWND dialog) { return Suppressed().count(dialog) != 0; }

// The stock brush needs no release. Nothing is repainted here: the new colour shows when the
// control next asks for its colours or paints.
void PutOnDialogGrey(HWND dialog, int id) {
  const HWND control = GetDlgItem(dialog, id);
  if (control != 0) SetProp(control, kBackgroundBrushProperty, GetStockObject(LTGRAY_BRUSH));
}

}  // namespace vez
