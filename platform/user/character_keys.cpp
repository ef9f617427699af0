/*
 * Finds the key for a character by computing letters, digits and space from their ranges, then
 * searching a punctuation table, then the shifted digits. Both characters of a key give the same
 * code, so the shift state is not part of the result.
 */
#include "platform/user/character_keys.h"

#include <string_view>

namespace vez {
namespace {

struct CharacterKey {
  char32_t character;
  WPARAM virtual_key;
};

constexpr CharacterKey kPunctuationKeys[] = {
    {';', VK_OEM_1},      {':', VK_OEM_1},      {'=', VK_OEM_PLUS},  {'+', VK_OEM_PLUS},
    {',', VK_OEM_COMMA},  {'<', VK_OEM_COMMA},  {'-', VK_OEM_MINUS}, {'_', VK_OEM_MINUS},
    {'.', VK_OEM_PERIOD}, {'>', VK_OEM_PERIOD}, {'/', VK_OEM_2},     {'?', VK_OEM_2},
    {'`', VK_OEM_3},      {'~', VK_OEM_3},      {'[', VK_OEM_4},     {'{', VK_OEM_4},
    {'\\', VK_OEM_5},     {'|', VK_OEM_5},      {']', VK_OEM_6},     {'}', VK_OEM_6},
    {'\'', VK_OEM_7},     {'"', VK_OEM_7},
};

// Shifted digits of a US keyboard.
constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";

}  // namespace

WPARAM KeyOfCharacter(char32_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<WPARAM>(VK_A + (c - 'a'));
  if (c >= 'A' && c <= 'Z') return static_cast<WPARAM>(VK_A + (c - 'A'));
  if (c >= '0' && c <= '9') return static_cast<WPARAM>(VK_0 + (c - '0'));
  if (c == ' ') return VK_SPACE;
  for (const CharacterKey& k : kPunctuationKeys) {
    if (k.character == c) return k.virtual_key;
  }
  if (c < 0x80) {
    const auto digit = kShiftedDigits.find(static_cast<char>(c));
    // The index in the string is the digit: '@' stands at 2 and gives VK_0 + 2. The range test
    // above keeps the cast from turning U+0121 into '!'.
    if (digit != std::string_view::npos) return static_cast<WPARAM>(VK_0 + digit);
  }
  return 0;
}

}  // namespace vez
