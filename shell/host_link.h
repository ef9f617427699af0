// The filter's side of the host protocol: the four messages and the
// replies. The host's side is written down in docs/host-protocol.md.
#pragma once

#include "platform/kernel/win_types.h"

namespace vez {

constexpr UINT FM_RESULT = 0x0C01;   // filter to host: wParam window or flag word, lParam result block
constexpr UINT FM_CLOSE = 0x0C08;    // host to filter: end
constexpr UINT FM_IMPORT = 0x0C09;   // host to filter: wParam options block, lParam path
constexpr UINT FM_STARTED = 0x0C0B;  // filter to host: wParam window, lParam kStartedParam

constexpr LPARAM kStartedParam = 3;

// The result block: shareable, moveable, zero-filled; the path in it is at
// most kResultBlockSize - 1 characters.
constexpr DWORD kResultBlockSize = 256;

// Bits of the option flag word.
constexpr WORD kFlagOptimize = 0x0004;
constexpr WORD kFlagAutohint = 0x0008;

// The flag word of the current ImportOptions.
WORD OptionFlagWord();

// FM_STARTED to HostWindow, whether it is still a window or not.
void SendStarted();
// FM_RESULT with the main window's handle in wParam.
void SendResult();
// FM_RESULT with the option flag word in wParam.
void SendResultFlags();

}  // namespace vez
