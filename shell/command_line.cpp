/*
 * Splits the line the host passes into a window handle and the text for the import. JoinArguments
 * builds one line from argv, and ParseCommandLine cuts it at the first blank, reading the front
 * part through ConvertNumber and NumberToHandle. A bad number does not stop the parsing:
 * host_window just stays unset.
 */
#include "shell/command_line.h"

#include <cstdint>

namespace vez {
namespace {

constexpr std::int64_t kMaxMagnitude = 0xFFFFFFFFLL;

int DigitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') v = c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') v = c - 'A' + 10;
  return v;
}

}  // namespace

std::optional<std::int64_t> ConvertNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  // Catches empty text as well as a lone sign or "$", which have no digits.
  if (i == text.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    int d = DigitValue(text[i], base);
    if (d < 0) return std::nullopt;
    value = value * base + d;
    // Tested after each digit, so value is at most 0xFFFFFFFF before the next step and the 64-bit
    // product cannot overflow.
    if (value > kMaxMagnitude) return std::nullopt;
  }
  return negative ? -value : value;
}

HANDLE NumberToHandle(std::int64_t value) {
  return value > 0 && value <= 0xFFFF ? static_cast<HANDLE>(value) : kNoHandle;
}

// "$1F4 @a.ttf 7" gives host window 500, one_shot true and rest "a.ttf 7". With a leading blank
// the token is empty, so no window is set but has_rest is true.
CommandLine ParseCommandLine(std::string_view line) {
  CommandLine cl;
  if (line.empty()) return cl;
  cl.empty = false;
  std::size_t blank = line.find(' ');
  std::string_view token = line.substr(0, blank);
  if (token.size() > kMaxNumberToken) token = token.substr(0, kMaxNumberToken);
  if (std::optional<std::int64_t> n = ConvertNumber(token)) {
    if (HANDLE h = NumberToHandle(*n)) cl.host_window = h;
  }
  if (blank == std::string_view::npos) return cl;
  cl.has_rest = true;
  std::string_view rest = line.substr(blank + 1);
  if (!rest.empty() && rest.front() == '@') {
    cl.one_shot = true;
    rest.remove_prefix(1);
  }
  cl.rest = std::string(rest);
  return cl;
}

std::string JoinArguments(int argc, const char* const* argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    // An empty argument still gets its blank, so the positions of the others are kept.
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

}  // namespace vez
