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

// FINDENCCODE over one encoding block, with the block's codes sorted by the
// length of their names once: a name is then compared only with the names
// of its own length. The block must not change after Build.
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
  const std::uint8_t* block_ = nullptr;
  std::array<std::uint16_t, kLongestName + 2> first_{};  // by name length: where its codes start
  std::array<std::uint8_t, kCodes> codes_{};             // codes by name length, ascending within one
};

}  // namespace vez
