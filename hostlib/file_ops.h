// File and settings operations of the host family's library.
#pragma once

#include <string>

namespace vez {

// The settings file the library writes to: "krv.ini" in the directory of
// the running executable, unless SetSettingsFilePath chose another.
std::string SettingsFilePath();
// Chooses the settings file (tests, tools); an empty path restores the
// default.
void SetSettingsFilePath(const std::string& path);

// Deletes the file. The result is only for tests: callers do not use it.
bool ERF(const char* path);

// Records the directory of the imported font under key "directory" of the
// section: the directory with its final separator, followed by "*.ttf"
// (so the file dialog opens there next time). A relative path is taken
// from the current directory. A value longer than the 79 characters the
// start-up reads is not written: cut, it would name another folder and
// part of a name. The result (false when nothing was written) is only for
// tests.
bool WRITEPROFILEDIR(const char* section, const char* fontPath);

}  // namespace vez
