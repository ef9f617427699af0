// Glyph names: the copy rule every name goes through.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vez {

constexpr char kFirstNameChar = 32;
constexpr char kLastNameChar = 126;

// A glyph name from its text: absent for an absent or empty text and for a
// text with any character outside 32 to 126 (an accented Macintosh name,
// for example); otherwise a copy.
std::optional<std::string> NameCopy(std::optional<std::string_view> text);

// The length-prefixed text at `at` of bytes (a length byte, then the
// characters); absent unless it lies wholly within bytes.
std::optional<std::string_view> LengthPrefixedText(std::string_view bytes, std::size_t at);

}  // namespace vez
