#include "hostlib/encodings.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/ini_document.h"
#include "hostlib/host_tables.h"

namespace vez {
namespace {

// Writes a name slot (the name cut to kMaxSlotName characters).
void putSlot(BYTE* slot, std::string_view name) {
  const std::size_t n = std::min(name.size(), kMaxSlotName);
  std::memset(slot, 0, kNameSlotSize);
  slot[0] = static_cast<BYTE>(n);
  std::memcpy(slot + 1, name.data(), n);
}

bool slotEquals(const BYTE* slot, std::string_view name) {
  return slot[0] == name.size() && std::memcmp(slot + 1, name.data(), name.size()) == 0;
}

std::size_t entriesIn(std::size_t blockSize, std::size_t entrySize) {
  return std::min(kBlockEntries, blockSize / entrySize);
}

bool sameTable(const char* given, const char* expected) {
  return given != nullptr && SameNameIgnoringCase(given, expected);
}

// Fills an encoding block with names by entry index.
bool fillEncoding(BYTE* block, std::size_t blockSize, std::size_t entries,
                  std::string_view (*nameOf)(std::size_t)) {
  if (block == nullptr || entriesIn(blockSize, kEncodingEntrySize) < entries) return false;
  std::memset(block, 0, std::min(blockSize, kEncodingBlockSize));
  for (std::size_t i = 0; i < entries; ++i) putSlot(block + i * kEncodingEntrySize, nameOf(i));
  return true;
}

WORD valueAt(const BYTE* entry) {
  WORD value;
  std::memcpy(&value, entry, sizeof value);
  return value;
}

}  // namespace

bool SETREENC(BYTE* block, std::size_t blockSize, const char* tableName, int, int) {
  const auto& names = GetHostTables().nameByUnicode;
  if (block == nullptr || !sameTable(tableName, "UGL2PS") ||
      entriesIn(blockSize, kReencodingEntrySize) < names.size()) {
    return false;
  }
  std::memset(block, 0, std::min(blockSize, kReencodingBlockSize));
  for (std::size_t i = 0; i < names.size(); ++i) {
    BYTE* entry = block + i * kReencodingEntrySize;
    std::memcpy(entry, &names[i].first, sizeof(WORD));
    putSlot(entry + 2, names[i].second);
  }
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
    const bool empty = entry[2] == 0;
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
  return fillEncoding(block, blockSize, 256, [](std::size_t code) -> std::string_view {
    return GetHostTables().standardEncoding[code];
  });
}

WORD FINDENCCODE(const BYTE* block, std::size_t blockSize, std::string_view name) {
  if (block == nullptr || name.empty() || name.size() > kMaxSlotName) return 0;
  const std::size_t codes = std::min<std::size_t>(256, entriesIn(blockSize, kEncodingEntrySize));
  for (std::size_t code = 1; code < codes; ++code) {
    if (slotEquals(block + code * kEncodingEntrySize, name)) return static_cast<WORD>(code);
  }
  return 0;
}

bool SETENCTO(BYTE* block, std::size_t blockSize, const char* tableName, int, int) {
  if (!sameTable(tableName, "APPLENAMES")) return false;
  return fillEncoding(block, blockSize, GetHostTables().appleNames.size(),
                      [](std::size_t i) -> std::string_view { return GetHostTables().appleNames[i]; });
}

}  // namespace vez
