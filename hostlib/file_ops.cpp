/*
 * Works out where the settings file is, deletes files, and stores a font's folder in the settings
 * as a file pattern. The chosen settings path is shared state behind a mutex; WRITEPROFILEDIR asks
 * SettingsFilePath for it at each write, so a newly chosen path applies from the next write on.
 */
#include "hostlib/file_ops.h"

#include <unistd.h>

#include <mutex>

#include "platform/kernel/module.h"
#include "platform/kernel/profile.h"

namespace vez {
namespace {

constexpr const char* kSettingsFileName = "krv.ini";
constexpr const char* kDirectoryKey = "directory";
constexpr const char* kFontPattern = "*.ttf";
// The start-up reads at most this much of the value into the file dialog's
// 80-character name buffer.
constexpr std::size_t kDirectoryValueLimit = 79;

std::mutex settingsMutex;
std::string chosenSettingsFile;

std::string currentDirectory() {
  std::string dir(4096, '\0');
  if (getcwd(dir.data(), dir.size()) == nullptr) return {};
  // getcwd leaves a zero-terminated path in the 4096-byte buffer, so the padding after the
  // terminator is cut off here.
  dir.resize(dir.find('\0'));
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// The font's directory, with its final separator ("/" or the "\" of a
// drive path such as c:\fonts\a.ttf).
std::string fontDirectory(const std::string& path) {
  const std::size_t cut = path.find_last_of("/\\");
  const bool drivePath = path.size() >= 2 && path[1] == ':';
  std::string dir = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  // In /home/u, "a.ttf" gives "/home/u/", while c:\fonts\a.ttf keeps "c:\fonts\" because a drive
  // path counts as absolute.
  if (!drivePath && (dir.empty() || dir.front() != '/')) dir = currentDirectory() + dir;
  return dir;
}

}  // namespace

std::string SettingsFilePath() {
  {
    std::lock_guard lock(settingsMutex);
    if (!chosenSettingsFile.empty()) return chosenSettingsFile;
  }
  return FileBesideExecutable(kSettingsFileName);
}

void SetSettingsFilePath(const std::string& path) {
  std::lock_guard lock(settingsMutex);
  chosenSettingsFile = path;
}

bool ERF(const char* path) { return path != nullptr && *path != '\0' && unlink(path) == 0; }

bool WRITEPROFILEDIR(const char* section, const char* fontPath) {
  if (section == nullptr || fontPath == nullptr || *fontPath == '\0') return false;
  const std::string value = fontDirectory(fontPath) + kFontPattern;
  // The pattern takes 5 characters, so a directory of up to 74 fits.
  if (value.size() > kDirectoryValueLimit) return false;
  return WritePrivateProfileString(section, kDirectoryKey, value.c_str(), SettingsFilePath().c_str());
}

}  // namespace vez
