// Glyph-name tables and encodings of the host family's library.
//
// The caller provides a zero-filled block of the size below and the library
// fills it; the block is then searched by the library's lookups (or, for the
// Macintosh names, read directly). Blocks hold up to 741 entries:
//
//   name-by-Unicode block (SETREENC "UGL2PS"), kReencodingBlockSize bytes:
//     entry i at kReencodingEntrySize * i: the Unicode value (host-order
//     word) and a name slot; entries in ascending order of value, then
//     empty entries.
//   encoding blocks (SETENCTOSTANDARD, SETENCTO "APPLENAMES"),
//     kEncodingBlockSize bytes: entry i at kEncodingEntrySize * i, a name
//     slot. In the standard encoding entry i is the name of code i; in the
//     Macintosh table entries 0 to 257 are the standard Macintosh glyph
//     names of the TrueType post table, in their standard order.
//   A name slot is a length byte followed by up to 30 characters
//   (kMaxSlotName); a length of 0 is an empty entry.
//
// Every fill and lookup takes the block's size and never goes past it.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/kernel/win_types.h"

namespace vez {

constexpr std::size_t kBlockEntries = 741;
constexpr std::size_t kNameSlotSize = 31;
constexpr std::size_t kMaxSlotName = kNameSlotSize - 1;
constexpr std::size_t kReencodingEntrySize = 2 + kNameSlotSize;
constexpr std::size_t kEncodingEntrySize = kNameSlotSize;
constexpr std::size_t kReencodingBlockSize = kBlockEntries * kReencodingEntrySize;  // 24453
constexpr std::size_t kEncodingBlockSize = kBlockEntries * kEncodingEntrySize;      // 22971
static_assert(kReencodingBlockSize == 24453 && kEncodingBlockSize == 22971);

// Fills the block with the name-by-Unicode table `tableName` ("UGL2PS", the
// Unicode-to-glyph-name list). The two numbers are the library's loader
// arguments (273, 1) and change nothing. False, with the block left as it
// was, for an unknown table or a block too small for it.
bool SETREENC(BYTE* block, std::size_t blockSize, const char* tableName, int loaderArg1, int loaderArg2);

// The glyph name of a Unicode value: the address of its length-prefixed
// text inside the block, or null when the table has none.
const BYTE* FINDREENCNAME(const BYTE* block, std::size_t blockSize, WORD unicode);

// Fills the block with the host's standard encoding (code to glyph name).
bool SETENCTOSTANDARD(BYTE* block, std::size_t blockSize);

// The lowest code that the encoding gives the name (compared exactly),
// 0 when none.
WORD FINDENCCODE(const BYTE* block, std::size_t blockSize, std::string_view name);

// Fills the block with the encoding table `tableName`: "APPLENAMES", the
// standard Macintosh names. The two numbers change nothing (273, 0).
bool SETENCTO(BYTE* block, std::size_t blockSize, const char* tableName, int loaderArg1, int loaderArg2);

}  // namespace vez
