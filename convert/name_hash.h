// The hash of a glyph or encoding name for the conversion's name tables.
#pragma once

#include <cstdint>
#include <string_view>

namespace vez {

// FNV-1a, a byte at a time: for names of a few letters it costs less than
// the library's hash, which is a call that reads eight bytes at a time.
inline std::uint64_t NameHash(std::string_view name) {
  std::uint64_t hash = 14695981039346656037u;
  for (const char c : name) hash = (hash ^ static_cast<std::uint8_t>(c)) * 1099511628211u;
  return hash;
}

}  // namespace vez
