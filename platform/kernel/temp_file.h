// Temporary files: new, empty files with unique names in the temporary
// directory ($TMPDIR when it names a directory, else /tmp).
#pragma once

#include <cstddef>
#include <string>

#include "platform/kernel/win_types.h"

namespace vez {

// The directory temporary files go to.
std::string TempDirectory();

// Forms the path "<temporary directory>/<prefix>XXXX.TMP", where prefix is
// the first three characters of `prefix` and XXXX the unique number as four
// upper-case hexadecimal digits.
// - unique 0: tries numbers until a file of that name can be created
//   exclusively (an existing file is never reused); the new file is empty.
// - unique not 0: only forms the name with that number; no file is made.
// `drive` is accepted for the call's shape; there is one temporary
// directory. Gives the number used, or 0 when no file could be created.
UINT GetTempFileName(BYTE drive, const char* prefix, UINT unique, std::string& path);

// The same into a buffer of bufferSize bytes (zero-terminated); 0 when the
// path does not fit, in which case no file is left behind.
UINT GetTempFileName(BYTE drive, const char* prefix, UINT unique, char* buffer, std::size_t bufferSize);

}  // namespace vez
