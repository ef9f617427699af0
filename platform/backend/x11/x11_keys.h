// Keys of an X keyboard as the window system's key messages see them: a
// virtual-key code that names the key, and the 8-bit character (Windows
// text, code page 1251) that it types.
#pragma once

#include "platform/kernel/win_types.h"

namespace vez {

struct TranslatedKey {
  WPARAM virtual_key = 0;  // 0: a key the program has no code for
  BYTE character = 0;      // 0: the key types nothing
};

// keysym: what the key gives with the modifiers and layout in effect.
// base_keysym: the key's symbol in the first layout without modifiers; it
// names the keys that keysym does not (a Cyrillic letter gets the code of
// the Latin letter on the same key, as virtual-key codes name keys).
// With Control held, letters type their control characters (Ctrl+A is 1)
// and other keys type nothing but Return, Escape, Tab and Backspace.
TranslatedKey TranslateKey(unsigned long keysym, unsigned long base_keysym, bool control_down);

// The Unicode value of a keysym that types a character, or 0.
char32_t KeysymToUnicode(unsigned long keysym);

}  // namespace vez
