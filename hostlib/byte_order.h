// Byte order of TrueType data: record conversion by field-code lists and the
// big-endian value readers of the host family's library.
//
// TrueType data is big-endian; records that the program reads field by field
// are converted in place to host order and back. A record is described by a
// list of 16-bit field codes (below). The readers take a pointer and read a
// fixed number of bytes from it: the caller checks that they are there.
#pragma once

#include <cstddef>

#include "platform/kernel/win_types.h"

namespace vez {

// Field codes of a record description.
enum FieldCode : WORD {
  fcUShort = 3,   // unsigned 16-bit, 2 bytes swapped
  fcShort = 4,    // signed 16-bit, 2 bytes swapped
  fcULong = 5,    // unsigned 32-bit, 4 bytes reversed
  fcFixed = 7,    // 16.16 fixed point, 4 bytes reversed as one number
  fcFWord = 8,    // signed font units, 2 bytes swapped
  fcUFWord = 9,   // unsigned font units, 2 bytes swapped
  fcBytes = 11,   // 11, n: a byte string of n bytes, unchanged
  fcArray = 12,   // 12, n, t: n fields of code t
  fcPanose = 13,  // PANOSE classification, 10 bytes, unchanged
  fcRecord = 14,  // 14, n: a record of the n codes that follow
  fcRepeat = 15,  // the next record (14) is repeated as many times as the
                  // value of the field just before this marker; fields
                  // between the marker and the 14 are ordinary fields
};

// Directions of SWAPSTRUC.
constexpr int kFileToHost = 1;
constexpr int kHostToFile = 0;

constexpr std::size_t kPanoseSize = 10;

// Bytes of one field of an elementary code (3, 4, 5, 7, 8, 9, 13), else 0.
constexpr std::size_t FieldSize(WORD code) {
  switch (code) {
    case fcUShort:
    case fcShort:
    case fcFWord:
    case fcUFWord:
      return 2;
    case fcULong:
    case fcFixed:
      return 4;
    case fcPanose:
      return kPanoseSize;
    default:
      return 0;
  }
}

// Converts the record at `record` in place, field by field, by the codes
// codes[0..lastIndex]. Repeat counts are read in host order: after
// converting the count field when the direction is kFileToHost, before
// converting it back when it is kHostToFile, so two calls with opposite
// directions restore the bytes. Nothing at or beyond record + length is read
// or written: a field that does not fit ends the conversion. Returns true
// when every code was applied; false when the record was too short or the
// code list malformed (what fit before that point is converted).
bool SWAPSTRUC(void* record, std::size_t length, const WORD* codes, int lastIndex, int direction);

// The big-endian word at p, in host order; memory unchanged.
WORD FVSWAPWORD(const void* p);

// The big-endian 32-bit value at p, in host order; memory unchanged.
DWORD FVSWAPLONG(const void* p);

// Converts the big-endian word at p to host order in place and returns it.
WORD FSWAPWORD(void* p);

// The big-endian F2Dot14 at p: the signed 16-bit value divided by 16384.
float FV2DOT14(const void* p);

}  // namespace vez
