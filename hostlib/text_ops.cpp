/*
 * Turns numbers into text, converts foreign texts to bounded strings, and sets or tests bits; the
 * functions keep no state.
 */
#include "hostlib/text_ops.h"

#include <cstring>

#include "platform/kernel/code_page.h"

namespace vez {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

std::string IINT(std::int32_t value) { return std::to_string(value); }

std::string WHEX(WORD value) {
  std::string text(4, '0');
  // Filled from the right, lowest four bits first; places not reached by the value's digits come
  // out as "0".
  for (int i = 3; i >= 0; --i) {
    text[i] = kHexDigits[value & 0xF];
    value >>= 4;
  }
  return text;
}

std::string LHEX(DWORD value) {
  std::string text;
  // The body runs once before the test, so 0 gives "0" and not an empty text.
  do {
    text.insert(text.begin(), kHexDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return text;
}

std::string PCHARSTR(const char* text) {
  if (text == nullptr) return {};
  // strnlen looks at no more than 255 bytes, so a longer text is not scanned to its end.
  return std::string(text, strnlen(text, kMaxLibraryText));
}

std::string U2WIN(const BYTE* text, std::size_t byteLength) {
  std::string out;
  if (text == nullptr) return out;
  for (std::size_t i = 0; i + 1 < byteLength && out.size() < kMaxLibraryText; i += 2) {
    // High byte first: 04 10 gives U+0410.
    const char32_t u = (char32_t{text[i]} << 8) | text[i + 1];
    if (u == 0 || (u >= 0xD800 && u <= 0xDFFF)) continue;
    const int c = UnicodeToWin1251(u);
    if (c >= 0) out += static_cast<char>(c);
  }
  return out;
}

void SETMASK(WORD* word, WORD mask) {
  if (word != nullptr) *word = static_cast<WORD>(*word | mask);
}

bool CHECKMASK(WORD word, WORD mask) { return (word & mask) != 0; }

}  // namespace vez
