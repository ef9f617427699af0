// The command line the host starts the filter with:
//
//   HOSTWND [" " ["@"] PATH [" " OPTHANDLE]]
//
// HOSTWND and OPTHANDLE are numbers in the form ConvertNumber reads. The
// rest after the first blank goes to the import as it stands (the import
// itself splits off OPTHANDLE).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/kernel/win_types.h"

namespace vez {

// At most this many characters of the HOSTWND token are considered.
constexpr std::size_t kMaxNumberToken = 255;

// A number text: leading blanks, an optional sign, then decimal digits or
// "$" and hexadecimal digits (either case). The whole text must convert
// and the value must fit 32 bits; nothing otherwise.
std::optional<std::int64_t> ConvertNumber(std::string_view text);

// A converted number as a 16-bit handle; 0 when it is none (0, negative or
// above 0xFFFF).
HANDLE NumberToHandle(std::int64_t value);

struct CommandLine {
  bool empty = true;                // nothing at all: end at once
  std::optional<HWND> host_window;  // nothing when HOSTWND does not convert to a handle
  bool has_rest = false;            // a blank follows HOSTWND: import at once
  bool one_shot = false;            // the rest began with "@"
  std::string rest;                 // after the blank (and the "@"): PATH [" " OPTHANDLE]
};

CommandLine ParseCommandLine(std::string_view line);

// The program's arguments joined by single blanks, as one command line.
std::string JoinArguments(int argc, const char* const* argv);

}  // namespace vez
