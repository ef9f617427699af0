// The native file as a whole: its start, the order of its records, the
// font-level records and their values, and what happens when the file
// cannot be written.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "convert/font_records.h"
#include "nativefile/native_records.h"
#include "tests/convert/writer_fixture.h"
#include "tests/support/file_size_limit.h"

namespace vez::test {
namespace {

using Tags16 = std::vector<std::uint16_t>;

// Stream buffer iterators copy each byte as it is, where formatted reading would skip white space.
// A file that cannot be opened gives an empty vector, so callers check the size before they take
// ranges from the result.
std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The font-level tags up to the glyph section, with the 256 encoding
// entries counted as one.
Tags16 FrontTags(const std::vector<NativeRecord>& records) {
  Tags16 tags;
  for (const NativeRecord& rec : records) {
    // Only neighbouring entries are merged, so an encoding entry that turned up elsewhere in the
    // file would still show as a tag of its own.
    if (rec.tag == kTagEncodingEntry && !tags.empty() && tags.back() == kTagEncodingEntry) continue;
    tags.push_back(rec.tag);
    // The break comes after the push, so the opening tag of the glyph section, 259, is the last
    // element of each expected list.
    if (rec.tag == kTagGlyphsOpen) break;
  }
  return tags;
}

// Copies the four bytes in the machine's own order, which suits the little-endian file only on a
// little-endian host. EXPECT_EQ does not stop the function, so the size is tested again before the
// copy; a wrong size fails the test and returns 0.
float FloatOf(const NativeRecord& rec) {
  float value = 0;
  EXPECT_EQ(rec.data.size(), 4u);
  if (rec.data.size() == 4) std::memcpy(&value, rec.data.data(), 4);
  return value;
}

class NativeWriterLayout : public WriterTest {};

// After the 16 header bytes, each record begins with a 16-bit tag and a 16-bit data size, low byte
// first. Tags 1, 4 and 257 carry no data, so each takes just four bytes: 257 is 0x0101 and appears
// as 01 01 00 00.
TEST_F(NativeWriterLayout, FileStartsWithHeaderThenFileFontAndInformationRecords) {
  Convert(UnmappedGlyphs(2));
  ASSERT_TRUE(Write());
  const std::vector<std::uint8_t> bytes = FileBytes(OutputPath());
  const std::vector<std::uint8_t> start = {0xFF, 0x4E, 0x56, 0x53, 0x0A, 0x0D, 0x01, 0x3C, 0x10, 0x00,
                                           0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // header
                                           0x01, 0x00, 0x00, 0x00,              // 1
                                           0x04, 0x00, 0x00, 0x00,              // 4
                                           0x01, 0x01, 0x00, 0x00};             // 257
  // Guards the iterator arithmetic below, both the first 28 bytes and the last 8, which would
  // leave a shorter vector.
  ASSERT_GE(bytes.size(), start.size());
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + start.size()), start);
  // ... and it ends with 5 and the end record.
  const std::vector<std::uint8_t> end = {0x05, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00};
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 8, bytes.end()), end);
}

