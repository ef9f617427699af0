// The key that types a character on a US keyboard: what a backend reports
// as the key code of WM_KEYDOWN when all it knows is the character.
#pragma once

#include "platform/user/window_messages.h"

namespace vez {

// Codes of the character keys outside letters and digits.
constexpr WPARAM VK_OEM_1 = 0xBA;       // ; :
constexpr WPARAM VK_OEM_PLUS = 0xBB;    // = +
constexpr WPARAM VK_OEM_COMMA = 0xBC;   // , <
constexpr WPARAM VK_OEM_MINUS = 0xBD;   // - _
constexpr WPARAM VK_OEM_PERIOD = 0xBE;  // . >
constexpr WPARAM VK_OEM_2 = 0xBF;       // / ?
constexpr WPARAM VK_OEM_3 = 0xC0;       // ` ~
constexpr WPARAM VK_OEM_4 = 0xDB;       // [ {
constexpr WPARAM VK_OEM_5 = 0xDC;       // backslash |
constexpr WPARAM VK_OEM_6 = 0xDD;       // ] }
constexpr WPARAM VK_OEM_7 = 0xDE;       // ' "
constexpr WPARAM VK_OEM_8 = 0xDF;       // any other key that types a character

// Letters, digits, shifted digits, space and US punctuation; 0 for any
// other character (the caller decides, e.g. VK_OEM_8 for one it can type).
WPARAM KeyOfCharacter(char32_t character);

}  // namespace vez
