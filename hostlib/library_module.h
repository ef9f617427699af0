// The host family's library as a module of this program: "DERUVID.DLL",
// with the resources the program loads from it. Its string entries 21100
// to 21147 are the Unicode block texts ("XXXX-YYYY Name"); other parts of
// the program may register further resources of the library in it (its
// dialog templates, its quick-help texts).
#pragma once

#include "platform/kernel/win_types.h"

namespace vez {

constexpr const char* kHostLibraryName = "DERUVID.DLL";
constexpr UINT kFirstBlockString = 21100;
constexpr int kBlockStringCount = 48;

// The library's module; made, with its block texts, on the first call.
HINSTANCE HostLibraryModule();

}  // namespace vez