// Supplies names 0, 1, 2, 4, 5 and 6 and a panose family of 2, so that the optional records appear
// as well. Compared with the list in the next test, these inputs add 1038, 1046 and 1055.
TEST_F(NativeWriterLayout, EveryRecordInItsOrder) {
  FontBuilder builder = SampleFont(UnmappedGlyphs(2));
  builder.Replace("name", NameTable({WinName(0, u"(c) Nobody"), WinName(1, u"Fam"), WinName(2, u"Bold"),
                                     WinName(4, u"Fam Bold"), WinName(5, u"Version 1.0"),
                                     WinName(6, u"Fam-Bold")}));
  Os2Fields os2;
  os2.panose[0] = 2;
  builder.Replace("OS/2", Os2Table(os2));
  Convert(builder);
  ASSERT_TRUE(Write());
  const Tags16 expected = {1, 4, 257, 1027, 1025, 1026, 1056, 1028, 1038, 1046, 1033, 1030, 1031, 1029, 1121,
                           1118, 1055, 1054, 1119, 1120, 1040, 1041, 513, 262, 1500, 518, 266, 1603, 522, 259};
  const std::vector<NativeRecord> records = Records();
  EXPECT_EQ(FrontTags(records), expected);
  // The font has no kerning pairs, so the closing tag of the glyph section, 515, is followed
  // directly by 5 and 2 with no kerning section between them.
  const Tags16 all = Tags(records);
  const Tags16 tail(all.end() - 3, all.end());
  EXPECT_EQ(tail, (Tags16{515, 5, 2}));

  // Gives a marker for an absent record, so a missing name shows up as a readable mismatch and not
  // as a null dereference. The terminating zero stays in the string, which is why the expected
  // values are built with explicit lengths.
  const auto text = [&](std::uint16_t tag) {
    const NativeRecord* rec = FindNative(records, tag);
    return rec == nullptr ? std::string("(none)") : std::string(rec->data.begin(), rec->data.end());
  };
  EXPECT_EQ(text(kTagFamilyName), std::string("Fam", 4));  // with its zero byte
  EXPECT_EQ(text(kTagFamilyNameAgain), std::string("Fam", 4));
  EXPECT_EQ(text(kTagLegalNotice), std::string("(c) Nobody", 11));
  EXPECT_EQ(text(kTagPostScriptName), std::string("Fam-Bold", 9));
}

// Leaving out optional input must drop just its own records: 1038, 1046 and 1055 are gone from the
// list, and the remaining tags keep their relative order.
TEST_F(NativeWriterLayout, MissingNamesLeaveTheOthersInOrder) {
  // The sample font names IDs 1, 2, 4 and 6 only; OS/2 panose 0 gives no
  // family value.
  Convert(UnmappedGlyphs(2));
  ASSERT_TRUE(Write());
  const Tags16 expected = {1, 4, 257, 1027, 1025, 1026, 1056, 1028, 1033, 1030, 1031, 1029, 1121,
                           1118, 1054, 1119, 1120, 1040, 1041, 513, 262, 1500, 518, 266, 1603, 522, 259};
  EXPECT_EQ(FrontTags(Records()), expected);
}

// With 2048 units per em the values are divided by 2. Odd inputs are chosen on purpose, as they
// land on halves and so show the rounding rule as well as the scale.
TEST_F(NativeWriterLayout, FontBoxAndUnderlineInHostUnits) {
  FontBuilder builder = SampleFont(UnmappedGlyphs(2));
  builder.Replace("head", HeadTable({.unitsPerEm = 2048, .xMin = -1024, .yMin = -301, .xMax = 2047, .yMax = 1900}));
  builder.Replace("post", PostTable({.underlinePosition = -205, .underlineThickness = 101}));
  Convert(builder);
  ASSERT_TRUE(Write());
  const std::vector<NativeRecord> records = Records();
  const NativeRecord* box = FindNative(records, kTagFontBox);
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->data.size(), 8u);
  // Halves go to the even neighbour: -150.5 to -150, 1023.5 to 1024.
  EXPECT_EQ(Int16At(box->data, 0), -512);
  EXPECT_EQ(Int16At(box->data, 2), -150);
  EXPECT_EQ(Int16At(box->data, 4), 1024);
  EXPECT_EQ(Int16At(box->data, 6), 950);
  // -205 / 2 is -102.5 and goes to -102; 101 / 2 is 50.5 and goes to 50. Rounding halves away from
  // zero would give -103 and 51.
  EXPECT_EQ(Int16At(FindNative(records, kTagUnderlinePosition)->data, 0), -102);
  EXPECT_EQ(Int16At(FindNative(records, kTagUnderlineThickness)->data, 0), 50);
}

