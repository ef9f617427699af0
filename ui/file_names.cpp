/*
 * Pure text rules without file access. MatchesPattern cuts the list at each ";" and passes the
 * pieces to MatchOne, which splits name and pattern at their last dot and has MatchPart compare
 * the halves separately. ShortenDirectory leaves measuring to its caller through fits, and
 * IsValidFileName checks characters only.
 */
#include "ui/file_names.h"

#include <cctype>

namespace vez {
namespace {

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Matches one part (no dots of its own are special): "*" takes the rest
// of the part up to its next dot, the match going on after the dot.
bool MatchPart(std::string_view name, std::string_view pattern) {
  std::size_t i = 0, j = 0;
  while (j < pattern.size()) {
    const char p = pattern[j];
    if (p == '*') {
      while (j < pattern.size() && pattern[j] != '.') ++j;
      if (j == pattern.size()) return true;  // the rest of the part
      while (i < name.size() && name[i] != '.') ++i;
      continue;
    }
    if (i >= name.size()) return false;
    if (p != '?' && Upper(p) != Upper(name[i])) return false;
    ++i;
    ++j;
  }
  // The pattern is used up, so the name must be too: "ab" does not match "abc".
  return i == name.size();
}

// Name and extension split at the last dot; a name without one has an
// empty extension.
std::pair<std::string_view, std::string_view> Split(std::string_view s) {
  const std::size_t dot = s.rfind('.');
  if (dot == std::string_view::npos) return {s, {}};
  return {s.substr(0, dot), s.substr(dot + 1)};
}

bool MatchOne(std::string_view name, std::string pattern) {
  if (pattern.empty()) return false;
  // "read*" becomes "read*.*", which also matches "readme", because a "*" accepts the empty
  // extension.
  if (pattern.find('.') == std::string::npos) pattern += ".*";
  const auto [name_part, name_ext] = Split(name);
  const auto [pattern_part, pattern_ext] = Split(pattern);
  return MatchPart(name_part, pattern_part) && MatchPart(name_ext, pattern_ext);
}

}  // namespace

std::string TrimBlanks(std::string_view text) {
  std::size_t first = 0, last = text.size();
  while (first < last && text[first] == ' ') ++first;
  while (last > first && text[last - 1] == ' ') --last;
  return std::string(text.substr(first, last - first));
}

std::string ToLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool MatchesPattern(std::string_view name, std::string_view patterns) {
  const std::string shown = TrimBlanks(name);
  std::size_t start = 0;
  // For "*.txt;*.doc" the pieces start at 0 and 6, and the next start, 12, ends the loop. An empty
  // piece, as after a final ";", matches nothing.
  while (start <= patterns.size()) {
    std::size_t end = patterns.find(';', start);
    if (end == std::string_view::npos) end = patterns.size();
    if (MatchOne(shown, TrimBlanks(patterns.substr(start, end - start)))) return true;
    start = end + 1;
  }
  return false;
}

std::string ShortenDirectory(const std::string& text, const std::function<bool(const std::string&)>& fits) {
  if (fits(text) || text.size() <= 3) return text;
  const std::string prefix = text.substr(0, 3);
  const std::string rest = text.substr(3);
  std::size_t from = rest.find('\\');
  while (from != std::string::npos) {
    const std::string candidate = prefix + "..." + rest.substr(from);
    if (fits(candidate)) return candidate;
    from = rest.find('\\', from + 1);
  }
  return prefix + "...";
}

bool IsValidFileName(std::string_view raw) {
  const std::string text = ToLower(TrimBlanks(raw));
  if (text.find("...") != std::string::npos) return false;
  bool colon_seen = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '"':
      case '+':
      case ',':
      case '<':
      case '=':
      case '>': return false;
      case ':':
        // The text is already in lower case, so capital drive letters pass. Testing i == 0 first
        // keeps text[i - 1] inside the string.
        if (i == 0 || colon_seen || text[i - 1] < 'a' || text[i - 1] > 'z') return false;
        colon_seen = true;
        break;
      default: break;
    }
  }
  // An empty text gets here too and counts as valid.
  return true;
}

}  // namespace vez
