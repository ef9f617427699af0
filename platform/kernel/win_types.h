// Basic types of the window system and kernel stand-in.
//
// Handles and message parameters keep the widths the program was designed
// for (16-bit handles and wParam), except lParam, which must be able to hold
// a pointer of this platform.
#pragma once

#include <cstdint>

namespace vez {

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint16_t;
using BOOL = int;

using HANDLE = std::uint16_t;
using HWND = HANDLE;     // small integers, unique across the desktop's processes
using HGLOBAL = HANDLE;  // global memory block
using HINSTANCE = HANDLE;

using WPARAM = std::uint16_t;
using LPARAM = std::intptr_t;  // far address or 32-bit value
using LRESULT = std::intptr_t;

constexpr HANDLE kNoHandle = 0;

}  // namespace vez