// The high 16 bits are read as a signed integer, the fraction is dropped, and the magnitude is
// written with a minus sign. So 0xFFF38000 has the integer part 0xFFF3, or -13, and gives -13,
// while 0x000C8000 has 12 and gives -12: the sign of the input does not survive.
TEST_F(NativeWriterLayout, ItalicAngleIsMinusTheIntegerPartsMagnitude) {
  struct Case {
    std::uint32_t fixed;  // post.italicAngle, 16.16
    float written;
  };
  const Case cases[] = {
      {0xFFF38000u, -13.0f},  // -12.5: integer part -13, fraction 0.5
      {0x000C0000u, -12.0f},  // 12.0
      {0x000C8000u, -12.0f},  // 12.5
      {0xFFF40000u, -12.0f},  // -12.0
      {0x00000000u, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixed);
    // The function is checked by itself first, then through a whole file, so a failure shows
    // whether the calculation or the writing of the record is wrong.
    EXPECT_EQ(ItalicAngleValue(c.fixed), c.written);
    FontBuilder builder = SampleFont(UnmappedGlyphs(2));
    builder.Replace("post", PostTable({.italicAngle = c.fixed}));
    Convert(builder);
    ASSERT_TRUE(Write());
    const std::vector<NativeRecord> records = Records();
    const NativeRecord* rec = FindNative(records, kTagItalicAngle);
    ASSERT_NE(rec, nullptr);
    // Floating-point comparison treats -0.0 and 0.0 as equal, so this line cannot tell them apart;
    // that is why the zero case also compares the raw bytes.
    EXPECT_EQ(FloatOf(*rec), c.written);
    // An upright font writes +0.0: four zero bytes, not the sign bit.
    if (c.fixed == 0) {
      EXPECT_EQ(rec->data, (std::vector<std::uint8_t>{0, 0, 0, 0}));
    }
  }
}

