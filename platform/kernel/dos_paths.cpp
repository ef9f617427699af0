/*
 * Translates between drive-letter paths and POSIX paths, and gives each drive a current directory
 * on top of the single working directory a process has. The current drive is not stored: it is
 * worked out from getcwd and the drive table at each call. Successful directory changes pass
 * through ChangeTo, which records the new directory under its drive; SetCurrentDrive reads that
 * record to return there, after a child process has tested the drive.
 */
#include "platform/kernel/dos_paths.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <climits>
#include <string_view>

#include "platform/kernel/drives.h"

namespace vez {
namespace {

constexpr int kProbePollMs = 10;

// Indexed by drive number; an empty string means no directory change has landed on that drive yet.
std::array<std::string, kDriveCount>& RememberedDirectories() {
  static std::array<std::string, kDriveCount> dirs;  // POSIX paths
  return dirs;
}

int DriveLetterOf(const std::string& path) {
  if (path.size() < 2 || path[1] != ':') return -1;
  const int c = std::tolower(static_cast<unsigned char>(path[0]));
  return c >= 'a' && c <= 'z' ? c - 'a' : -1;
}

std::string Slashes(std::string s) {
  for (char& c : s) {
    if (c == '\\') c = '/';
  }
  return s;
}

std::string WorkingDirectory() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

void Remember() {
  const std::string cwd = WorkingDirectory();
  const int drive = DriveOfPath(cwd);
  if (drive >= 0) RememberedDirectories()[static_cast<std::size_t>(drive)] = cwd;
}

// getcwd is asked afresh after chdir, so the record holds an absolute path even for a relative
// argument; a failed change leaves the record alone.
bool ChangeTo(const std::string& posix) {
  if (chdir(posix.c_str()) != 0) return false;
  Remember();
  return true;
}

void SleepMs(int ms) {
  timespec t{0, static_cast<long>(ms) * 1000000L};
  nanosleep(&t, nullptr);
}

}  // namespace

std::string ToDosPath(const std::string& posix) {
  const int drive = DriveOfPath(posix);
  if (drive < 0) return {};
  const std::string root = DriveRootPath(drive);
  // A root other than "/" is cut off with the slash after it. With D: at "/media/x",
  // "/media/x/fonts" loses 9 characters and gives "d:\fonts"; for "/media/x" itself min limits the
  // cut to 8, since substr throws beyond the end.
  std::string rest = root == "/" ? posix.substr(1) : posix.substr(std::min(posix.size(), root.size() + 1));
  while (!rest.empty() && rest.back() == '/') rest.pop_back();
  for (char& c : rest) {
    if (c == '/') c = '\\';
  }
  return std::string(1, static_cast<char>('a' + drive)) + ":\\" + rest;
}

std::optional<std::string> ToPosixPath(const std::string& dos) {
  const int drive = DriveLetterOf(dos);
  if (drive < 0) return std::nullopt;
  std::string root = DriveRootPath(drive);
  if (root.empty()) return std::nullopt;
  // Slashes at both ends go, so "c:" and "c:\" both end as the bare root, and "d:fonts" counts
  // from the root like "d:\fonts".
  std::string rest = Slashes(dos.substr(2));
  while (!rest.empty() && rest.front() == '/') rest.erase(rest.begin());
  while (!rest.empty() && rest.back() == '/') rest.pop_back();
  if (rest.empty()) return root;
  if (root.back() != '/') root += '/';
  return root + rest;
}

int GetCurrentDrive() {
  const std::string cwd = WorkingDirectory();
  return cwd.empty() ? -1 : DriveOfPath(cwd);
}

std::string GetCurrentDirectoryDos() { return ToDosPath(WorkingDirectory()); }

std::string CurrentDirectoryOfDrive(int drive) {
  if (drive < 0 || drive >= kDriveCount || DriveRootPath(drive).empty()) return {};
  if (drive == GetCurrentDrive()) return GetCurrentDirectoryDos();
  const std::string& kept = RememberedDirectories()[static_cast<std::size_t>(drive)];
  return ToDosPath(kept.empty() ? DriveRootPath(drive) : kept);
}

bool SetCurrentDrive(int drive) {
  if (drive < 0 || drive >= kDriveCount || DriveRootPath(drive).empty()) return false;
  if (drive == GetCurrentDrive()) return true;
  if (!DriveReadable(drive, kDriveProbeTimeoutMs)) return false;
  const std::string& kept = RememberedDirectories()[static_cast<std::size_t>(drive)];
  // The mounts may have been read again since the directory was recorded, so it must still belong
  // to this drive; otherwise, or when chdir fails, the root is used.
  if (!kept.empty() && DriveOfPath(kept) == drive && ChangeTo(kept)) return true;
  return ChangeTo(DriveRootPath(drive));
}

bool ChangeDirectory(const std::string& path) {
  if (path.empty()) return false;
  if (DriveLetterOf(path) >= 0) {
    const std::optional<std::string> posix = ToPosixPath(path);
    return posix && ChangeTo(*posix);
  }
  if (path.front() == '\\' || path.front() == '/') {
    const int drive = GetCurrentDrive();
    if (drive < 0) return false;
    const std::optional<std::string> posix =
        ToPosixPath(std::string(1, static_cast<char>('a' + drive)) + ":" + path);
    return posix && ChangeTo(*posix);
  }
  // A path such as ".." can lead out of a mount; ChangeTo then files the result under the drive it
  // landed on.
  return ChangeTo(Slashes(path));
}

bool DriveReadable(int drive, int timeout_ms) {
  const std::string root = DriveRootPath(drive);
  if (root.empty()) return false;
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    DIR* dir = opendir(root.c_str());
    const bool ok = dir != nullptr && (readdir(dir) != nullptr);
    // _exit skips the exit handlers and stdio buffers copied from the parent, which must not run
    // or be flushed twice.
    _exit(ok ? 0 : 1);
  }
  for (int waited = 0;; waited += kProbePollMs) {
    int status = 0;
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // waitpid gives 0 while the child still runs. With a timeout of 2000 the loop sleeps 200 times
    // and looks once more before giving up.
    if (done < 0 || waited >= timeout_ms) break;
    SleepMs(kProbePollMs);
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return false;
}

bool ReadCurrentDirectory(std::vector<DirectoryEntry>* out) {
  DIR* dir = opendir(".");
  if (dir == nullptr) return false;
  out->clear();
  while (const dirent* e = readdir(dir)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    DirectoryEntry entry;
    entry.name = std::string(name);
    entry.hidden = name.front() == '.';
    struct stat st;
    // stat follows links, so a link to a directory counts as a directory and a dangling one does
    // not.
    entry.directory = stat(entry.name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    out->push_back(std::move(entry));
  }
  closedir(dir);
  return true;
}

bool IsDirectoryPath(const std::string& posix) {
  struct stat st;
  return stat(posix.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const std::string& posix) {
  struct stat st;
  return stat(posix.c_str(), &st) == 0;
}

}  // namespace vez
