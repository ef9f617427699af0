#include "hostlib/host_tables.h"

#include <algorithm>
#include <charconv>

namespace vez {
namespace embedded {
extern const std::string_view kUgl2psText;
extern const std::string_view kAppleNamesText;
extern const std::string_view kStandardEncodingText;
extern const std::string_view kUnicodeBlocksText;
}  // namespace embedded

namespace {

// Calls f for every line that is not empty and not a "#" comment.
template <typename F>
void forEachLine(std::string_view text, F&& f) {
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && line.front() != '#') f(line);
  }
}

// "number;name" with the number in the given base.
bool splitEntry(std::string_view line, int base, unsigned& number, std::string_view& name) {
  const std::size_t semi = line.find(';');
  if (semi == std::string_view::npos || semi == 0) return false;
  const auto [end, error] = std::from_chars(line.data(), line.data() + semi, number, base);
  if (error != std::errc() || end != line.data() + semi) return false;
  name = line.substr(semi + 1);
  return !name.empty();
}

HostTables load() {
  HostTables t;
  forEachLine(embedded::kUgl2psText, [&](std::string_view line) {
    unsigned u;
    std::string_view name;
    if (splitEntry(line, 16, u, name) && u <= 0xFFFF) t.nameByUnicode.emplace_back(static_cast<WORD>(u), name);
  });
  // The file lists the values in ascending order already; sorting it costs
  // more than the rest of a small font's conversion outside its outlines.
  const auto byValue = [](const auto& a, const auto& b) { return a.first < b.first; };
  if (!std::is_sorted(t.nameByUnicode.begin(), t.nameByUnicode.end(), byValue))
    std::stable_sort(t.nameByUnicode.begin(), t.nameByUnicode.end(), byValue);
  forEachLine(embedded::kAppleNamesText, [&](std::string_view line) { t.appleNames.emplace_back(line); });
  forEachLine(embedded::kStandardEncodingText, [&](std::string_view line) {
    unsigned code;
    std::string_view name;
    if (splitEntry(line, 10, code, name) && code >= 1 && code <= 255) t.standardEncoding[code] = name;
  });
  forEachLine(embedded::kUnicodeBlocksText, [&](std::string_view line) { t.unicodeBlocks.emplace_back(line); });
  return t;
}

}  // namespace

const HostTables& GetHostTables() {
  static const HostTables tables = load();
  return tables;
}

std::string_view Ugl2psSource() { return embedded::kUgl2psText; }
std::string_view AppleNamesSource() { return embedded::kAppleNamesText; }
std::string_view StandardEncodingSource() { return embedded::kStandardEncodingText; }
std::string_view UnicodeBlocksSource() { return embedded::kUnicodeBlocksText; }

}  // namespace vez
