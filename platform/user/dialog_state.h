// What the dialog manager keeps per dialog. Internal to platform/user.
#pragma once

#include <vector>

#include "platform/user/dialog_box.h"

namespace vez {

struct DialogState {
  DLGPROC proc = nullptr;
  HFONT font = 0;
  bool own_font = false;
  SIZE base_units{4, 8};
  int result = 0;
  bool ended = false;
  bool modal = false;
  WORD default_id = 1;  // IDOK
  HWND last_focus = 0;
  LRESULT message_result = 0;
};

DialogState* FindDialogState(HWND dialog);
// The dialog's children in order (Z order, which is template order).
std::vector<HWND> DialogControls(HWND dialog);
// Moves the focus to a control the way the keyboard interface does: an
// edit field gets its whole text selected.
void DialogSetFocus(HWND dialog, HWND control);

}  // namespace vez
