// A control object of the toolkit: it takes over an existing control
// window (subclassing its procedure), handles the messages it cares about
// and passes the rest to the control's own procedure. The window's
// destruction detaches the object; destroying the object first gives the
// window its own procedure back.
#pragma once

#include "platform/user/user.h"

namespace vez {

class TToolkitControl {
 public:
  explicit TToolkitControl(HWND hwnd);
  virtual ~TToolkitControl();
  TToolkitControl(const TToolkitControl&) = delete;
  TToolkitControl& operator=(const TToolkitControl&) = delete;

  HWND HWindow = 0;

  // The object that has taken over hwnd, or null.
  static TToolkitControl* FromHandle(HWND hwnd);

 protected:
  virtual LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT CallOwn(UINT message, WPARAM wParam, LPARAM lParam);
  void Repaint() { InvalidateRect(HWindow, nullptr, false); }
  // The control's own procedure first, then the toolkit's look again.
  LRESULT CallOwnAndRepaint(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CallOwn(message, wParam, lParam);
    Repaint();
    return result;
  }

 private:
  static LRESULT SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  WNDPROC own_proc_ = nullptr;
};

}  // namespace vez
