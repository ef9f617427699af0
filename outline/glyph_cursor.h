// A read position in one glyph's bytes (big-endian). Every read is checked
// against what is left, by subtraction, before it is made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vez {

class GlyphCursor {
 public:
  GlyphCursor(std::span<const std::uint8_t> data, std::size_t pos) : data_(data), pos_(pos) {}

  bool Has(std::size_t n) const { return pos_ <= data_.size() && n <= data_.size() - pos_; }
  bool Byte(std::uint8_t& v) {
    if (!Has(1)) return false;
    v = data_[pos_++];
    return true;
  }
  bool Word(std::uint16_t& v) {
    if (!Has(2)) return false;
    v = static_cast<std::uint16_t>((data_[pos_] << 8) | data_[pos_ + 1]);
    pos_ += 2;
    return true;
  }
  bool Short(std::int16_t& v) {
    std::uint16_t w;
    if (!Word(w)) return false;
    v = static_cast<std::int16_t>(w);
    return true;
  }
  // TrueType F2Dot14: the signed 16-bit value / 16384.
  bool F2Dot14(float& v) {
    std::int16_t raw;
    if (!Short(raw)) return false;
    v = static_cast<float>(raw / 16384.0);
    return true;
  }
  // Moves on without reading; a position past the end fails the next read.
  void Skip(std::size_t n) { pos_ += n; }
  std::size_t pos() const { return pos_; }
  std::span<const std::uint8_t> Data() const { return data_; }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t pos_;
};

}  // namespace vez
