// Drive-letter paths over the POSIX file system, as a file dialog of the
// program's kind speaks them: "c:\usr\share\fonts" is "/usr/share/fonts",
// "d:\fonts" is "fonts" under the mount of drive D: (platform/kernel/drives.h).
// Names keep their case: only the drive letter compares without it.
//
// The current drive and directory are the process's working directory;
// each drive also remembers the directory last made current on it, which
// making the drive current returns to (its root at first).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vez {

// "d:\fonts" for a path under D:'s root; empty for a relative path.
std::string ToDosPath(const std::string& posix_path);
// An absolute drive path ("c:\usr", "C:/usr" and "c:" alike) as a POSIX
// path; nullopt for a drive without a root or a path without a drive.
std::optional<std::string> ToPosixPath(const std::string& dos_path);

// The drive of the working directory (0 = A), -1 when it cannot be read.
int GetCurrentDrive();
// The working directory as a drive path ("c:\usr\share").
std::string GetCurrentDirectoryDos();
// The directory the drive last had current, as a drive path.
std::string CurrentDirectoryOfDrive(int drive);
// Makes the drive current: its remembered directory, or its root. False
// (nothing changed) when the drive is missing or cannot be read in time.
bool SetCurrentDrive(int drive);
// Makes a directory current: a drive path, a path relative to the working
// directory ("fonts", "..", "a\b"), or one from the drive's root ("\usr").
bool ChangeDirectory(const std::string& path);

// The drive's root can be listed within timeout_ms. Tried in a child
// process, so that a hung mount cannot hang the program.
bool DriveReadable(int drive, int timeout_ms);
constexpr int kDriveProbeTimeoutMs = 2000;

struct DirectoryEntry {
  std::string name;
  bool directory = false;
  bool hidden = false;  // the name starts with "."
};
// The working directory's entries in the order the system gives them,
// without "." and ".."; false when it cannot be read.
bool ReadCurrentDirectory(std::vector<DirectoryEntry>* out);
bool IsDirectoryPath(const std::string& posix_path);
bool FileExists(const std::string& posix_path);

}  // namespace vez
