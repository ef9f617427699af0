// The text of a profile (INI) file, edited line by line so that everything
// not changed (other sections, keys, comments, blank lines, line endings)
// stays exactly as it was.
//
//   [Section]        a section header; names compare without regard to case
//   key = value      blanks around key and value are not part of them
//   ; comment        and every other line: kept, never interpreted
//
// Lines before the first section belong to no section.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vez {

class IniDocument {
 public:
  explicit IniDocument(std::string_view text = {});

  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // The keys of the first section of that name, in file order.
  std::vector<std::string> Keys(std::string_view section) const;

  // Sets a key of the first section of that name, adding the section or
  // key when missing. False (and nothing changed) when a name or the value
  // could not be read back as written (line breaks, "=" in a key, "]" in a
  // section name, a name empty or with blanks at its ends).
  bool Set(std::string_view section, std::string_view key, std::string_view value);
  void RemoveKey(std::string_view section, std::string_view key);
  void RemoveSection(std::string_view section);

  std::string Text() const;

 private:
  struct Line {
    std::string text;  // without its line ending
    enum Kind { Other, Section, Key } kind = Other;
    std::string name;   // section or key name
    std::string value;  // key value
  };
  static Line parse(std::string text);
  // [begin, end) of the lines of the first section named `section`: the
  // header's index and the index after its last line; begin = npos if none.
  std::pair<std::size_t, std::size_t> sectionRange(std::string_view section) const;
  std::size_t findKey(std::pair<std::size_t, std::size_t> range, std::string_view key) const;

  std::vector<Line> lines_;
  std::string lineEnd_ = "\n";
};

// ASCII comparison without regard to case, as profile names compare.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace vez
