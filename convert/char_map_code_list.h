// A glyph's code list: the Unicode values its character map gives it, kept
// as the text the writer reads, four upper-case hexadecimal digits per
// entry, separated by one blank, in the order the values were added
// ("0041 00C5"). A glyph without entries has no text at all.
//
// A font may map thousands of values to one glyph, so entries are appended
// in place (the text grows by doubling) and read with a cursor that walks
// the text once, never by counting from the start for every entry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vez {

constexpr std::size_t kCodeEntryDigits = 4;

// Appends value to the list (creating it with this first entry).
void AppendCodeEntry(std::optional<std::string>& codes, std::uint16_t value);

// Walks the entries of a code list text in order. An entry is a run of
// hexadecimal digits (either case); runs are separated by exactly one other
// character, so two separators in a row make an empty entry, read as 0.
class CodeListCursor {
 public:
  explicit CodeListCursor(std::string_view text) : text_(text) {}
  // The next entry, 0 when the list is exhausted (callers take 0 as the end).
  std::uint16_t Next();
  bool AtEnd() const { return pos_ > text_.size(); }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;  // start of the next run; past the end when exhausted
};

// Entry k (from 1) of a glyph's list: absent when the glyph has no list
// (it is unmapped), 0 when the list has fewer than k entries.
std::optional<std::uint16_t> CodeListEntry(const std::optional<std::string>& codes, int k);

// True when the list holds the entry given as four digits ("0020").
bool CodeListHolds(const std::optional<std::string>& codes, std::uint16_t value);

}  // namespace vez
