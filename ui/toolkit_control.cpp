/*
 * Subclasses an existing window so that its messages reach a C++ object first. The constructor
 * saves the window's procedure and installs SubclassProc, which finds the object through a map
 * from handle to object and calls its virtual Handle. What a derived class does not treat itself
 * goes on to the saved procedure through CallOwn. HWindow is 0 once the object is no longer
 * attached.
 */
#include "ui/toolkit_control.h"

#include <unordered_map>

namespace vez {
namespace {

std::unordered_map<HWND, TToolkitControl*>& Controls() {
  static auto* controls = new std::unordered_map<HWND, TToolkitControl*>();  // outlives every window
  return *controls;
}

}  // namespace

TToolkitControl::TToolkitControl(HWND hwnd) : HWindow(hwnd) {
  // A window can have one object at a time. A second one stays unattached, and its destructor then
  // leaves the first one's entry alone.
  if (!IsWindow(hwnd) || Controls().count(hwnd) != 0) {
    HWindow = 0;
    return;
  }
  own_proc_ = reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWL_WNDPROC));
  // Entered before the procedure is swapped, because SubclassProc sends messages for an unknown
  // handle to DefWindowProc.
  Controls()[hwnd] = this;
  SetWindowLongPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc));
}

TToolkitControl::~TToolkitControl() {
  if (HWindow == 0) return;
  Controls().erase(HWindow);
  if (IsWindow(HWindow)) SetWindowLongPtr(HWindow, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(own_proc_));
}

TToolkitControl* TToolkitControl::FromHandle(HWND hwnd) {
  auto it = Controls().find(hwnd);
  return it == Controls().end() ? nullptr : it->second;
}

LRESULT TToolkitControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  return CallOwn(message, wParam, lParam);
}

LRESULT TToolkitControl::CallOwn(UINT message, WPARAM wParam, LPARAM lParam) {
  return CallWindowProc(own_proc_, HWindow, message, wParam, lParam);
}

LRESULT TToolkitControl::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  TToolkitControl* control = FromHandle(hwnd);
  if (control == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // The saved procedure runs first, while HWindow is still valid for CallOwn. Clearing it
    // afterwards keeps the destructor from touching a handle that is gone.
    const LRESULT r = control->CallOwn(message, wParam, lParam);
    Controls().erase(hwnd);
    control->HWindow = 0;
    return r;
  }
  return control->Handle(message, wParam, lParam);
}

}  // namespace vez
