// The process-wide state of the shell, alive for the whole process: the
// host window every report goes to, the result of the last import, the
// user level, and the settings read at start.
#pragma once

#include <cstddef>
#include <string>

#include "platform/kernel/win_types.h"

namespace vez {

// The host window named on the command line.
extern HWND HostWindow;

// The path of the native file of the last successful import; empty after
// a failed one. (The original's fixed buffer of 80 characters would cut a
// longer temporary path; the text here holds any path, and the result
// block carries up to 255 characters of it.)
extern std::string ResultPath;

// Key "UserLevel" of section "Pref": 0 or 1.
extern BYTE UserLevel;

// The file dialog's name field: key "directory" of section
// "TrueTypeImport" at start (at most 79 characters), the chosen path after
// the dialog.
constexpr std::size_t kFileNameBufferSize = 80;
extern char FileDialogName[kFileNameBufferSize];

// The filter's main window (0 before it exists and after it is gone).
HWND MainWindowHandle();

// The help file beside the executable ("krv.hlp").
std::string HelpFilePath();

}  // namespace vez
