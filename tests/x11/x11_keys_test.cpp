// Keys of an X keyboard as key messages: the code that names the key and
// the character it types.
#include "platform/backend/x11/x11_keys.h"

#include <gtest/gtest.h>

#include "platform/user/window_messages.h"

#include <X11/keysym.h>

namespace vez {
namespace {

// Checks how X keysyms become the virtual key and the character of a key message. A row of kCases
// gives the keysym as typed, the keysym of the same key without modifiers, and the state of Ctrl;
// TranslateKey must return both expected values. The second test looks at KeysymToUnicode, the
// step from keysym to code point.
struct KeyCase {
  const char* what;
  unsigned long keysym;
  unsigned long base;
  bool control;
  WPARAM virtual_key;
  BYTE character;
};

constexpr WPARAM kPeriodKey = 0xBE;
// Expected for a key that types a character but has no code of its own, such as the section sign.
// The same number in the Cyrillic capital row is a character, not a key.
constexpr WPARAM kOtherCharacterKey = 0xDF;

// Zero means no key code or no character. The code mostly follows the base: percent on the 5 key
// gives VK_0 + 5 and '%'. The keypad 3 goes by its keysym, since its base is Page Down.
const KeyCase kCases[] = {
    {"Enter", XK_Return, XK_Return, false, VK_RETURN, '\r'},
    {"keypad Enter", XK_KP_Enter, XK_KP_Enter, false, VK_RETURN, '\r'},
    {"Escape", XK_Escape, XK_Escape, false, VK_ESCAPE, 0x1B},
    {"Tab", XK_Tab, XK_Tab, false, VK_TAB, '\t'},
    {"Shift+Tab gives the left tab keysym", XK_ISO_Left_Tab, XK_Tab, false, VK_TAB, '\t'},
    {"Backspace", XK_BackSpace, XK_BackSpace, false, VK_BACK, 0x08},
    {"space", XK_space, XK_space, false, VK_SPACE, ' '},
    {"left arrow", XK_Left, XK_Left, false, VK_LEFT, 0},
    {"keypad up without Num Lock", XK_KP_Up, XK_KP_Up, false, VK_UP, 0},
    {"down arrow", XK_Down, XK_Down, false, VK_DOWN, 0},
    {"Delete types nothing", XK_Delete, XK_Delete, false, VK_DELETE, 0},
    {"small letter", XK_a, XK_a, false, VK_A, 'a'},
    {"capital letter", XK_Q, XK_q, false, VK_A + ('Q' - 'A'), 'Q'},
    {"digit", XK_7, XK_7, false, VK_0 + 7, '7'},
    {"shifted digit keeps the digit's code", XK_percent, XK_5, false, VK_0 + 5, '%'},
    {"period", XK_period, XK_period, false, kPeriodKey, '.'},
    {"keypad digit with Num Lock", XK_KP_3, XK_KP_Next, false, VK_NUMPAD0 + 3, '3'},
    {"F1", XK_F1, XK_F1, false, VK_F1, 0},
    {"Shift", XK_Shift_L, XK_Shift_L, false, VK_SHIFT, 0},
    {"Cyrillic letter on the Latin key", XK_Cyrillic_ef, XK_a, false, VK_A, 0xF4},
    {"Cyrillic capital", XK_Cyrillic_YA, XK_z, false, VK_A + ('Z' - 'A'), 0xDF},
    {"Cyrillic io", XK_Cyrillic_io, XK_grave, false, 0xC0, 0xB8},
    {"other character key", XK_section, XK_section, false, kOtherCharacterKey, 0xA7},
    {"letter outside the code page types nothing", XK_eacute, XK_eacute, false, 0, 0},
    {"Ctrl+A types its control character", XK_a, XK_a, true, VK_A, 0x01},
    {"Ctrl+digit types nothing", XK_1, XK_1, true, VK_0 + 1, 0},
    {"Ctrl+Enter still types Enter", XK_Return, XK_Return, true, VK_RETURN, '\r'},
    {"unknown key", XK_Num_Lock, XK_Num_Lock, false, 0, 0},
};

TEST(X11Keys, KeysymsBecomeKeyCodesAndCharacters) {
  for (const KeyCase& c : kCases) {
    const TranslatedKey key = TranslateKey(c.keysym, c.base, c.control);
    EXPECT_EQ(key.virtual_key, c.virtual_key) << c.what;
    EXPECT_EQ(key.character, c.character) << c.what;
  }
}

TEST(X11Keys, UnicodeKeysymsTypeTheirCharacters) {
  // A Unicode keysym is 0x01000000 plus the code point, here 0x416; the named Cyrillic keysyms do
  // not contain theirs.
  EXPECT_EQ(KeysymToUnicode(0x01000416), U'Ж');
  EXPECT_EQ(KeysymToUnicode(XK_Cyrillic_shcha), U'щ');
  EXPECT_EQ(KeysymToUnicode(XK_Cyrillic_SHCHA), U'Щ');
  EXPECT_EQ(KeysymToUnicode(XK_Cyrillic_yu), U'ю');
  EXPECT_EQ(KeysymToUnicode(XK_F5), 0u);
  const TranslatedKey zhe = TranslateKey(0x01000416, XK_semicolon, false);
  EXPECT_EQ(zhe.character, 0xC6);  // Ж in code page 1251
}

}  // namespace
}  // namespace vez
