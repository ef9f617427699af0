// The operations of the glyph store target's script, one byte each; the
// seed generator writes scripts with the same numbers.
#pragma once

#include <cstdint>

namespace vez::fuzz {

enum GlyphStoreOperation : std::uint8_t {
  kAppend,          // key
  kFind,            // key
  kFindOrAppend,    // key
  kPutByte,         // byte
  kPutBytes,        // count, bytes
  kStoreGlyph,      // key
  kStoreCurrent,
  kResetBuffer,
  kEnsureCapacity,  // index (2 bytes), element size
  kNameCurrent,     // name number
  kFindName,        // name number
  kDone,
  kInit,            // capacity (2 bytes)
  kOperationCount
};

// A key byte below kWideKey is a key from 0 to 31 (so that keys repeat);
// with kWideKey set, the next two bytes give the key.
constexpr std::uint8_t kWideKey = 0x80;
constexpr std::uint8_t kNarrowKeyMask = 0x1F;

}  // namespace vez::fuzz
