/*
 * Feeds fixed inputs to the number, string, UTF-16 and flag helpers and compares the results with
 * written-out values. Where there are many cases, they sit in a small table that one loop walks
 * through. The texts for U2WIN come from utf16be, which turns a UTF-16 literal into the byte order
 * that function reads.
 */
#include "hostlib/text_ops.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vez {
namespace {

TEST(NumberTexts, DecimalAndHexadecimal) {
  const struct {
    std::int32_t value;
    const char* text;
  } decimals[] = {{0, "0"}, {7, "7"}, {-1, "-1"}, {32767, "32767"}, {-32768, "-32768"}, {40000, "40000"}};
  for (const auto& c : decimals) EXPECT_EQ(IINT(c.value), c.text);

  const struct {
    WORD value;
    const char* text;
  } words[] = {{0x0020, "0020"}, {0xF020, "F020"}, {0, "0000"}, {0xFFFF, "FFFF"}, {0x0ABC, "0ABC"}};
  for (const auto& c : words) EXPECT_EQ(WHEX(c.value), c.text);

  // LHEX does not pad: 70000 is 0x11170 and gives five digits, 0 gives one, while WHEX above fills
  // up to four.
  const struct {
    DWORD value;
    const char* text;
  } longs[] = {{70000, "11170"}, {0, "0"}, {0x10, "10"}, {0xFFFFFFFF, "FFFFFFFF"}, {0xFFF0, "FFF0"}};
  for (const auto& c : longs) EXPECT_EQ(LHEX(c.value), c.text);
}

TEST(PCharStr, CopiesAndCutsAt255) {
  EXPECT_EQ(PCHARSTR(nullptr), "");
  EXPECT_EQ(PCHARSTR(""), "");
  EXPECT_EQ(PCHARSTR("glyf"), "glyf");
  const std::string longText(300, 'x');
  EXPECT_EQ(PCHARSTR(longText.c_str()), std::string(255, 'x'));
}

// High byte first, without a byte order mark; a character beyond FFFF is already two surrogates in
// the literal, so it takes four bytes.
std::vector<BYTE> utf16be(std::u16string_view text) {
  std::vector<BYTE> out;
  for (char16_t c : text) {
    out.push_back(static_cast<BYTE>(c >> 8));
    out.push_back(static_cast<BYTE>(c));
  }
  return out;
}

TEST(U2Win, MapsToWindows1251AndDropsTheRest) {
  const struct {
    const char* name;
    std::u16string text;
    std::string expected;
  } cases[] = {
      {"Cyrillic", u"Привет Ёё", "\xCF\xF0\xE8\xE2\xE5\xF2 \xA8\xB8"},
      {"ASCII", u"Arial Bold", "Arial Bold"},
      {"punctuation of the code page", u"\u2014\u20AC\u2116", "\x97\x88\xB9"},
      {"outside the code page", u"A\u4E00B\u00E9C", "ABC"},
      {"surrogate pair", u"x\U0001F600y", "xy"},
      {"U+0000", std::u16string(u"a\0b", 3), "ab"},
      {"nothing usable", u"\u4E00\u4E01", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bytes = utf16be(c.text);
    EXPECT_EQ(U2WIN(bytes.data(), bytes.size()), c.expected);
  }
}

TEST(U2Win, OddLengthNullAndLongTexts) {
  auto bytes = utf16be(u"AB");
  // Three bytes are 'A' and half of 'B': the odd last byte is ignored.
  EXPECT_EQ(U2WIN(bytes.data(), 3), "A");
  EXPECT_EQ(U2WIN(bytes.data(), 0), "");
  EXPECT_EQ(U2WIN(nullptr, 4), "");
  bytes = utf16be(std::u16string(300, u'Ж'));
  EXPECT_EQ(U2WIN(bytes.data(), bytes.size()), std::string(255, '\xC6'));
}

TEST(Masks, SetAndCheck) {
  WORD flags = 0;
  SETMASK(&flags, 0x0004);
  SETMASK(&flags, 0x0008);
  // Setting a bit twice changes nothing: 4, 8 and 4 again give 0x000C, where adding would give
  // 0x0010.
  SETMASK(&flags, 0x0004);
  EXPECT_EQ(flags, 0x000C);
  SETMASK(nullptr, 1);
  EXPECT_TRUE(CHECKMASK(flags, 0x0008));
  // One shared bit is enough: 0x000C and 0x0009 have 0x0008 in common, though 0x0001 is not set.
  EXPECT_TRUE(CHECKMASK(flags, 0x0009));
  EXPECT_FALSE(CHECKMASK(flags, 0x0003));
  EXPECT_FALSE(CHECKMASK(flags, 0));
}

}  // namespace
}  // namespace vez
