// The window classes every program of this window system finds
// registered ("Button", "Edit", "Static", "ListBox", "ComboBox" and the
// dialog class), and the default painting of frames, backgrounds and colour requests.
#pragma once

#include "platform/user/user_types.h"

namespace vez {

// Registers the classes and installs the default painting once; later
// calls do nothing. Backends call it at start; the dialog manager too.
void InitStandardWindows();

// The classes' window procedures, for subclassing.
WNDPROC StaticWindowProc();
WNDPROC ButtonWindowProc();
WNDPROC EditWindowProc();
WNDPROC ListBoxWindowProc();
WNDPROC ComboBoxWindowProc();

// Sounds the system beep (type 0xFFFF: the simple beep; MB_ICON* values:
// that kind). Counted, so that unattended runs and tests can see it.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
void MessageBeep(UINT type);
int BeepCount();

// Colours of the window frames.
constexpr COLORREF kCaptionColor = RGB(0, 0, 128);
constexpr COLORREF kCaptionTextColor = RGB(255, 255, 255);
constexpr COLORREF kSelectionColor = RGB(0, 0, 128);
constexpr COLORREF kSelectionTextColor = RGB(255, 255, 255);

}  // namespace vez
