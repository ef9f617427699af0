// The help file's topics. There is no help viewer on this system, so
// opening the help file records the request (and, unattended, reports it
// on standard error); a viewer could take it from here.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/win_types.h"

namespace vez {

struct HelpRequest {
  std::string file;
  unsigned context = 0;
  HWND owner = 0;
};

// The help file the dialogs open (the shell sets the program's; until then
// "krv.hlp" beside the executable).
void SetToolkitHelpFile(const std::string& path);
const std::string& ToolkitHelpFile();

// Opens the help file at a topic, owned by the window.
void OpenHelpTopic(HWND owner, unsigned context);
const std::vector<HelpRequest>& HelpRequests();
void ClearHelpRequests();

}  // namespace vez
