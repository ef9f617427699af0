// Naming-table lookups: platform rules, length limits and bounds.
#include <optional>

#include "tests/support/sample_font.h"
#include "tests/truetype/reader_fixture.h"

namespace vez::test {
namespace {

// Builds naming tables record by record, puts each into a font behind the three required tables,
// and checks which text NameString finds for a name ID. The parameterised cases go through one
// path: NameTable makes the bytes, OpenFont opens the font, LoadTable brings the table in, and
// only then is NameString asked. They also compare the loaded bytes with the built ones after the
// lookup, since a lookup must leave the table in file order. Two further tests cover a lookup
// before the table is loaded and tables cut off at various sizes.
NameRecordSpec Record(std::uint16_t platform, std::uint16_t encoding, std::uint16_t language,
                      std::uint16_t nameID, Bytes text) {
  return {platform, encoding, language, nameID, std::move(text)};
}

Bytes Ascii(std::string_view text) { return Bytes(text.begin(), text.end()); }

NameRecordSpec WithLength(NameRecordSpec r, std::uint16_t length) {
  // The text keeps its real size, so the record can claim more than is stored: 200 bytes for the
  // four of "Lost".
  r.length = length;
  return r;
}

NameRecordSpec WithOffset(NameRecordSpec r, std::uint16_t offset) {
  r.offset = offset;
  return r;
}

struct NameCase {
  const char* name;
  std::vector<NameRecordSpec> records;
  NameTableOptions options;
  std::uint16_t nameID;
  // An absent value means no usable record was found. It is not the same as an empty string, which
  // a lookup passes over.
  std::optional<std::string> expected;
};

class NameStringTest : public ReaderTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameStringTest, FindsTheTextOfTheCase) {
  const NameCase& c = GetParam();
  const Bytes table = NameTable(c.records, c.options);
  OpenedFont font = OpenFont(RequiredTables().Add("name", table).Build());
  const int index = font->LoadTable("name");
  // Indexes start at 1 and the required tables take 1 to 3. The test stops here on a mismatch
  // because the index is used again below.
  ASSERT_EQ(index, 4);
  EXPECT_EQ(font->NameString(c.nameID), c.expected);
  // The table is in file order again, whatever the lookup found.
  EXPECT_TRUE(std::equal(table.begin(), table.end(), font->TableData(index).begin()));
  EXPECT_EQ(font->ErrorCode, 0);
}

// The two lengths on either side of the limit: 256 characters are skipped, 255 are accepted. Both
// strings must stay above kNameCases, which copies them while the globals are initialised in order
// of definition.
const std::string k256(256, 'x');
const std::string k255(255, 'y');

// The first record in table order that fits the ID, platform, encoding and language wins, unless
// its text is too long, out of bounds or empty; then the search goes on.
const NameCase kNameCases[] = {
    {"MicrosoftUnicodeOnly", {WinName(1, u"Family")}, {}, 1, "Family"},
    {"MacintoshBeforeMicrosoft", {MacName(4, "Mac Full"), WinName(4, u"Win Full")}, {}, 4, "Mac Full"},
    {"TableOrderNotPlatformDecides", {WinName(4, u"Win Full"), MacName(4, "Mac Full")}, {}, 4, "Win Full"},
    {"MacintoshOtherLanguageIgnored", {MacName(2, "Standard", 1), WinName(2, u"Regular")}, {}, 2, "Regular"},
    {"MacintoshOtherLanguageOnly", {MacName(2, "Standard", 1)}, {}, 2, std::nullopt},
    {"MacintoshOtherEncodingIgnored", {Record(1, 1, 0, 1, Ascii("Japanese"))}, {}, 1, std::nullopt},
    {"ISOAnyLanguage", {Record(2, 0, 7, 5, Ascii("Version 2"))}, {}, 5, "Version 2"},
    {"ISOOtherEncodingIgnored", {Record(2, 1, 0, 5, Ascii("Version 2"))}, {}, 5, std::nullopt},
    {"MicrosoftSymbol", {WinName(1, u"Symbolic", 0x0409, 0)}, {}, 1, "Symbolic"},
    {"MicrosoftAnyLanguage", {WinName(6, u"PSName", 0x0419)}, {}, 6, "PSName"},
    {"MicrosoftOtherEncodingIgnored", {WinName(1, u"Wide", 0x0409, 10)}, {}, 1, std::nullopt},
    {"UnicodePlatformNeverUsed", {Record(0, 3, 0, 1, Utf16Be(u"Uni"))}, {}, 1, std::nullopt},
    {"CyrillicToWindows1251", {WinName(1, u"Шрифт")}, {}, 1, "\xD8\xF0\xE8\xF4\xF2"},
    {"EmptyConversionFallsThrough", {WinName(1, u"漢字"), WinName(1, u"Kanji", 0x0411)}, {}, 1, "Kanji"},
    {"LongRecordSkipped", {MacName(1, k256), WinName(1, u"Short")}, {}, 1, "Short"},
    {"RecordOf255Accepted", {MacName(1, k255)}, {}, 1, k255},
    {"OtherIDsIgnored", {MacName(2, "Bold"), MacName(1, "Family")}, {}, 1, "Family"},
    {"NoMatchingID", {MacName(2, "Bold")}, {}, 3, std::nullopt},
    {"NoRecords", {}, {}, 1, std::nullopt},
    {"CountAboveTheLimit", {MacName(1, "Family")}, {.count = 5001}, 1, std::nullopt},
    {"CountAtTheLimitBeyondTheTable", {MacName(1, "Family")}, {.count = 5000}, 1, "Family"},
    {"GapBeforeTheStrings", {MacName(1, "Family"), WinName(4, u"Full")}, {.gapBeforeStorage = 30}, 4, "Full"},
    {"StringPastTheTable", {WithOffset(MacName(1, "Lost"), 500), MacName(1, "Found")}, {}, 1, "Found"},
    {"LengthPastTheTable", {WithLength(MacName(1, "Lost"), 200)}, {}, 1, std::nullopt},
    {"TextEndsAtAZero", {MacName(1, std::string("Fam\0ily", 7))}, {}, 1, "Fam"},
    {"LeadingZeroIsEmpty", {MacName(1, std::string("\0Fam", 4)), MacName(1, "Second")}, {}, 1, "Second"},
    {"ZeroLengthIsEmpty", {MacName(1, ""), WinName(1, u"Win")}, {}, 1, "Win"},
};

INSTANTIATE_TEST_SUITE_P(Reader, NameStringTest, ::testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReaderTest, NameStringNeedsTheLoadedTable) {
  OpenedFont font = OpenFont(RequiredTables().Add("name", NameTable({MacName(1, "Family")})).Build());
  // The directory already lists the table here, but a lookup does not load it by itself.
  EXPECT_EQ(font->NameString(1), std::nullopt);
  font->LoadTable("name");
  EXPECT_EQ(font->NameString(1), "Family");
  EXPECT_EQ(font->NameString(1), "Family");  // the table was put back as it was
}

TEST_F(ReaderTest, NameTablesCutShortGiveNothing) {
  const Bytes whole = NameTable({MacName(1, "Family"), MacName(4, "Family Full")});
  // The header takes 6 bytes and two records of 12 follow, so the strings start at 30. The sizes
  // end inside or right after these parts; 35 leaves five string bytes, one short of "Family".
  for (std::size_t size : {1, 3, 5, 6, 17, 18, 29, 30, 35}) {
    SCOPED_TRACE(size);
    Bytes cut(whole.begin(), whole.begin() + size);
    OpenedFont font = OpenFont(RequiredTables().Add("name", cut).Build());
    const int index = font->LoadTable("name");
    ASSERT_EQ(index, 4);
    EXPECT_EQ(font->NameString(1), std::nullopt);
    EXPECT_EQ(font->NameString(4), std::nullopt);
    EXPECT_TRUE(std::equal(cut.begin(), cut.end(), font->TableData(index).begin()));
  }
}

}  // namespace
}  // namespace vez::test