// Results are half the table values. In the first case the Windows fields would give 950 and 250,
// so a wrong choice of source shows. In the second, usWinDescent keeps its positive sign: 500
// becomes 250, whereas the typographic and hhea descenders are negative.
TEST_F(NativeWriterLayout, AscenderAndDescenderFromOs2ElseHhea) {
  struct Case {
    const char* what;
    std::optional<Os2Fields> os2;
    std::int16_t ascender, descender;
  };
  const Case cases[] = {
      {"typographic values", Os2Fields{.sTypoAscender = 1600, .sTypoDescender = -410, .usWinAscent = 1900,
                                       .usWinDescent = 500},
       800, -205},
      {"typographic 0 takes the Windows values as they come",
       Os2Fields{.sTypoAscender = 0, .sTypoDescender = 0, .usWinAscent = 2000, .usWinDescent = 500}, 1000, 250},
      {"without OS/2, hhea", std::nullopt, 900, -250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FontBuilder builder = SampleFont(UnmappedGlyphs(2));
    // hhea's values differ from every OS/2 value: they must not leak in.
    builder.Replace("hhea", HheaTable({.ascender = 1800, .descender = -500, .numberOfHMetrics = 2}));
    // OS/2 is removed explicitly for the last case; otherwise the sample font's own table would
    // remain and hhea would not be consulted.
    if (c.os2) {
      builder.Replace("OS/2", Os2Table(*c.os2));
    } else {
      builder.Remove("OS/2");
    }
    Convert(builder);
    ASSERT_TRUE(Write());
    const std::vector<NativeRecord> records = Records();
    ASSERT_NE(FindNative(records, kTagAscender), nullptr);
    EXPECT_EQ(Int16At(FindNative(records, kTagAscender)->data, 0), c.ascender);
    EXPECT_EQ(Int16At(FindNative(records, kTagDescender)->data, 0), c.descender);
    // Without OS/2 none of its records is written.
    EXPECT_EQ(FindNative(records, kTagPanose) != nullptr, c.os2.has_value());
    EXPECT_EQ(FindNative(records, kTagSymbolValue) != nullptr, c.os2.has_value());
  }
}

// The rows fix the precedence: a symbol cmap without a Unicode one decides first, then
// bFamilyType, and within family 2 a bProportion of 9 comes before the serif style. Thus {2, 11,
// 6, 9} is 48 although style 11 alone would give 32.
TEST(FontClassification, FamilyAndSymbolValues) {
  struct Case {
    std::vector<std::uint8_t> panose;  // bFamilyType, bSerifStyle, bWeight, bProportion
    bool symbolCmap, unicodeCmap;
    std::uint16_t family, symbol;
  };
  const Case cases[] = {
      {{2, 11, 6, 9}, false, true, 48, 0},   // monospaced comes before sans serif
      {{2, 11, 6, 3}, false, true, 32, 0},   // sans serif
      {{2, 13, 6, 3}, false, true, 32, 0},
      {{2, 14, 6, 3}, false, true, 16, 0},   // 14 is no sans serif style
      {{2, 2, 6, 3}, false, true, 16, 0},    // roman
      {{3, 0, 0, 0}, false, true, 64, 0},    // hand written
      {{4, 0, 0, 0}, false, true, 80, 0},    // decorative
      {{5, 0, 0, 0}, false, true, 80, 200},  // symbol
      {{0, 0, 0, 0}, false, true, 0, 0},     // no classification: no record
      {{2, 2, 6, 3}, true, false, 80, 200},  // a symbol cmap alone wins over panose
      {{2, 2, 6, 3}, true, true, 16, 0},     // ... but not beside a Unicode one
  };
  for (const Case& c : cases) {
    // The cases list only the first four panose bytes; the other six stay zero.
    std::uint8_t panose[10] = {};
    std::copy(c.panose.begin(), c.panose.end(), panose);
    // The bytes are converted to int because a stream would print std::uint8_t as a character.
    SCOPED_TRACE(testing::Message() << int{panose[0]} << " " << int{panose[1]} << " " << int{panose[3]}
                                    << " symbol " << c.symbolCmap << " unicode " << c.unicodeCmap);
    EXPECT_EQ(FamilyValue(panose, c.symbolCmap, c.unicodeCmap), c.family);
    EXPECT_EQ(SymbolValue(panose[0], c.symbolCmap, c.unicodeCmap), c.symbol);
  }
}

// The panose family is 2, so 80 and 200 can only come from the cmap flags. sFamilyClass is split
// into two one-byte records: 0x0805 gives class 8 and subclass 5.
TEST_F(NativeWriterLayout, SymbolFontWritesItsClassRecords) {
  FontBuilder builder = SampleFont(UnmappedGlyphs(2));
  Os2Fields os2{.sFamilyClass = 0x0805};
  os2.panose[0] = 2;
  os2.achVendID[0] = 0;  // no vendor record
  builder.Replace("OS/2", Os2Table(os2));
  Convert(builder);
  // Set on the converted font, between Convert and Write, so that the sample font needs no symbol
  // cmap of its own.
  font->HasSymbolCmap = true;
  font->HasUnicodeCmap = false;
  ASSERT_TRUE(Write());
  const std::vector<NativeRecord> records = Records();
  EXPECT_EQ(FindNative(records, kTagVendorId), nullptr);
  EXPECT_EQ(Int16At(FindNative(records, kTagFamilyValue)->data, 0), 80);
  EXPECT_EQ(Int16At(FindNative(records, kTagSymbolValue)->data, 0), 200);
  EXPECT_EQ(FindNative(records, kTagFamilyClass)->data, (std::vector<std::uint8_t>{8}));
  EXPECT_EQ(FindNative(records, kTagFamilySubclass)->data, (std::vector<std::uint8_t>{5}));
}

// An entry's data is the code as two bytes, low byte first, then the name and a zero byte. Code 32
// is named "space"; each other code is "KRV" with its decimal number.
TEST_F(NativeWriterLayout, EncodingSectionNamesEveryCode) {
  Convert(UnmappedGlyphs(2));
  ASSERT_TRUE(Write());
  std::vector<const NativeRecord*> entries;
  // The entries point into this vector, so it has to be a named variable that outlives them and is
  // not changed while they are in use.
  const std::vector<NativeRecord> records = Records();
  for (const NativeRecord& rec : records)
    if (rec.tag == kTagEncodingEntry) entries.push_back(&rec);
  ASSERT_EQ(entries.size(), 256u);
  for (std::size_t x = 0; x < entries.size(); ++x) {
    const std::string name = x == 32 ? "space" : "KRV" + std::to_string(x);
    std::vector<std::uint8_t> data = {static_cast<std::uint8_t>(x), 0};
    data.insert(data.end(), name.begin(), name.end());
    data.push_back(0);
    EXPECT_EQ(entries[x]->data, data) << "code " << x;
  }
  // Code 65 is 12 bytes in the file: DC 05 08 00 41 00 "KRV65" 00.
  const std::vector<std::uint8_t> bytes = FileBytes(OutputPath());
  const std::vector<std::uint8_t> code65 = {0xDC, 0x05, 0x08, 0x00, 0x41, 0x00, 'K', 'R', 'V', '6', '5', 0x00};
  // The offset counts from the start of the file to the record's tag, not to its data, so the
  // comparison covers the four bytes of tag and size too.
  ASSERT_LE(entries[65]->offset + code65.size(), bytes.size());
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + entries[65]->offset,
                                      bytes.begin() + entries[65]->offset + code65.size()),
            code65);
  // Two bytes of code, five letters and the zero byte make 8.
  EXPECT_EQ(entries[32]->data.size(), 8u);
}

