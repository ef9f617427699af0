// The host family's library as a module of this program: "DERUVID.DLL",
// with the resources the program loads from it: the Unicode block texts
// (strings 21100 to 21147, "XXXX-YYYY Name"), the quick-help texts, the
// dialog templates (data/library-dialogs.rc) and the help sign picture
// they show. The program finds them only through the module.
#pragma once

#include <string_view>

#include "platform/kernel/win_types.h"

namespace vez {

constexpr const char* kHostLibraryName = "DERUVID.DLL";
constexpr UINT kFirstBlockString = 21100;
constexpr int kBlockStringCount = 48;

// The library's dialog templates and picture.
inline constexpr const char* kImportOptionsTemplate = "TT_IMPORT_OPTIONS";
inline constexpr const char* kHelpSignPictureName = "HELPSIGN";

// The library's module; made, with all its resources, on the first call.
HINSTANCE HostLibraryModule();

// The sources the resources are made from, for tests that check them.
std::string_view LibraryDialogSource();
std::string_view QuickHelpSource();

}  // namespace vez
