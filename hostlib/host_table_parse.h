// Reading of the host library's table texts, done while the library
// compiles (see host_table_data.h). The texts are lists of lines; empty
// lines and "#" comments are skipped and a line may end in "\r".
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <string_view>

#include "hostlib/host_tables.h"

namespace vez::table_text {

using UnicodeName = UnicodeGlyphName;

// Tables of views start out as default-constructed views, each set: with
// a table value-initialised ("{}") the compiler takes a later read of the
// finished table for a change to a constant.
template <typename Table, typename Entry>
constexpr void Clear(Table& table, const Entry& empty) {
  for (auto& entry : table) entry = empty;
}

// The first place of c in text, or npos. (string_view::find compares the
// pointer it finds, which the compiler does not take as constant when the
// undefined-behaviour checks are on.)
constexpr std::size_t IndexOf(std::string_view text, char c) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == c) return i;
  }
  return std::string_view::npos;
}

// Calls f for every line that is not empty and not a "#" comment.
template <typename F>
constexpr void ForEachLine(std::string_view text, F&& f) {
  while (!text.empty()) {
    const std::size_t end = IndexOf(text, '\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && line.front() != '#') f(line);
  }
}

// The whole of digits as a number in the base (up to 16, either case of
// letter), or false for no digits, another character or an overflow.
constexpr bool ParseNumber(std::string_view digits, unsigned base, unsigned& number) {
  if (digits.empty()) return false;
  unsigned value = 0;
  for (const char c : digits) {
    unsigned digit = base;
    if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'z') digit = static_cast<unsigned>(c - 'a') + 10;
    if (c >= 'A' && c <= 'Z') digit = static_cast<unsigned>(c - 'A') + 10;
    if (digit >= base || value > (UINT_MAX - digit) / base) return false;
    value = value * base + digit;
  }
  number = value;
  return true;
}

// "number;name" with the number in the given base and a name not empty.
constexpr bool SplitEntry(std::string_view line, unsigned base, unsigned& number, std::string_view& name) {
  const std::size_t semi = IndexOf(line, ';');
  if (semi == std::string_view::npos || semi == 0 || !ParseNumber(line.substr(0, semi), base, number)) return false;
  name = line.substr(semi + 1);
  return !name.empty();
}

// ugl2ps.txt: "XXXX;name", values up to FFFF; other lines are skipped.
constexpr bool NameListEntry(std::string_view line, UnicodeName& entry) {
  unsigned value = 0;
  std::string_view name;
  if (!SplitEntry(line, 16, value, name) || value > 0xFFFF) return false;
  entry = UnicodeName{static_cast<WORD>(value), name};
  return true;
}

constexpr std::size_t CountNameList(std::string_view text) {
  std::size_t n = 0;
  ForEachLine(text, [&](std::string_view line) {
    UnicodeName entry{};
    if (NameListEntry(line, entry)) ++n;
  });
  return n;
}

// The list's entries in ascending order of value (a stable sort: the file
// is in order already, so it costs one pass).
template <std::size_t N>
constexpr std::array<UnicodeName, N> ParseNameList(std::string_view text) {
  std::array<UnicodeName, N> list;
  Clear(list, UnicodeName{0, {}});
  std::size_t n = 0;
  ForEachLine(text, [&](std::string_view line) {
    UnicodeName entry{};
    if (NameListEntry(line, entry) && n < N) list[n++] = entry;
  });
  for (std::size_t i = 1; i < N; ++i) {
    for (std::size_t j = i; j > 0 && list[j - 1].value > list[j].value; --j) {
      const UnicodeName above = list[j - 1];
      list[j - 1] = list[j];
      list[j] = above;
    }
  }
  return list;
}

constexpr std::size_t CountLines(std::string_view text) {
  std::size_t n = 0;
  ForEachLine(text, [&](std::string_view) { ++n; });
  return n;
}

// Every line as it stands.
template <std::size_t N>
constexpr std::array<std::string_view, N> ParseLines(std::string_view text) {
  std::array<std::string_view, N> lines;
  Clear(lines, std::string_view{});
  std::size_t n = 0;
  ForEachLine(text, [&](std::string_view line) {
    if (n < N) lines[n++] = line;
  });
  return lines;
}

// standard-encoding.txt: "code;name" for codes 1 to 255, a later line for
// a code replacing an earlier one; "" for a code without a name.
constexpr std::array<std::string_view, 256> ParseEncoding(std::string_view text) {
  std::array<std::string_view, 256> names;
  Clear(names, std::string_view{});
  ForEachLine(text, [&](std::string_view line) {
    unsigned code = 0;
    std::string_view name;
    if (SplitEntry(line, 10, code, name) && code >= 1 && code <= 255) names[code] = name;
  });
  return names;
}

}  // namespace vez::table_text
