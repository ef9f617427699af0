// Takes the leading bytes of a fuzz input apart: option bits and small
// numbers first, then the rest as data. Reads past the end give zeros, so
// every input, however short, means something.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vez::fuzz {

class ByteTaker {
 public:
  explicit ByteTaker(std::span<const std::uint8_t> data) : data_(data) {}

  std::uint8_t U8() {
    if (data_.empty()) return 0;
    const std::uint8_t b = data_.front();
    data_ = data_.subspan(1);
    return b;
  }
  // Big-endian, as TrueType numbers are.
  std::uint16_t U16() {
    const std::uint16_t high = U8();
    return static_cast<std::uint16_t>((high << 8) | U8());
  }
  std::uint32_t U32() {
    const std::uint32_t high = U16();
    return (high << 16) | U16();
  }
  // At most n bytes, fewer at the end.
  std::span<const std::uint8_t> Take(std::size_t n) {
    const std::span<const std::uint8_t> taken = data_.first(n < data_.size() ? n : data_.size());
    data_ = data_.subspan(taken.size());
    return taken;
  }
  std::span<const std::uint8_t> Rest() { return Take(data_.size()); }
  bool empty() const { return data_.empty(); }

 private:
  std::span<const std::uint8_t> data_;
};

}  // namespace vez::fuzz
