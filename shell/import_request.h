// The first steps of an import, shared by the command line and FM_IMPORT:
// the queued messages of the main window handled, and the path text split
// from an options handle that may follow it.
#pragma once

#include <string>

#include "platform/kernel/win_types.h"

namespace vez {

struct ImportRequest {
  std::string path;
  HGLOBAL options = 0;  // 0: no options block
  // False when the host's text did not end within the characters a path
  // may have: what came of it is the start of some other name, no path.
  bool ended = true;
};

// The path ends at the first blank; the rest, when it converts like the
// host window number (ConvertNumber) to a non-zero handle, names an
// options block.
ImportRequest SplitImportText(const char* text);

// Dispatches whatever is queued for the main window and its children.
void DispatchMainWindowMessages();

}  // namespace vez
