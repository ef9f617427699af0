/*
 * Keeps a window out of sight by fixing its style and placement at creation and forcing the same
 * placement on each later change.
 */
#include "shell/hidden_window.h"

#include "platform/owl/application.h"
#include "shell/host_link.h"

namespace vez {

THiddenWindow::THiddenWindow(TWindowsObject* parent, const char* title) : TWindow(parent, title) {
  Attr.Style &= ~(WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME);
  Attr.X = kHiddenX;
  Attr.Y = kHiddenY;
  Attr.W = kHiddenSize;
  Attr.H = kHiddenSize;
  RespondTo(WM_WINDOWPOSCHANGING, [this](TMessage& m) { WMWindowPosChanging(m); });
  RespondTo(FM_CLOSE, [this](TMessage& m) { FMClose(m); });
}

void THiddenWindow::WMWindowPosChanging(TMessage& msg) {
  auto* wp = reinterpret_cast<WINDOWPOS*>(msg.LParam);
  // The proposed placement is overwritten before it takes effect, so a move to (0, 0) still ends
  // at (-10, -100).
  if (wp) {
    wp->x = kHiddenX;
    wp->y = kHiddenY;
    wp->cx = kHiddenSize;
    wp->cy = kHiddenSize;
  }
  msg.Result = 0;
}

void THiddenWindow::FMClose(TMessage&) {
  // The application's main window is destroyed in preference to this one, which may be a different
  // window.
  TWindowsObject* main = Application ? Application->MainWindow : nullptr;
  if (main) {
    main->Destroy();
  } else {
    Destroy();
  }
}

}  // namespace vez
