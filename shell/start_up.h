// The filter from process entry to its end: the command line checked, the
// application object with its hidden main window made, the settings read,
// and then one of three runs:
//   one-shot  ("HOSTWND @PATH"): FM_STARTED, the import, FM_RESULT with
//             the option flag word, end;
//   resident  ("HOSTWND PATH"): FM_STARTED, the import, FM_RESULT with the
//             main window's handle, then FM_IMPORT requests until FM_CLOSE;
//   dialog    ("HOSTWND"): the file dialog, then FM_RESULT, end.
// An empty command line, a HOSTWND that does not convert, or one that is
// not a window ends the process at once with exit code 0, sending nothing.
#pragma once

#include <string_view>

namespace vez {

// The process's exit code.
int VezMain(std::string_view command_line, int show_command);

}  // namespace vez
