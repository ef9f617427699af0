// The information panel's texts read from fixture fonts: names, the OS/2
// fields with the PANOSE groups, the style rule that prefers OS/2 over
// macStyle, the italic angle's integer part, the (3,1) map check, and what
// a file that is no font gives.
#include <gtest/gtest.h>

#include "tests/support/font_builder.h"
#include "tests/support/temp_file.h"
#include "tests/support/ttf_tables.h"
#include "tests/truetype/reader_fixture.h"
#include "truetype/font_info.h"

namespace vez::test {
namespace {

// In macStyle bit 0 means bold and bit 1 italic, so 3 sets both.
constexpr std::uint16_t kMacBoldItalic = 3;

// The defaults describe a complete font, and a test changes just the part it is about. An empty
// os2 or post, or an empty cmap list, leaves that table out of the file.
struct InfoFont {
  std::optional<Os2Fields> os2 = Os2Fields{};
  std::optional<PostFields> post = PostFields{};
  std::uint16_t macStyle = 0;
  std::vector<CmapEncoding> cmap = {{3, 1, CmapFormat4({{0x41, 1}})}};
  // The first argument is the name ID: 4 is the full name, 2 the style, 6 the PostScript name and
  // 5 the version.
  std::vector<NameRecordSpec> names = {WinName(4, u"Fixture Sans Bold"), WinName(2, u"Bold"),
                                       WinName(6, u"FixtureSans-Bold"), WinName(5, u"Version 1.5")};
};

Bytes Build(const InfoFont& font) {
  // There is no glyph data at all. Opening a font for its information must work without glyf and
  // loca.
  FontBuilder builder;
  builder.Add("maxp", MaxpTable({}))
      .Add("head", HeadTable({.unitsPerEm = 1000, .xMin = -50, .yMin = -200, .xMax = 900, .yMax = 800,
                              .macStyle = font.macStyle}))
      .Add("hhea", HheaTable({}))
      .Add("name", NameTable(font.names));
  if (font.os2) builder.Add("OS/2", Os2Table(*font.os2));
  if (font.post) builder.Add("post", PostTable(*font.post));
  if (!font.cmap.empty()) builder.Add("cmap", CmapTable(font.cmap));
  return builder.Build();
}

// When opened is false the other members keep their defaults and say nothing about the font.
struct Read {
  bool opened = false;
  std::optional<std::string> fullName;
  TFontInfo info;
};

Read ReadInfo(const Bytes& bytes) {
  // The file has to outlive the reader's work on it, so it is declared first and removed last.
  TempFile file(bytes);
  TTrueTypeReader reader;
  Read read;
  read.opened = OpenForInfo(reader, file.path());
  if (read.opened) {
    read.fullName = FullNameOf(reader);
    read.info = ReadFontInfo(reader);
  }
  // Done is called after a failed open as well. The results are stored in read before this point.
  reader.Done();
  return read;
}

class FontInfoTest : public ReaderTest {};

TEST_F(FontInfoTest, FillsEveryFieldInThePanelsFormats) {
  InfoFont font;
  font.os2->usWeightClass = 700;
  // The high byte is the family class and the low byte the subclass, so 0x0805 must be shown as 8
  // and 5.
  font.os2->sFamilyClass = 0x0805;
  const std::uint8_t panose[10] = {2, 11, 6, 3, 5, 4, 5, 2, 2, 4};
  std::copy(std::begin(panose), std::end(panose), font.os2->panose);
  // In fsSelection bit 0 means italic and bit 5 bold; 0x0021 sets both while macStyle stays 0.
  font.os2->fsSelection = 0x0021;
  const Read read = ReadInfo(Build(font));
  ASSERT_TRUE(read.opened);
  EXPECT_EQ(read.fullName, "Fixture Sans Bold");
  EXPECT_EQ(read.info.Style, "Bold");
  EXPECT_EQ(read.info.PostScriptName, "FixtureSans-Bold");
  EXPECT_EQ(read.info.Version, "Version 1.5");
  EXPECT_EQ(read.info.Weight, "700");
  EXPECT_EQ(read.info.Vendor, "TEST");
  // Each of the ten numbers is set right-aligned in three places, which explains the two leading
  // spaces and makes 30 characters.
  EXPECT_EQ(read.info.Panose, "  2 11  6  3  5  4  5  2  2  4");
  EXPECT_EQ(read.info.FamilyClass, "8");
  EXPECT_EQ(read.info.FamilySubclass, "5");
  EXPECT_EQ(read.info.XMin + "," + read.info.YMin + "," + read.info.XMax + "," + read.info.YMax, "-50,-200,900,800");
  EXPECT_EQ(read.info.UnitsPerEm, "1000");
  EXPECT_EQ(read.info.ItalicAngle, "0.0");
  EXPECT_TRUE(read.info.Italic);
  EXPECT_TRUE(read.info.Bold);
  // The fourth PANOSE number is 3 here. VendorFixedPitchAndUnicodeMap sets the same number to 9
  // and expects a fixed pitch.
  EXPECT_FALSE(read.info.FixedPitch);
  EXPECT_TRUE(read.info.HasUnicodeMap);
}

// The fsSelection value has no effect when withOs2 is false, because the table is then left out.
struct StyleCase {
  const char* name;
  bool withOs2;
  std::uint16_t fsSelection;
  std::uint16_t macStyle;
  bool italic, bold;
};

TEST_F(FontInfoTest, ItalicAndBoldComeFromOs2WhenItExists) {
  // The third case decides the rule: macStyle claims both styles, OS/2 claims neither, and OS/2
  // wins. The first two show that macStyle counts when there is no OS/2 table.
  const StyleCase cases[] = {
      {"no OS/2, macStyle 3", false, 0, kMacBoldItalic, true, true},
      {"no OS/2, macStyle bold", false, 0, 1, false, true},
      {"OS/2 fsSelection 0, macStyle 3", true, 0, kMacBoldItalic, false, false},
      {"OS/2 italic only", true, 0x0001, 0, true, false},
      {"OS/2 bold only", true, 0x0020, 0, false, true},
  };
  for (const StyleCase& c : cases) {
    InfoFont font;
    if (c.withOs2) font.os2->fsSelection = c.fsSelection;
    else font.os2.reset();
    font.macStyle = c.macStyle;
    const Read read = ReadInfo(Build(font));
    ASSERT_TRUE(read.opened) << c.name;
    EXPECT_EQ(read.info.Italic, c.italic) << c.name;
    EXPECT_EQ(read.info.Bold, c.bold) << c.name;
    if (!c.withOs2) {
      // A field whose table is missing is shown as one space, not as an empty string.
      EXPECT_EQ(read.info.Weight, " ") << c.name;
      EXPECT_EQ(read.info.Vendor, " ") << c.name;
      EXPECT_EQ(read.info.Panose, " ") << c.name;
      EXPECT_EQ(read.info.FamilyClass, " ") << c.name;
    }
  }
}

TEST_F(FontInfoTest, ItalicAngleShowsItsIntegerPartWithOneDecimal) {
  // The angle is a signed 16.16 number and the text takes its upper half, which rounds down and
  // not towards zero. 0xFFF38000 is -12.5 and its upper half 0xFFF3 is -13, while 12.5 gives 12.
  const std::pair<std::uint32_t, const char*> cases[] = {
      {0xFFF38000u, "-13.0"},  // -12.5
      {0x00000000u, "0.0"},
      {0xFFF50000u, "-11.0"},
      {0x000C8000u, "12.0"},  // 12.5
  };
  for (const auto& [angle, text] : cases) EXPECT_EQ(ItalicAngleText(angle), text) << std::hex << angle;
  InfoFont font;
  font.post.reset();
  EXPECT_EQ(ReadInfo(Build(font)).info.ItalicAngle, " ");
}

TEST_F(FontInfoTest, VendorFixedPitchAndUnicodeMap) {
  InfoFont font;
  // A zero as the first byte ends the vendor text at once, and the panel then shows one space as
  // for a missing value.
  font.os2->achVendID[0] = 0;
  font.os2->panose[3] = 9;
  // Neither the (1,0) nor the (3,0) map counts as a Unicode map; the default font's (3,1) map
  // does.
  font.cmap = {{1, 0, CmapFormat0({{0x41, 1}})}, {3, 0, CmapFormat4({{0xF041, 1}})}};
  Read read = ReadInfo(Build(font));
  EXPECT_EQ(read.info.Vendor, " ");
  EXPECT_TRUE(read.info.FixedPitch);
  EXPECT_FALSE(read.info.HasUnicodeMap);

  // With the list empty, Build writes no cmap table. The font must still open and just report no
  // Unicode map.
  font.cmap.clear();
  read = ReadInfo(Build(font));
  ASSERT_TRUE(read.opened);
  EXPECT_FALSE(read.info.HasUnicodeMap);
}

TEST_F(FontInfoTest, ACmapClaimingMoreRecordsThanItHoldsIsReadWithinItsBytes) {
  // The table is 14 bytes long: a 4-byte header, one 8-byte record and the two bytes its offset 12
  // points to. The claimed 65535 records would need 524284 bytes, so a loop trusting the count
  // would run far past the end.
  const Bytes cmap = {0, 0, 0xFF, 0xFF, 0, 1, 0, 0, 0, 0, 0, 12, 0, 3};  // 65535 records claimed
  const Bytes bytes = FontBuilder()
                          .Add("maxp", MaxpTable({}))
                          .Add("head", HeadTable({}))
                          .Add("hhea", HheaTable({}))
                          .Add("name", NameTable({}))
                          .Add("cmap", cmap)
                          .Build();
  const Read read = ReadInfo(bytes);
  ASSERT_TRUE(read.opened);
  EXPECT_FALSE(read.info.HasUnicodeMap);
  EXPECT_EQ(read.info.Style, " ");
  // The name table is present but empty. The full name is then no value at all, while the style in
  // the panel is one space.
  EXPECT_FALSE(read.fullName);
}

TEST_F(FontInfoTest, AFileThatIsNoFontOrLacksNameOrHeadIsNotATrueTypeFont) {
  TempFile text(Bytes{'h', 'e', 'l', 'l', 'o'}, ".txt");
  TTrueTypeReader reader;
  EXPECT_FALSE(OpenForInfo(reader, text.path()));
  reader.Done();
  EXPECT_EQ(NameOfFile(text.path()), kNotATrueTypeFont);

  FontBuilder noName;
  // Only the name table is missing here, so the refusal cannot come from another table.
  noName.Add("maxp", MaxpTable({})).Add("head", HeadTable({})).Add("hhea", HheaTable({}));
  TempFile font(noName.Build());
  EXPECT_FALSE(ReadInfo(noName.Build()).opened);
  EXPECT_EQ(NameOfFile(font.path()), kNotATrueTypeFont);

  // The default font gives its full name, which shows that the refusals above come from the files
  // and not from NameOfFile failing in general.
  TempFile named(Build(InfoFont{}));
  EXPECT_EQ(NameOfFile(named.path()), "Fixture Sans Bold");
}

}  // namespace
}  // namespace vez::test
