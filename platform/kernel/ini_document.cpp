/*
 * Breaks profile text into lines, each classified by parse() as section header, key or other, and
 * answers lookups and edits on that list. A lookup runs in two steps: sectionRange() finds the
 * first section of a name and findKey() searches inside that range. Edits replace, insert or erase
 * whole lines, so an index or range found earlier no longer holds after one. Text() joins the
 * lines' stored text again, which is why untouched lines keep their spacing.
 */
#include "platform/kernel/ini_document.h"

#include <algorithm>

namespace vez {
namespace {

constexpr std::size_t npos = std::string::npos;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Folds only ASCII letters, whatever the locale; bytes above 127 must match exactly.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != npos; }

bool isCleanName(std::string_view s) { return !s.empty() && trim(s).size() == s.size() && !hasLineBreak(s); }

}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

IniDocument::IniDocument(std::string_view text) {
  if (text.find("\r\n") != npos) lineEnd_ = "\r\n";
  std::size_t start = 0;
  while (start < text.size()) {
    // "a\nb" gives "a" with start 0 and "b" with start 2, then start 4 ends the loop. A final line
    // break adds no empty line, since start then equals the size.
    std::size_t end = text.find('\n', start);
    if (end == npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Carriage returns before the line break (or the file's end) belong to
    // it: a last line "k=v\r\r" must read as a rewrite will read it back.
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines_.push_back(parse(std::string(line)));
    start = end + 1;
  }
}

IniDocument::Line IniDocument::parse(std::string text) {
  Line line;
  const std::string_view t = trim(text);
  if (!t.empty() && t.front() == '[') {
    const std::size_t close = t.find(']');
    line.kind = Line::Section;
    // For "[ Main ]" close is 7, so six characters are taken and trimmed to "Main". Without a "]"
    // the rest of the line is the name.
    line.name = trim(t.substr(1, close == npos ? npos : close - 1));
  } else if (!t.empty() && t.front() != ';') {
    // The first "=" splits the line: "a=b=c" has key "a" and value "b=c". A line with none stays
    // Other.
    const std::size_t eq = t.find('=');
    if (eq != npos) {
      line.kind = Line::Key;
      line.name = trim(t.substr(0, eq));
      line.value = trim(t.substr(eq + 1));
    }
  }
  // Must come last: t is a view into text, and name and value are copied out of it above.
  line.text = std::move(text);
  return line;
}

std::pair<std::size_t, std::size_t> IniDocument::sectionRange(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind != Line::Section || !SameNameIgnoringCase(lines_[i].name, section)) continue;
    std::size_t end = i + 1;
    while (end < lines_.size() && lines_[end].kind != Line::Section) ++end;
    return {i, end};
  }
  return {npos, npos};
}

std::size_t IniDocument::findKey(std::pair<std::size_t, std::size_t> range, std::string_view key) const {
  if (range.first == npos) return npos;
  for (std::size_t i = range.first + 1; i < range.second; ++i) {
    if (lines_[i].kind == Line::Key && SameNameIgnoringCase(lines_[i].name, key)) return i;
  }
  return npos;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
  const std::size_t i = findKey(sectionRange(section), key);
  if (i == npos) return std::nullopt;
  return lines_[i].value;
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  const auto range = sectionRange(section);
  if (range.first == npos) return keys;
  for (std::size_t i = range.first + 1; i < range.second; ++i) {
    if (lines_[i].kind == Line::Key) keys.push_back(lines_[i].name);
  }
  return keys;
}

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  // Every check precedes the first edit, so a refusal leaves the document untouched. A key
  // starting with ";" or "[" would be parsed as a comment or a header; isCleanName() has ruled out
  // an empty key before front() is called.
  if (!isCleanName(section) || section.find(']') != npos || !isCleanName(key) ||
      key.find('=') != npos || key.front() == ';' || key.front() == '[' || hasLineBreak(value)) {
    return false;
  }
  const std::string valueText(trim(value));
  auto range = sectionRange(section);
  if (range.first == npos) {
    if (!lines_.empty() && !trim(lines_.back().text).empty()) lines_.push_back(parse(""));
    lines_.push_back(parse("[" + std::string(section) + "]"));
    // The new section is just its header, so findKey() finds nothing and the key goes right after
    // it.
    range = {lines_.size() - 1, lines_.size()};
  }
  const std::size_t existing = findKey(range, key);
  if (existing != npos) {
    // The key keeps its spelling and its place.
    lines_[existing] = parse(lines_[existing].name + "=" + valueText);
    return true;
  }
  // After the section's last non-blank line, so that a blank line before
  // the next section stays where it is.
  std::size_t at = range.second;
  while (at > range.first + 1 && trim(lines_[at - 1].text).empty()) --at;
  // With the header at 0, a key at 1, a blank line at 2 and the next header at 3, at drops from 3
  // to 2. It never drops below the line after the header.
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), parse(std::string(key) + "=" + valueText));
  return true;
}

void IniDocument::RemoveKey(std::string_view section, std::string_view key) {
  const std::size_t i = findKey(sectionRange(section), key);
  if (i != npos) lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
}

void IniDocument::RemoveSection(std::string_view section) {
  const auto range = sectionRange(section);
  if (range.first == npos) return;
  // Comments and blank lines up to the next header go too. A later section of the same name then
  // becomes the first, the one lookups find.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range.first),
               lines_.begin() + static_cast<std::ptrdiff_t>(range.second));
}

std::string IniDocument::Text() const {
  std::string text;
  for (const Line& line : lines_) {
    text += line.text;
    // The last line gets an ending as well, even if the parsed text had none.
    text += lineEnd_;
  }
  return text;
}

}  // namespace vez