TEST_F(NativeWriterLayout, FileThatCannotBeCreatedIsError8437) {
  Convert(UnmappedGlyphs(2));
  // Plants a message beforehand, so the empty ErrorMessage expected below shows that the failing
  // call replaced it and did not merely leave it untouched.
  SetGlobalError(kErrNone, "left over");
  const std::string path = MissingFilePath() + "/no-such-directory/out.zod";
  EXPECT_FALSE(WriteNativeFile(*font, path.c_str()));
  EXPECT_EQ(ErrorCode, kErrCreateNative);
  EXPECT_EQ(ErrorMessage, "");
  EXPECT_FALSE(std::filesystem::exists(path));
}

// On Linux /dev/full can be opened, but writing to it fails for lack of space. This covers a
// failure after a successful open, which with buffered output may not appear until the data is
// flushed.
TEST_F(NativeWriterLayout, FullDeviceIsNoSuccess) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Convert(UnmappedGlyphs(2));
  EXPECT_FALSE(WriteNativeFile(*font, "/dev/full"));
  EXPECT_EQ(ErrorCode, kErrCreateNative);
  EXPECT_TRUE(std::filesystem::exists("/dev/full")) << "the writer removes nothing";
}

// The file cut short stays: its name is the caller's, who removes it once
// (the import run after its message, vez-convert after its line); were
// the writer to remove it too, the name would be free for another process
// before the caller's removal.
TEST_F(NativeWriterLayout, WriteThatFailsHalfwayLeavesItsFileToTheCaller) {
  Convert(UnmappedGlyphs(2));
  // Starts as true, so the check below passes only if Write itself reports failure.
  bool written = true;
  {
    // The 256 encoding entries take at least 11 bytes each, over 2800 in all, so the limit of 1000
    // is reached partway through the file. The inner block keeps the limit to the write alone.
    FileSizeLimit limit(1000);
    written = Write();
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(ErrorCode, kErrCreateNative);
  EXPECT_TRUE(std::filesystem::exists(OutputPath()));
}

}  // namespace
}  // namespace vez::test
