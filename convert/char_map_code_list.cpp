#include "convert/char_map_code_list.h"

#include <array>

#include "hostlib/text_ops.h"

namespace vez {

namespace {

constexpr std::int8_t kNotHex = -1;

// The value of every byte as a hexadecimal digit, kNotHex for the others:
// code lists are read entry by entry for every glyph several times over.
constexpr std::array<std::int8_t, 256> kHexDigitValues = [] {
  std::array<std::int8_t, 256> values{};
  values.fill(kNotHex);
  for (int d = 0; d < 10; ++d) values['0' + d] = static_cast<std::int8_t>(d);
  for (int d = 0; d < 6; ++d) {
    values['A' + d] = static_cast<std::int8_t>(10 + d);
    values['a' + d] = static_cast<std::int8_t>(10 + d);
  }
  return values;
}();

int HexDigitValue(char c) { return kHexDigitValues[static_cast<unsigned char>(c)]; }

}  // namespace

void AppendCodeEntry(std::optional<std::string>& codes, std::uint16_t value) {
  if (!codes) {
    codes = WHEX(value);
    return;
  }
  // std::string grows geometrically, so a long list costs amortised O(1)
  // per entry instead of a copy of the whole text.
  codes->push_back(' ');
  codes->append(WHEX(value));
}

std::uint16_t CodeListCursor::Next() {
  if (pos_ >= text_.size()) {
    pos_ = text_.size() + 1;
    return 0;
  }
  std::uint32_t value = 0;
  std::size_t i = pos_;
  for (; i < text_.size(); ++i) {
    int digit = HexDigitValue(text_[i]);
    if (digit < 0) break;
    value = ((value << 4) | static_cast<std::uint32_t>(digit)) & 0xFFFF;
  }
  pos_ = i + 1;  // skip the one separator (or step past the end)
  return static_cast<std::uint16_t>(value);
}

std::optional<std::uint16_t> CodeListEntry(const std::optional<std::string>& codes, int k) {
  if (!codes) return std::nullopt;
  if (k < 1) return 0;
  CodeListCursor cursor(*codes);
  std::uint16_t value = 0;
  for (int i = 0; i < k; ++i) {
    if (cursor.AtEnd()) return 0;
    value = cursor.Next();
  }
  return value;
}

bool CodeListHolds(const std::optional<std::string>& codes, std::uint16_t value) {
  if (!codes) return false;
  CodeListCursor cursor(*codes);
  while (!cursor.AtEnd()) {
    if (cursor.Next() == value) return true;
  }
  return false;
}

}  // namespace vez
