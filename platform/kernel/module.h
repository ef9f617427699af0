// Modules, the executable's path, the system version and the error mode.
//
// A module is a named set of resources. The program itself is module
// "VEZ" (kProgramModule); libraries that are compiled into the program
// register their own module by name (the host family's library is
// "DERUVID.DLL"). All modules live in the one executable.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/kernel/win_types.h"

namespace vez {

constexpr HINSTANCE kProgramModule = 1;
constexpr const char* kProgramModuleName = "VEZ";

// The module of that name, made when it does not exist yet.
HINSTANCE RegisterModule(std::string_view name);

// The module of that name, or 0. Names compare without regard to case, and
// "DERUVID" finds "DERUVID.DLL" (the extension may be left out).
HINSTANCE GetModuleHandle(std::string_view name);

// The full path of the running executable, which holds every module.
std::string ModuleFileName();
// A file of that name in the executable's directory (the program's
// settings and help files live there).
std::string FileBesideExecutable(std::string_view name);

// Copies the executable's path for a known module (0 = the program) into
// buffer (cut to bufferSize - 1, zero-terminated); gives its length, or 0
// for an unknown module or when the path cannot be found.
int GetModuleFileName(HINSTANCE module, char* buffer, int bufferSize);

// System version: the low byte the major version (3), the next byte the
// minor version (10); the high word the disk system's version (6.22).
constexpr DWORD kSystemVersion = 0x06160A03;
DWORD GetVersion();

// Error modes.
constexpr UINT semFailCriticalErrors = 0x0001;  // no system message on a failed drive
constexpr UINT semNoOpenFileErrorBox = 0x8000;

// Sets the error mode; gives the one before. Files on this system never
// raise system messages, so the mode is only kept for the caller.
UINT SetErrorMode(UINT mode);

}  // namespace vez
