/*
 * Keeps the process-wide list of module names and finds the running executable's path. A module's
 * handle is its position in the list plus one; names are only appended, under the table's mutex,
 * so a handle stays valid once given out. The path functions build on one cached read of the path,
 * and the error mode is a separate atomic value.
 */
#include "platform/kernel/module.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/kernel/ini_document.h"

namespace vez {
namespace {

struct ModuleTable {
  std::mutex mutex;
  std::vector<std::string> names{kProgramModuleName};  // module i + 1
};

// Never destroyed, so destructors that run at exit can still look modules up.
ModuleTable& modules() {
  static auto* table = new ModuleTable();
  return *table;
}

std::string_view withoutExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

// The second comparison drops the extension on both sides, so "A.DLL" and "A.EXE" count as the
// same module.
bool sameModule(std::string_view a, std::string_view b) {
  return SameNameIgnoringCase(a, b) || SameNameIgnoringCase(withoutExtension(a), withoutExtension(b));
}

// The caller must hold table.mutex.
HINSTANCE find(const ModuleTable& table, std::string_view name) {
  for (std::size_t i = 0; i < table.names.size(); ++i) {
    if (sameModule(table.names[i], name)) return static_cast<HINSTANCE>(i + 1);
  }
  return kNoHandle;
}

std::atomic<UINT> errorMode{0};

}  // namespace

HINSTANCE RegisterModule(std::string_view name) {
  ModuleTable& table = modules();
  std::lock_guard lock(table.mutex);
  // Search and append share one lock, so two threads registering the same name get the same
  // handle.
  if (const HINSTANCE existing = find(table, name)) return existing;
  table.names.emplace_back(name);
  return static_cast<HINSTANCE>(table.names.size());
}

HINSTANCE GetModuleHandle(std::string_view name) {
  ModuleTable& table = modules();
  std::lock_guard lock(table.mutex);
  return find(table, name);
}

namespace {

std::string ReadExecutablePath() {
  std::string path(256, '\0');
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) return {};
    // readlink() cuts a long path without an error and adds no zero. A result that fills the
    // buffer may therefore be cut, and is read again at twice the size: 256, then 512.
    if (static_cast<std::size_t>(n) < path.size()) {
      path.resize(static_cast<std::size_t>(n));
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

std::string ModuleFileName() {
  // The program's file stays the same while it runs; every read of the
  // settings beside it asked the kernel again.
  static const std::string path = ReadExecutablePath();
  return path;
}

std::string FileBesideExecutable(std::string_view name) {
  const std::string exe = ModuleFileName();
  const std::size_t slash = exe.find_last_of('/');
  // The slash is kept: "/opt/x/prog" and "a.ini" give "/opt/x/a.ini". With no slash in the path,
  // the bare name is returned.
  return (slash == std::string::npos ? std::string() : exe.substr(0, slash + 1)) + std::string(name);
}

int GetModuleFileName(HINSTANCE module, char* buffer, int bufferSize) {
  if (buffer == nullptr || bufferSize <= 0) return 0;
  {
    ModuleTable& table = modules();
    std::lock_guard lock(table.mutex);
    // Handle 0 passes this test, as do 1 up to the number of names.
    if (module > table.names.size()) return 0;
  }
  const std::string path = ModuleFileName();
  // One byte is kept for the zero: a buffer of 5 takes at most 4 characters, and the length
  // returned is that of the cut text.
  const std::size_t n = std::min(path.size(), static_cast<std::size_t>(bufferSize - 1));
  std::memcpy(buffer, path.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

DWORD GetVersion() { return kSystemVersion; }

UINT SetErrorMode(UINT mode) { return errorMode.exchange(mode); }

}  // namespace vez
