// Pieces of the host's code space that need no font object.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vez {

// The code the host's standard encoding gives a Unicode value without
// looking at glyph names: the value itself up to 255, else the code of the
// 37 values above 255 that the encoding places in 1 to 255; else nothing.
std::optional<std::uint16_t> EightBitCodeOfValue(std::uint16_t u);

// FINDENCCODE over one encoding block, with the block's names hashed once:
// a name is then compared only with the few names in its place of the
// table. The block must not change after Build.
class TEncodingNameIndex {
 public:
  void Build(const std::uint8_t* block, std::size_t blockSize);
  bool Built() const { return block_ != nullptr; }
  void Clear() { block_ = nullptr; }
  // What FINDENCCODE (block, blockSize, name) gives.
  std::uint16_t CodeOf(std::string_view name) const;

 private:
  static constexpr std::size_t kCodes = 256;
  static constexpr std::size_t kLongestName = 30;
  // Twice the codes, so that a place is mostly found empty or holding the
  // name looked for.
  static constexpr std::size_t kPlaces = 2 * kCodes;
  static std::size_t PlaceOf(std::string_view name);
  // Whether code's name in the block is name.
  bool Names(std::uint8_t code, std::string_view name) const;

  const std::uint8_t* block_ = nullptr;
  // By the hash of a name, from its place on: the lowest code of that name
  // (0: none). Every code 1 .. 255 of a name of 1 .. kLongestName bytes is
  // in the table, or a lower code of the same name is.
  std::array<std::uint8_t, kPlaces> places_{};
};

}  // namespace vez
