// What the standard controls share: per-window state kept beside the
// window manager's records, the colour request to the parent, and the
// notifications. Internal to platform/user.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/gdi/edge_drawing.h"
#include "platform/gdi/gdi.h"
#include "platform/user/control_styles.h"
#include "platform/user/user.h"

namespace vez {

// State of one kind of control, by window; dropped at WM_NCDESTROY.
template <typename State>
class ControlStates {
 public:
  State& Of(HWND hwnd) { return states_[hwnd]; }
  State* Find(HWND hwnd) {
    auto it = states_.find(hwnd);
    return it == states_.end() ? nullptr : &it->second;
  }
  void Drop(HWND hwnd) { states_.erase(hwnd); }

 private:
  std::unordered_map<HWND, State> states_;
};

// Asks the parent for the brush and colours of kind (CTLCOLOR_*); sets the
// DC's colours. Without an answer: white, black text on white.
HBRUSH RequestControlColors(HWND control, HDC dc, int kind);
// WM_COMMAND to the parent: wParam the id, lParam MAKELONG(control, code).
void NotifyParentCommand(HWND control, WORD code);
// The font a control draws with: its WM_SETFONT font or the system font.
HFONT ControlFont(HFONT set);
DWORD StyleOf(HWND hwnd);
std::string TextOf(HWND hwnd);
RECT ClientRectOf(HWND hwnd);

void FillSolid(HDC dc, const RECT& r, COLORREF color);

}  // namespace vez
