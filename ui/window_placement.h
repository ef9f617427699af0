// Where the toolkit puts its dialogs: centred on the screen, or centred on
// the mouse cursor and kept on the screen. Size and stacking order stay.
#pragma once

#include "platform/kernel/win_types.h"

namespace vez {

// left = (screen width - window width) / 2, top likewise, each at least 0.
void CentreOnScreen(HWND hwnd);
// Centred on the cursor, then moved as needed to lie wholly on the screen.
void CentreOnCursor(HWND hwnd);

}  // namespace vez
