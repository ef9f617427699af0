/*
 * Checks the conversions between Windows-1251 bytes, Unicode code points and UTF-8 text, in both
 * directions. Single characters go through the table functions and whole strings through the UTF-8
 * ones, including input that is malformed or has no place in the code page.
 */
#include "platform/kernel/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace vez {
namespace {

TEST(CodePage, EveryByteRoundTripsThroughUtf8) {
  for (int c = 1; c < 256; ++c) {
    if (c == 0x98) continue;  // no character
    const std::string byte(1, static_cast<char>(c));
    EXPECT_EQ(Utf8ToWin1251(Win1251ToUtf8(byte)), byte) << c;
    EXPECT_EQ(UnicodeToWin1251(Win1251ToUnicode(static_cast<BYTE>(c))), c);
  }
  // The one byte without a character goes one way only: it becomes U+FFFD, which has no byte to
  // return to.
  EXPECT_EQ(Win1251ToUnicode(0x98), 0xFFFDu);
  EXPECT_EQ(UnicodeToWin1251(0xFFFD), -1);
}

TEST(CodePage, KnownCharacters) {
  const struct {
    char32_t u;
    int byte;
  } cases[] = {{U'А', 0xC0}, {U'я', 0xFF}, {U'Ё', 0xA8}, {U'ё', 0xB8}, {U'№', 0xB9},
               {U'€', 0x88}, {U'—', 0x97}, {0x00A0, 0xA0}, {U'é', -1}, {U'ß', -1}, {0x4E00, -1}};
  for (const auto& c : cases) EXPECT_EQ(UnicodeToWin1251(c.u), c.byte) << std::hex << static_cast<unsigned>(c.u);
}

TEST(CodePage, StatusTextBetweenUtf8AndTheCodePage) {
  const std::string utf8 = "Выясняются имена символов...";
  const std::string win = Utf8ToWin1251(utf8);
  // 23 Cyrillic letters, two spaces and three dots make 28 bytes here, against 51 in UTF-8.
  EXPECT_EQ(win.size(), 28u);
  EXPECT_EQ(static_cast<unsigned char>(win[0]), 0xC2);
  EXPECT_EQ(Win1251ToUtf8(win), utf8);
}

TEST(CodePage, MalformedOrForeignUtf8IsReplacedOrDropped) {
  const struct {
    std::string utf8;
    std::string replaced;
    std::string dropped;
  } cases[] = {
      {"a\xFF" "b", "a?b", "ab"},
      {"a\xC0\x80" "b", "a?b", "ab"},       // overlong NUL
      {"a\xE2\x82", "a??", "a"},            // cut sequence
      {"\xF0\x9F\x98\x80!", "?!", "!"},     // outside the code page
      {"\xED\xA0\x80", "?", ""},            // encoded surrogate
      {"caf\xC3\xA9", "caf?", "caf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToWin1251(c.utf8), c.replaced);
    // A second argument of 0 drops what cannot be converted, where the default puts "?".
    EXPECT_EQ(Utf8ToWin1251(c.utf8, 0), c.dropped);
  }
}

}  // namespace
}  // namespace vez
