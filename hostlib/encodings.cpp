/*
 * Fills caller-owned blocks of fixed-size entries with name tables, and searches such blocks by
 * value or by name. The SET functions copy images built at compile time, while the FIND functions
 * work on whatever block they are given and derive its entry count from its size. A name is stored
 * as a length byte followed by its characters, and length 0 marks an empty entry.
 */
#include "hostlib/encodings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/kernel/ini_document.h"
#include "hostlib/host_table_data.h"

namespace vez {
namespace {

// The filled blocks are made while the library compiles: a fill copies
// one image, whose entries past the table are empty.
template <std::size_t Size>
constexpr void writeSlot(std::array<BYTE, Size>& image, std::size_t at, std::string_view name) {
  const std::size_t n = std::min(name.size(), kMaxSlotName);  // cut to the slot
  image[at] = static_cast<BYTE>(n);
  for (std::size_t i = 0; i < n; ++i) image[at + 1 + i] = static_cast<BYTE>(name[i]);
}

constexpr auto kReencodingImage = [] {
  std::array<BYTE, kReencodingBlockSize> image{};
  const auto& names = host_data::kNameByUnicode;
  for (std::size_t i = 0; i < names.size() && i < kBlockEntries; ++i) {
    const std::size_t at = i * kReencodingEntrySize;
    const WORD value = names[i].value;  // in host order
    const bool little = std::endian::native == std::endian::little;
    // The two bytes are placed by hand in the host's own order, so that the memcpy in valueAt
    // gives the number back: 0x0041 is stored as 41 00 on a little-endian host.
    image[at] = static_cast<BYTE>(little ? value & 0xFF : value >> 8);
    image[at + 1] = static_cast<BYTE>(little ? value >> 8 : value & 0xFF);
    writeSlot(image, at + 2, names[i].name);
  }
  return image;
}();

template <std::size_t N>
constexpr std::array<BYTE, kEncodingBlockSize> encodingImage(const std::array<std::string_view, N>& names) {
  std::array<BYTE, kEncodingBlockSize> image{};
  for (std::size_t i = 0; i < N && i < kBlockEntries; ++i) writeSlot(image, i * kEncodingEntrySize, names[i]);
  return image;
}

constexpr auto kStandardEncodingImage = encodingImage(host_data::kStandardEncoding);
constexpr auto kAppleNamesImage = encodingImage(host_data::kAppleNames);

bool slotEquals(const BYTE* slot, std::string_view name) {
  // Lengths are compared first, so memcmp runs only on names of equal length; FINDENCCODE has
  // already capped that length at kMaxSlotName.
  return slot[0] == name.size() && std::memcmp(slot + 1, name.data(), name.size()) == 0;
}

std::size_t entriesIn(std::size_t blockSize, std::size_t entrySize) {
  // The division drops a partial entry at the end of the block, so no search reads beyond
  // blockSize.
  return std::min(kBlockEntries, blockSize / entrySize);
}

bool sameTable(const char* given, const char* expected) {
  return given != nullptr && SameNameIgnoringCase(given, expected);
}

// Fills an encoding block of names by entry index, when it holds them all.
bool fillEncoding(BYTE* block, std::size_t blockSize, std::size_t entries,
                  const std::array<BYTE, kEncodingBlockSize>& image) {
  // A block shorter than the image is accepted as long as every named entry fits, and the copy is
  // then cut to blockSize. A refused block is left unwritten.
  if (block == nullptr || entriesIn(blockSize, kEncodingEntrySize) < entries) return false;
  std::memcpy(block, image.data(), std::min(blockSize, kEncodingBlockSize));
  return true;
}

WORD valueAt(const BYTE* entry) {
  WORD value;
  std::memcpy(&value, entry, sizeof value);
  return value;
}

}  // namespace

bool SETREENC(BYTE* block, std::size_t blockSize, const char* tableName, int, int) {
  if (block == nullptr || !sameTable(tableName, "UGL2PS") ||
      entriesIn(blockSize, kReencodingEntrySize) < host_data::kNameByUnicode.size()) {
    return false;
  }
  std::memcpy(block, kReencodingImage.data(), std::min(blockSize, kReencodingBlockSize));
  return true;
}

const BYTE* FINDREENCNAME(const BYTE* block, std::size_t blockSize, WORD unicode) {
  if (block == nullptr) return nullptr;
  // Filled entries come first, in ascending order: a binary search over
  // them, empty entries counting as above every value.
  std::size_t low = 0;
  std::size_t high = entriesIn(blockSize, kReencodingEntrySize);
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    const BYTE* entry = block + mid * kReencodingEntrySize;
    // Unused entries of the image hold the value 0, which compared as a number would send the
    // search upward, away from the names.
    const bool empty = entry[2] == 0;
    // writeSlot never stores a length above kMaxSlotName, so a matching entry that has one gives
    // null instead of an overlong name.
    if (!empty && valueAt(entry) == unicode) return entry[2] <= kMaxSlotName ? entry + 2 : nullptr;
    if (empty || valueAt(entry) > unicode) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  return nullptr;
}

bool SETENCTOSTANDARD(BYTE* block, std::size_t blockSize) {
  return fillEncoding(block, blockSize, host_data::kStandardEncoding.size(), kStandardEncodingImage);
}

WORD FINDENCCODE(const BYTE* block, std::size_t blockSize, std::string_view name) {
  if (block == nullptr || name.empty() || name.size() > kMaxSlotName) return 0;
  const std::size_t codes = std::min<std::size_t>(256, entriesIn(blockSize, kEncodingEntrySize));
  // Code 0 is skipped because 0 is also the result for a name not found. When a name occurs more
  // than once, the lowest code from 1 up is returned.
  for (std::size_t code = 1; code < codes; ++code) {
    if (slotEquals(block + code * kEncodingEntrySize, name)) return static_cast<WORD>(code);
  }
  return 0;
}

bool SETENCTO(BYTE* block, std::size_t blockSize, const char* tableName, int, int) {
  if (!sameTable(tableName, "APPLENAMES")) return false;
  return fillEncoding(block, blockSize, host_data::kAppleNames.size(), kAppleNamesImage);
}

}  // namespace vez
