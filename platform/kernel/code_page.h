// The program's 8-bit character set, Windows-1251, and its conversions to
// Unicode and UTF-8. Texts between the program's parts are 8-bit texts in
// this code page; the terminal, the resource sources and the font renderer
// speak Unicode.
#pragma once

#include <string>
#include <string_view>

#include "platform/kernel/win_types.h"

namespace vez {

// Unicode value of one byte of the code page. Byte 0x98 has no character
// and gives U+FFFD.
char32_t Win1251ToUnicode(BYTE c);

// The byte of the code page for a Unicode value, or -1 when it has none.
int UnicodeToWin1251(char32_t u);

std::string Win1251ToUtf8(std::string_view text);

// Malformed UTF-8 sequences and characters outside the code page become
// `replacement`; a replacement of 0 drops them instead.
std::string Utf8ToWin1251(std::string_view utf8, char replacement = '?');

}  // namespace vez
