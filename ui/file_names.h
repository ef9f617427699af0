// The file dialog's rules for names: pattern matching, the shortened
// directory line and the check of a typed name.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vez {

// patterns: one or more patterns joined by ";". A pattern without a dot
// stands for pattern.*; "*" takes the rest of the part it is in (the name
// before the last dot, or the extension after it), "?" any one character;
// the rest compares without regard to case, blanks at the ends ignored.
bool MatchesPattern(std::string_view name, std::string_view patterns);

// The text when fits accepts it; otherwise its drive prefix (the first
// three characters, "c:\"), "..." and the path from a later "\" on,
// dropping one more leading directory each time until it fits; at last
// the prefix and "..." alone.
std::string ShortenDirectory(const std::string& text, const std::function<bool(const std::string&)>& fits);

// A name the user typed, blanks at the ends removed. Refused: a double
// quote, "+", ",", "<", "=", ">", three dots in a row, a colon first, a
// second colon, or a colon not after a letter a to z. Blanks inside are
// allowed: names on this file system have them.
bool IsValidFileName(std::string_view text);

std::string TrimBlanks(std::string_view text);
std::string ToLower(std::string_view text);

}  // namespace vez
