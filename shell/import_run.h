// One import: the font named by a path text is converted into a native
// font file under a temporary "ZOD" name, whose path is left in ResultPath
// for the host; on failure the user is told why (one message box at most),
// the file is deleted and ResultPath is empty.
#pragma once

#include <string>

namespace vez {

// text: the font's path, optionally followed by a blank and the handle of
// an options block (decimal, or "$" and hexadecimal). True when a native
// file was written; the callers report ResultPath either way.
bool RunImport(const char* text);
// The same for a path taken whole, without an options handle (the file a
// person chose in the file dialog).
bool RunImportOfPath(const std::string& path);

// The error report's text: with a message, the message (a missing table's
// tag becoming Missing table: "tag"); without one, the code's text.
// ErrorMessage is left holding what is shown. False for a silent failure:
// no message and code 0 or 8401 (the conversion stopped by itself, or the
// user cancelled).
bool ComposeErrorReport();

}  // namespace vez
