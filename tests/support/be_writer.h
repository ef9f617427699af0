// Big-endian byte writer for building TrueType fixtures in tests. Every
// TrueType number is big-endian; a fixture reads best as a run of calls
// with one field per line:
//
//   BeWriter w;
//   w.U16(0);      // version
//   w.U16(1);      // numTables
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vez::test {

using Bytes = std::vector<std::uint8_t>;

class BeWriter {
 public:
  BeWriter& U8(std::uint8_t v) {
    data_.push_back(v);
    return *this;
  }
  BeWriter& U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v >> 8));
    return U8(static_cast<std::uint8_t>(v));
  }
  BeWriter& S16(std::int16_t v) { return U16(static_cast<std::uint16_t>(v)); }
  BeWriter& U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(v >> 16));
    return U16(static_cast<std::uint16_t>(v));
  }
  BeWriter& S32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }
  // 16.16 fixed-point, given as its raw 32-bit value (0x00010000 = 1.0).
  BeWriter& Fixed(std::uint32_t raw) { return U32(raw); }
  // Four characters; shorter tags are padded with blanks as TrueType does.
  BeWriter& Tag(std::string_view tag) {
    for (std::size_t i = 0; i < 4; ++i) U8(i < tag.size() ? static_cast<std::uint8_t>(tag[i]) : ' ');
    return *this;
  }
  BeWriter& Zeros(std::size_t n) {
    data_.insert(data_.end(), n, 0);
    return *this;
  }
  BeWriter& Append(const Bytes& bytes) {
    data_.insert(data_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  BeWriter& Text(std::string_view text) {
    data_.insert(data_.end(), text.begin(), text.end());
    return *this;
  }
  // Pads with zero bytes up to a multiple of `alignment`.
  BeWriter& Align(std::size_t alignment) {
    while (data_.size() % alignment != 0) data_.push_back(0);
    return *this;
  }
  // Overwrites a big-endian word written earlier (for counts and offsets
  // known only later).
  void PatchU16(std::size_t at, std::uint16_t v) {
    data_.at(at) = static_cast<std::uint8_t>(v >> 8);
    data_.at(at + 1) = static_cast<std::uint8_t>(v);
  }
  void PatchU32(std::size_t at, std::uint32_t v) {
    PatchU16(at, static_cast<std::uint16_t>(v >> 16));
    PatchU16(at + 2, static_cast<std::uint16_t>(v));
  }

  std::size_t size() const { return data_.size(); }
  const Bytes& bytes() const { return data_; }
  Bytes Take() { return std::move(data_); }

 private:
  Bytes data_;
};

// UTF-16 big-endian bytes of a text, as the Microsoft name records hold.
inline Bytes Utf16Be(std::u16string_view text) {
  BeWriter w;
  for (char16_t c : text) w.U16(static_cast<std::uint16_t>(c));
  return w.Take();
}

}  // namespace vez::test
