/*
 * Makes a window from the attributes in Attr, and sets up its children when WM_CREATE arrives.
 */
#include "platform/owl/window.h"

namespace vez {

TWindow::TWindow(TWindowsObject* parent, const char* title) : TWindowsObject(parent) {
  Title = title ? title : "";
  if (parent != nullptr) Attr.Style = WS_CHILD | WS_VISIBLE;
  RespondTo(WM_CREATE, [this](TMessage& m) {
    SetupWindow();
    DefWndProc(m);
  });
}

bool TWindow::Create() {
  if (HWindow != 0) return true;
  if (!Register()) {
    Status = -1;
    return false;
  }
  HWND parent = Parent ? Parent->HWindow : 0;
  // A child window passes its control id in the menu argument; a top-level window passes 0,
  // meaning no menu of its own.
  HMENU menu = (Attr.Style & WS_CHILD) ? static_cast<HMENU>(Attr.Id) : 0;
  return CreateAttached(Attr.ExStyle, GetClassName(), Title.c_str(), Attr.Style, Attr.X, Attr.Y,
                        Attr.W, Attr.H, parent, menu, Attr.Param) != 0;
}

}  // namespace vez
