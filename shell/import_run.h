// One import: the font named by a path text is converted into a native
// font file under a temporary "ZOD" name, whose path is left in ResultPath
// for the host; on failure the user is told why (one message box at most),
// the file is deleted and ResultPath is empty.
#pragma once

#include <string>

#include "shell/error_texts.h"  // ComposeErrorReport, which the run's report shows

namespace vez {

// text: the font's path, optionally followed by a blank and the handle of
// an options block (decimal, or "$" and hexadecimal). True when a native
// file was written; the callers report ResultPath either way.
bool RunImport(const char* text);
// The same for a path taken whole, without an options handle (the file a
// person chose in the file dialog).
bool RunImportOfPath(const std::string& path);
// The import of a host's text that did not end where a path must: it names
// no file, so the import fails as for a file that cannot be read; text
// (its characters up to the limit) is only what the error report names.
bool RunImportOfUnendedText(const std::string& text);

}  // namespace vez
