/*
 * Turns an X keysym into the virtual-key code and the code page 1251 character that a key message
 * carries. TranslateKey finds the two separately: VirtualKeyOf tries the keysym and then the base
 * keysym, while CharacterOf sees the keysym alone. Both ask the table of named keys first, then
 * number ranges, and last the Unicode value from KeysymToUnicode. No state is kept between calls,
 * so the caller passes in what the modifiers did.
 */
#include "platform/backend/x11/x11_keys.h"

#include <array>
#include <string_view>

#include "platform/kernel/code_page.h"
#include "platform/user/character_keys.h"
#include "platform/user/window_messages.h"

#include <X11/keysym.h>

namespace vez {
namespace {

constexpr BYTE kCharReturn = '\r';
constexpr BYTE kCharEscape = 0x1B;
constexpr BYTE kCharTab = '\t';
constexpr BYTE kCharBackspace = 0x08;
constexpr BYTE kControlMask = 0x1F;

// Unicode keysyms carry the value above this bit.
constexpr unsigned long kUnicodeKeysymBase = 0x01000000;
// The base plus 0x10FFFF, the highest Unicode code point.
constexpr unsigned long kUnicodeKeysymLast = 0x0110FFFF;

// The Cyrillic keysyms 0x6C0 to 0x6FF run in KOI8-R order: 32 small
// letters, then the same 32 capitals.
constexpr std::array<char16_t, 32> kCyrillicSmall = {
    u'ю', u'а', u'б', u'ц', u'д', u'е', u'ф', u'г', u'х', u'и', u'й', u'к', u'л', u'м', u'н', u'о',
    u'п', u'я', u'р', u'с', u'т', u'у', u'ж', u'в', u'ь', u'ы', u'з', u'ш', u'э', u'щ', u'ч', u'ъ'};
constexpr unsigned long kCyrillicFirst = 0x6C0;
constexpr unsigned long kCyrillicCapitals = 0x6E0;
constexpr unsigned long kCyrillicLast = 0x6FF;
// The letter io stands outside the run above, and its Unicode capital is 0x50 below the small
// letter rather than 0x20, so both forms are matched singly.
constexpr unsigned long kCyrillicSmallIo = 0x6A3;
constexpr unsigned long kCyrillicCapitalIo = 0x6B3;
constexpr char32_t kCapitalOffset = 0x20;

struct NamedKey {
  unsigned long keysym;
  WPARAM virtual_key;
  BYTE character;
};

// Keys that name themselves the same way in every layout.
constexpr NamedKey kNamedKeys[] = {
    {XK_Return, VK_RETURN, kCharReturn},     {XK_KP_Enter, VK_RETURN, kCharReturn},
    {XK_Escape, VK_ESCAPE, kCharEscape},     {XK_Tab, VK_TAB, kCharTab},
    {XK_ISO_Left_Tab, VK_TAB, kCharTab},     {XK_KP_Tab, VK_TAB, kCharTab},
    {XK_BackSpace, VK_BACK, kCharBackspace}, {XK_space, VK_SPACE, ' '},
    {XK_KP_Space, VK_SPACE, ' '},            {XK_Delete, VK_DELETE, 0},
    {XK_KP_Delete, VK_DELETE, 0},            {XK_Insert, VK_INSERT, 0},
    {XK_KP_Insert, VK_INSERT, 0},            {XK_Home, VK_HOME, 0},
    {XK_KP_Home, VK_HOME, 0},                {XK_End, VK_END, 0},
    {XK_KP_End, VK_END, 0},                  {XK_Prior, VK_PRIOR, 0},
    {XK_KP_Prior, VK_PRIOR, 0},              {XK_Next, VK_NEXT, 0},
    {XK_KP_Next, VK_NEXT, 0},                {XK_Left, VK_LEFT, 0},
    {XK_KP_Left, VK_LEFT, 0},                {XK_Right, VK_RIGHT, 0},
    {XK_KP_Right, VK_RIGHT, 0},              {XK_Up, VK_UP, 0},
    {XK_KP_Up, VK_UP, 0},                    {XK_Down, VK_DOWN, 0},
    {XK_KP_Down, VK_DOWN, 0},                {XK_Shift_L, VK_SHIFT, 0},
    {XK_Shift_R, VK_SHIFT, 0},               {XK_Control_L, VK_CONTROL, 0},
    {XK_Control_R, VK_CONTROL, 0},           {XK_Alt_L, VK_MENU, 0},
    {XK_Alt_R, VK_MENU, 0},                  {XK_Meta_L, VK_MENU, 0},
    {XK_Meta_R, VK_MENU, 0},                 {XK_Caps_Lock, VK_CAPITAL, 0},
    {XK_Pause, VK_PAUSE, 0},                 {XK_Help, VK_HELP, 0},
    {XK_Clear, VK_CLEAR, 0},                 {XK_KP_Begin, VK_CLEAR, 0},
    {XK_KP_Multiply, VK_MULTIPLY, '*'},      {XK_KP_Add, VK_ADD, '+'},
    {XK_KP_Subtract, VK_SUBTRACT, '-'},      {XK_KP_Decimal, VK_DECIMAL, '.'},
    {XK_KP_Divide, VK_DIVIDE, '/'},
};

// A hit is final for both callers, even when its character is 0: that is how Delete or Home comes
// to type nothing. The pointer leads into the constant table and stays valid.
const NamedKey* FindNamedKey(unsigned long keysym) {
  for (const NamedKey& k : kNamedKeys) {
    if (k.keysym == keysym) return &k;
  }
  return nullptr;
}

// The code of a key from its symbol; 0 when the symbol names no key we know.
WPARAM VirtualKeyOf(unsigned long keysym) {
  if (const NamedKey* named = FindNamedKey(keysym)) return named->virtual_key;
  // Small and capital letters share one code, since Shift changes what is typed and not which key
  // it is.
  if (keysym >= XK_a && keysym <= XK_z) return VK_A + (keysym - XK_a);
  if (keysym >= XK_A && keysym <= XK_Z) return VK_A + (keysym - XK_A);
  if (keysym >= XK_0 && keysym <= XK_9) return VK_0 + (keysym - XK_0);
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return VK_NUMPAD0 + (keysym - XK_KP_0);
  if (keysym >= XK_F1 && keysym <= XK_F12) return VK_F1 + (keysym - XK_F1);
  // A keysym without a Unicode value arrives here as 0.
  return KeyOfCharacter(KeysymToUnicode(keysym));
}

BYTE CharacterOf(unsigned long keysym) {
  if (const NamedKey* named = FindNamedKey(keysym)) return named->character;
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<BYTE>('0' + (keysym - XK_KP_0));
  const char32_t u = KeysymToUnicode(keysym);
  // Also catches the 0 of a keysym without a Unicode value. Return, Escape, Tab and Backspace
  // never get this far, as the table has answered for them.
  if (u < ' ' || u == 0x7F) return 0;
  const int byte = UnicodeToWin1251(u);
  // A negative result means code page 1251 has no such character, so the key types nothing.
  return byte < 0 ? 0 : static_cast<BYTE>(byte);
}

}  // namespace

char32_t KeysymToUnicode(unsigned long keysym) {
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) {
    return static_cast<char32_t>(keysym);  // Latin-1 keysyms are their own values
  }
  // The first 0x20 values are control characters and are left out. For example, 0x01000416 gives
  // U+0416.
  if (keysym >= kUnicodeKeysymBase + 0x20 && keysym <= kUnicodeKeysymLast) {
    return static_cast<char32_t>(keysym - kUnicodeKeysymBase);
  }
  if (keysym >= kCyrillicFirst && keysym <= kCyrillicLast) {
    // Capitals wrap onto the small letters' table: 0x6E1 is 33 past the start, index 1, which is
    // U+0430; taking away 0x20 gives the capital U+0410.
    const unsigned long index = (keysym - kCyrillicFirst) % kCyrillicSmall.size();
    const char32_t small = kCyrillicSmall[index];
    return keysym >= kCyrillicCapitals ? small - kCapitalOffset : small;
  }
  if (keysym == kCyrillicSmallIo) return U'ё';
  if (keysym == kCyrillicCapitalIo) return U'Ё';
  return 0;
}

TranslatedKey TranslateKey(unsigned long keysym, unsigned long base_keysym, bool control_down) {
  TranslatedKey out;
  out.virtual_key = VirtualKeyOf(keysym);
  // Only the code falls back on the base symbol; the character must still come from the layout in
  // effect.
  if (out.virtual_key == 0) out.virtual_key = VirtualKeyOf(base_keysym);
  out.character = CharacterOf(keysym);
  if (out.virtual_key == 0 && out.character != 0) out.virtual_key = VK_OEM_8;
  if (control_down && out.character != 0 && out.character != kCharReturn &&
      out.character != kCharEscape && out.character != kCharTab &&
      out.character != kCharBackspace) {
    // Judged by the key's code and not by its character, so Ctrl works in a Cyrillic layout too: a
    // key with code VK_A (0x41) gives 0x41 & 0x1F = 1 whatever letter it types.
    const bool letter = out.virtual_key >= VK_A && out.virtual_key < VK_A + 26;
    out.character = letter ? static_cast<BYTE>(out.virtual_key & kControlMask) : 0;
  }
  return out;
}

}  // namespace vez
