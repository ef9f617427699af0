#include "platform/kernel/profile.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/kernel/ini_document.h"

namespace vez {
namespace {

// The file's text; nothing when it is missing, unreadable or too large.
std::optional<std::string> readFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char chunk[8192];
  ssize_t n;
  while ((n = read(fd, chunk, sizeof chunk)) > 0) {
    text.append(chunk, static_cast<std::size_t>(n));
    if (text.size() > kMaxProfileFile) break;
  }
  close(fd);
  if (n < 0 || text.size() > kMaxProfileFile) return std::nullopt;
  return text;
}

bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The file a path stands for: a symbolic link is followed, so that the
// rename replaces the file and not the link.
std::string targetOf(const std::string& path) {
  char resolved[PATH_MAX];
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && realpath(path.c_str(), resolved) != nullptr) {
    return resolved;
  }
  return path;
}

// Writes the text next to the file, then renames it over the file.
bool replaceFile(const std::string& path, const std::string& text) {
  const std::string target = targetOf(path);
  std::string temp = target + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  mode_t mode;
  if (stat(target.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  const bool written = fchmod(fd, mode) == 0 && writeAll(fd, text) && fsync(fd) == 0;
  if (close(fd) != 0 || !written || rename(temp.c_str(), target.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

// The text of the file to change ("" when there is none yet, and
// *existed false); nothing when the file exists but cannot be read whole
// (rewriting it would lose what could not be read).
std::optional<std::string> textToChange(const std::string& path, bool* existed) {
  *existed = false;
  if (auto text = readFile(path)) {
    *existed = true;
    return text;
  }
  if (access(path.c_str(), F_OK) != 0 && errno == ENOENT) return std::string();
  return std::nullopt;
}

int copyOut(std::string_view text, char* buffer, int bufferSize) {
  if (buffer == nullptr || bufferSize <= 0) return 0;
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(bufferSize - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

// Key names, each zero-terminated, then one more zero; names that do not
// fit whole are left out.
int copyKeyList(const std::vector<std::string>& keys, char* buffer, int bufferSize) {
  if (buffer == nullptr || bufferSize < 2) return 0;
  const auto room = static_cast<std::size_t>(bufferSize - 1);  // the final zero
  std::size_t used = 0;
  for (const std::string& key : keys) {
    if (used + key.size() + 1 > room) break;
    std::memcpy(buffer + used, key.c_str(), key.size() + 1);
    used += key.size() + 1;
  }
  buffer[used] = '\0';
  if (used == 0) buffer[1] = '\0';
  return static_cast<int>(used);
}

}  // namespace

std::optional<std::string> ReadProfileValue(std::string_view fileName, std::string_view section,
                                            std::string_view key) {
  const auto text = readFile(std::string(fileName));
  if (!text) return std::nullopt;
  return IniDocument(*text).Get(section, key);
}

ProfileSnapshot::ProfileSnapshot(std::string_view fileName)
    : document_(readFile(std::string(fileName)).value_or(std::string())) {}

std::string ProfileSnapshot::Get(std::string_view section, std::string_view key, std::string_view defaultValue,
                                 std::size_t maxChars) const {
  std::string value = document_.Get(section, key).value_or(std::string(defaultValue));
  if (value.size() > maxChars) value.resize(maxChars);
  return value;
}

int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                            int bufferSize, const char* fileName) {
  if (section == nullptr || fileName == nullptr) return copyOut(defaultValue ? defaultValue : "", buffer, bufferSize);
  if (key == nullptr) {
    const auto text = readFile(fileName);
    return copyKeyList(text ? IniDocument(*text).Keys(section) : std::vector<std::string>{}, buffer, bufferSize);
  }
  const auto value = ReadProfileValue(fileName, section, key);
  return copyOut(value ? *value : (defaultValue ? defaultValue : ""), buffer, bufferSize);
}

UINT GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* fileName) {
  if (section == nullptr || key == nullptr || fileName == nullptr) return static_cast<UINT>(defaultValue);
  const auto value = ReadProfileValue(fileName, section, key);
  if (!value) return static_cast<UINT>(defaultValue);
  unsigned number = 0;
  for (char c : *value) {
    if (c < '0' || c > '9') break;
    number = number * 10 + static_cast<unsigned>(c - '0');
    if (number > 0xFFFF) return 0xFFFF;
  }
  return static_cast<UINT>(number);
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName) {
  if (section == nullptr || fileName == nullptr) return false;
  bool existed = false;
  const std::optional<std::string> before = textToChange(fileName, &existed);
  if (!before) return false;
  IniDocument document(*before);
  if (key == nullptr) {
    document.RemoveSection(section);
  } else if (value == nullptr) {
    document.RemoveKey(section, key);
  } else if (!document.Set(section, key, value)) {
    return false;
  }
  std::string text = document.Text();
  // The file says so already: a rewrite would change nothing but cost a
  // flush to the disk (every import records its font's directory).
  if (existed && text == *before) return true;
  return replaceFile(fileName, text);
}

}  // namespace vez
