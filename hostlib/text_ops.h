// Number texts, text conversions and bit masks of the host family's library.
//
// The library's text results are length-prefixed texts of at most 255
// characters; here they are std::string values of at most kMaxLibraryText
// bytes. 8-bit texts are in the program's character set, Windows-1251.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/kernel/win_types.h"

namespace vez {

constexpr std::size_t kMaxLibraryText = 255;

// Decimal text without leading zeros ("-12", "0"). Takes 32 bits so that
// counters beyond 32767 read right; a 16-bit value gives the same text.
std::string IINT(std::int32_t value);

// Exactly four upper-case hexadecimal digits: 0x20 gives "0020".
std::string WHEX(WORD value);

// Upper-case hexadecimal digits without leading zeros: 70000 gives "11170".
std::string LHEX(DWORD value);

// The zero-terminated text, cut to 255 characters; null gives "".
std::string PCHARSTR(const char* text);

// Big-endian UTF-16 text of byteLength bytes to Windows-1251. Characters
// the code page lacks, surrogates and U+0000 are dropped; an odd last byte
// is ignored; the result is cut to 255 characters (empty when nothing is
// usable).
std::string U2WIN(const BYTE* text, std::size_t byteLength);

// ORs mask into *word (nothing when word is null).
void SETMASK(WORD* word, WORD mask);

// True when (word and mask) is not 0.
bool CHECKMASK(WORD word, WORD mask);

}  // namespace vez
