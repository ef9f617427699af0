// Loading tables: the length rules, the loaded-once rule and the byte-order
// conversion of the records.
#include <cstring>

#include "tests/support/sample_font.h"
#include "tests/truetype/reader_fixture.h"

namespace vez::test {
namespace {

// Opens fonts whose tables have chosen lengths, directory entries and field values, then checks
// which loads succeed and what they deliver. A table comes in through LoadTable in file order or
// through LoadTableSwapped in host order, and is read back as bytes with TableData or as a struct
// with TableRecord. A load returns the table's index, or 0 when it was refused; the required
// tables take 1 to 3, so the first one added is 4. The first load decides the byte order, which
// later loads keep and only ConvertTable changes.
constexpr std::size_t kLongTable = 70000;  // above the 65520-byte limit

struct LengthCase {
  const char* name;
  const char* tag;
  // Replaces fields of the directory entry, so the claimed offset or length can disagree with the
  // data that was really written.
  EntryOverride entry;
  std::size_t bytes;
  bool largeTables;
  bool loaded;
  std::int16_t code;
  const char* message;
};

class LoadLengthTest : public ReaderTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(LoadLengthTest, LoadsOrRefusesByLength) {
  const LengthCase& c = GetParam();
  // The setting is global and must be in place before the load. The fixture switches it off again
  // after the test.
  SetLargeTables(c.largeTables);
  OpenedFont font = OpenFont(RequiredTables().Add(c.tag, Bytes(c.bytes, 0x5A), c.entry).Build());
  // Opening succeeds even for the entries with impossible offsets or lengths; they matter only
  // when the table is loaded.
  ASSERT_EQ(font->ErrorCode, 0);
  const int index = font->LoadTable(c.tag);
  EXPECT_EQ(index, c.loaded ? 4 : 0);
  EXPECT_EQ(font->TablePresent(c.tag), c.loaded ? 4 : 0);
  EXPECT_EQ(font->IsTableLoaded(c.tag), c.loaded);
  EXPECT_EQ(font->ErrorCode, c.code);
  EXPECT_EQ(ErrorMessage, c.message);
  if (c.loaded) {
    ASSERT_EQ(font->TableData(index).size(), c.bytes);
    // The last byte shows that the table was read to its end and not just given the right size.
    EXPECT_EQ(font->TableData(index).back(), 0x5A);
  }
}

// Exactly 65520 bytes still load. Above that, kern is an error whose message holds the tag and the
// length in hexadecimal (70000 is 11170), while glyf is left unloaded without an error. Large
// tables lift the limit for both, but the file's end still holds: a length of 0xFFFFFFF0 fails as
// a read error. A zero offset or length counts as no table, again without an error.
const LengthCase kLengthCases[] = {
    {"KernAtTheLimit", "kern", {}, 65520, false, true, kErrNone, ""},
    {"KernAboveTheLimit", "kern", {}, kLongTable, false, false, kErrTableTooBig, "kern 11170"},
    {"GlyfAboveTheLimitStaysInTheFile", "glyf", {}, kLongTable, false, false, kErrNone, ""},
    {"KernWithLargeTables", "kern", {}, kLongTable, true, true, kErrNone, ""},
    {"GlyfWithLargeTables", "glyf", {}, kLongTable, true, true, kErrNone, ""},
    {"OffsetZero", "kern", {.offset = 0}, 16, false, false, kErrNone, ""},
    {"LengthZero", "kern", {.length = 0}, 16, false, false, kErrNone, ""},
    {"PastTheEndOfTheFile", "kern", {.length = 4096}, 16, false, false, kErrReadFile, ""},
    {"OffsetPastTheEnd", "kern", {.offset = 0x7FFFFFF0}, 16, false, false, kErrReadFile, ""},
    {"LongerThanTheFileWithLargeTables", "kern", {.length = 0xFFFFFFF0}, 16, true, false, kErrReadFile, ""},
};

INSTANTIATE_TEST_SUITE_P(Reader, LoadLengthTest, ::testing::ValuesIn(kLengthCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReaderTest, AbsentTableLoadsNothingWithoutError) {
  OpenedFont font = OpenFont(RequiredTables().Build());
  EXPECT_EQ(font->LoadTable("kern"), 0);
  EXPECT_EQ(font->LoadTableSwapped("OS/2", kOS2Codes), 0);
  EXPECT_EQ(font->TablePresent("kern"), 0);
  EXPECT_EQ(font->ErrorCode, 0);
}

TEST_F(ReaderTest, SwappedLoadIgnoresOffsetOrLengthZero) {
  OpenedFont font = OpenFont(RequiredTables()
                                 .Add("OS/2", Os2Table({}), {.offset = 0})
                                 .Add("post", PostTable({}), {.length = 0})
                                 .Build());
  // A zero in either field makes the table count as absent, just as in the plain load, although
  // its bytes are in the file.
  EXPECT_EQ(font->LoadTableSwapped("OS/2", kOS2Codes), 0);
  EXPECT_EQ(font->LoadTableSwapped("post", kPostHeaderCodes), 0);
  EXPECT_EQ(font->TablePresent("OS/2"), 0);
  EXPECT_EQ(font->ErrorCode, 0);
}

TEST_F(ReaderTest, HeadReadsInHostOrderAndLoadsOnce) {
  OpenedFont font = OpenFont(RequiredTables({}, {.unitsPerEm = 2048, .created = 0x0102030405060708,
                                                 .xMin = -300, .indexToLocFormat = 1})
                                 .Build());
  const int index = font->LoadTableSwapped("head", kHeadCodes);
  ASSERT_EQ(index, 2);
  EXPECT_EQ(font->Flags(index), tfLoaded | tfSwapped);
  // unitsPerEm sits at byte 18, after four 32-bit fields and the 16-bit flags. Copying it out
  // avoids an unaligned or wrongly typed access and shows that the raw bytes themselves are in
  // host order.
  std::uint16_t units_at_18;
  std::memcpy(&units_at_18, font->TableData(index).data() + 18, 2);
  EXPECT_EQ(units_at_18, 2048);
  const THeadRecord* head = font->TableRecord<THeadRecord>(index);
  EXPECT_EQ(head->magicNumber, 0x5F0F3CF5u);
  EXPECT_EQ(head->xMin, -300);
  EXPECT_EQ(head->indexToLocFormat, 1);
  // The eight date bytes are left out of the conversion, so they must still read as they were
  // written.
  const std::uint8_t file_order[] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(std::memcmp(head->created, file_order, 8), 0);

  // Loaded twice: the same index, still in host order.
  EXPECT_EQ(font->LoadTableSwapped("head", kHeadCodes), index);
  // A plain load does not undo the conversion either. The pointer taken earlier is used again
  // below, so the data must not have moved; a second swap would turn 2048 (0x0800) into 8.
  EXPECT_EQ(font->LoadTable("head"), index);
  EXPECT_EQ(head->unitsPerEm, 2048);
}

TEST_F(ReaderTest, RecordsOfTheRequiredTables) {
  OpenedFont font = OpenFont(
      RequiredTables({.numGlyphs = 700, .maxComponentDepth = 3}, {}, {.ascender = 1900, .descender = -500,
                                                                      .advanceWidthMax = 40000,
                                                                      .numberOfHMetrics = 650})
          .Build());
  // Both records are read after both loads, so loading hhea must leave the maxp data where it is.
  const TMaxpRecord* maxp = font->TableRecord<TMaxpRecord>(font->LoadTableSwapped("maxp", kMaxpCodes));
  const THheaRecord* hhea = font->TableRecord<THheaRecord>(font->LoadTableSwapped("hhea", kHheaCodes));
  ASSERT_NE(maxp, nullptr);
  ASSERT_NE(hhea, nullptr);
  EXPECT_EQ(maxp->version, 0x00010000u);
  EXPECT_EQ(maxp->numGlyphs, 700);
  EXPECT_EQ(maxp->maxComponentDepth, 3);
  EXPECT_EQ(hhea->ascender, 1900);
  EXPECT_EQ(hhea->descender, -500);
  // 40000 does not fit a signed 16-bit field, so this one must be read as unsigned, whereas the
  // descender above has to keep its sign.
  EXPECT_EQ(hhea->advanceWidthMax, 40000);
  EXPECT_EQ(hhea->caretSlopeRise, 1);
  EXPECT_EQ(hhea->numberOfHMetrics, 650);
}

TEST_F(ReaderTest, PlainLoadLeavesBytesInFileOrder) {
  OpenedFont font = OpenFont(RequiredTables({.numGlyphs = 0x1234}).Build());
  const int index = font->LoadTable("maxp");
  ASSERT_EQ(index, 1);
  EXPECT_EQ(font->Flags(index), tfLoaded);
  // numGlyphs follows the 32-bit version, hence byte 4. Reading it as big-endian gives the right
  // value only while the table is unconverted.
  EXPECT_EQ(BigEndianWord(font->TableData(index), 4), 0x1234u);
  // A swapped load of a table already loaded does not convert it.
  EXPECT_EQ(font->LoadTableSwapped("maxp", kMaxpCodes), index);
  EXPECT_EQ(BigEndianWord(font->TableData(index), 4), 0x1234u);
  EXPECT_EQ(font->Flags(index), tfLoaded);
}

TEST_F(ReaderTest, OS2VersionOneKeepsItsCodePagesInFileOrder) {
  // Values such as 0xF000 and 0x80000003 have their top bit set, to show that unsigned fields do
  // not turn negative.
  Os2Fields fields{.version = 1, .usWeightClass = 700, .sFamilyClass = 0x0801,
                   .panose = {2, 11, 6, 9, 3, 8, 4, 2, 2, 4}, .ulUnicodeRange = {0x80000003, 0, 0, 1},
                   .achVendID = {'A', 'B', 'C', 'D'}, .usWinAscent = 0xF000,
                   .ulCodePageRange1 = 0x11223344, .ulCodePageRange2 = 0x55667788};
  OpenedFont font = OpenFont(RequiredTables().Add("OS/2", Os2Table(fields)).Build());
  const int index = font->LoadTableSwapped("OS/2", kOS2Codes);
  ASSERT_EQ(index, 4);
  std::span<const std::uint8_t> data = font->TableData(index);
  // The 78 bytes that the record covers plus two 32-bit code page fields. The conversion stops at
  // byte 78, so those last eight bytes keep the file's order.
  ASSERT_EQ(data.size(), 86u);
  const std::uint8_t code_pages[] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
  EXPECT_EQ(std::memcmp(data.data() + 78, code_pages, 8), 0);
  const TOS2Record* os2 = font->TableRecord<TOS2Record>(index);
  EXPECT_EQ(os2->version, 1);
  EXPECT_EQ(os2->usWeightClass, 700);
  EXPECT_EQ(os2->sFamilyClass, 0x0801);
  EXPECT_EQ(os2->panose[3], 9);
  // The ranges start at byte 42, which is not a multiple of four, and EXPECT_EQ would bind a
  // reference to the field if it were passed directly.
  EXPECT_EQ(std::uint32_t{os2->ulCharRange[0]}, 0x80000003u);  // a copy: the field is misaligned
  EXPECT_EQ(std::uint32_t{os2->ulCharRange[3]}, 1u);
  EXPECT_EQ(std::string(os2->achVendID, 4), "ABCD");
  EXPECT_EQ(os2->fsSelection, 0x0040);
  EXPECT_EQ(os2->usWinAscent, 0xF000);
}

TEST_F(ReaderTest, TablesShorterThanTheirRecordReadZeros) {
  // A field wholly inside the table keeps its value; one the table's end
  // cuts in two, and one wholly beyond it, read as 0.
  struct Cut {
    std::size_t length;
    std::int16_t ascender, descender;
  };
  // sTypoAscender takes bytes 68 and 69, sTypoDescender 70 and 71. A length of 69 therefore splits
  // the ascender and 70 completes it; 71 splits the descender and 72 completes it. usWinAscent
  // starts at 74, beyond all four lengths.
  for (const Cut& cut : {Cut{70, 800, 0}, Cut{69, 0, 0}, Cut{71, 800, 0}, Cut{72, 800, -200}}) {
    SCOPED_TRACE(cut.length);
    Bytes os2 = Os2Table({.usWeightClass = 500, .sTypoAscender = 800, .sTypoDescender = -200, .usWinAscent = 900});
    os2.resize(cut.length);
    OpenedFont font = OpenFont(RequiredTables().Add("OS/2", os2).Build());
    ASSERT_EQ(font->ErrorCode, 0);
    const TOS2Record* record = font->TableRecord<TOS2Record>(font->LoadTableSwapped("OS/2", kOS2Codes));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->usWeightClass, 500);
    EXPECT_EQ(record->sTypoAscender, cut.ascender);
    EXPECT_EQ(record->sTypoDescender, cut.descender);
    EXPECT_EQ(record->usWinAscent, 0);
    // The span keeps the table's own length even though the record can be read past it, so code
    // that walks the bytes does not take the zeros for file data.
    EXPECT_EQ(font->TableData(font->FindTable("OS/2")).size(), cut.length);
  }

  Bytes post = PostTable({.maxMemType42 = 0x01020304, .maxMemType1 = 0x05060708});
  // The field takes bytes 28 to 31, so two of its bytes remain. They must not show up as a partial
  // value; the whole field reads as 0.
  post.resize(30);  // ends inside maxMemType1, a 32-bit field
  // In the format, this version of maxp has only the version and numGlyphs. The later fields of
  // the record are expected to read as 0.
  Bytes maxp = MaxpTable({.version = 0x00005000, .numGlyphs = 300});
  OpenedFont font = OpenFont(RequiredTables().Replace("maxp", maxp).Add("post", post).Build());
  ASSERT_EQ(font->ErrorCode, 0);
  const TPostHeader* header = font->TableRecord<TPostHeader>(font->LoadTableSwapped("post", kPostHeaderCodes));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(std::uint32_t{header->maxMemType42}, 0x01020304u);
  EXPECT_EQ(std::uint32_t{header->maxMemType1}, 0u);

  const TMaxpRecord* m = font->TableRecord<TMaxpRecord>(font->LoadTableSwapped("maxp", kMaxpCodes));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->version, 0x00005000u);
  EXPECT_EQ(m->numGlyphs, 300);
  EXPECT_EQ(m->maxPoints, 0);
  EXPECT_EQ(m->maxComponentDepth, 0);
}

TEST_F(ReaderTest, CmapHeaderConvertsItsEncodingRecordsAndBack) {
  Bytes cmap = CmapTable({{1, 0, CmapFormat0({})}, {3, 1, CmapFormat4({{0x41, 1}})}});
  OpenedFont font = OpenFont(RequiredTables().Add("cmap", cmap).Build());
  const int index = font->LoadTable("cmap");
  ASSERT_EQ(index, 4);
  // The header codes also cover the encoding records, whose number comes from the table itself.
  ASSERT_TRUE(font->ConvertTable(index, kCmapHeaderCodes, kFileToHost));
  const auto* header = font->TableRecord<TCmapHeader>(index);
  EXPECT_EQ(header->numTables, 2);
  TCmapEncodingRecord second;
  // Skips the 4-byte header and the first 8-byte record. The copy avoids relying on the alignment
  // of the bytes.
  std::memcpy(&second, font->TableData(index).data() + 4 + 8, sizeof second);
  EXPECT_EQ(second.platformID, 3);
  EXPECT_EQ(second.encodingID, 1);
  // Header, two records and the 262 bytes of the format 0 subtable: the second subtable starts at
  // 282. Its first word is its format number, the 4 checked below.
  EXPECT_EQ(second.offset, 4u + 2 * 8 + 262);
  // The subtables stay in file order.
  EXPECT_EQ(BigEndianWord(font->TableData(index), second.offset), 4u);
  ASSERT_TRUE(font->ConvertTable(index, kCmapHeaderCodes, kHostToFile));
  EXPECT_TRUE(std::equal(cmap.begin(), cmap.end(), font->TableData(index).begin()));
}

TEST_F(ReaderTest, CmapCountBeyondItsBytesConvertsOnlyWhatIsThere) {
  BeWriter w;
  w.U16(0);       // version
  // That many records would need 4 + 65535 * 8 = 524284 bytes, but the table has 16: the header,
  // one whole record and half of another.
  w.U16(0xFFFF);  // numTables, far more than the table holds
  w.U16(3).U16(1).U32(12);
  w.U16(1).U16(0);  // a record cut after its encodingID
  Bytes cmap = w.Take();
  OpenedFont font = OpenFont(RequiredTables().Add("cmap", cmap).Build());
  const int index = font->LoadTable("cmap");
  ASSERT_EQ(index, 4);
  // False reports that the count could not be honoured. The table stays loaded at its old size.
  EXPECT_FALSE(font->ConvertTable(index, kCmapHeaderCodes, kFileToHost));
  ASSERT_EQ(font->TableData(index).size(), cmap.size());
  EXPECT_EQ(font->TableRecord<TCmapHeader>(index)->numTables, 0xFFFF);
  // The result is not checked here; what matters is that converting back restores each byte,
  // including those of the record that was cut.
  font->ConvertTable(index, kCmapHeaderCodes, kHostToFile);
  EXPECT_TRUE(std::equal(cmap.begin(), cmap.end(), font->TableData(index).begin()));
}

TEST_F(ReaderTest, ReadFailureWhileLoadingGivesCodeTwoAndKeepsTheObjectUsable) {
  // The entry claims 1000 bytes, but only 32 were written and kern is the last table, so the read
  // runs off the end of the file.
  OpenedFont font = OpenFont(RequiredTables().Add("kern", Bytes(32, 1), {.length = 1000}).Build());
  EXPECT_EQ(font->LoadTable("kern"), 0);
  EXPECT_EQ(font->ErrorCode, kErrReadFile);
  EXPECT_FALSE(font->IsTableLoaded("kern"));
  // A failed load does not block later ones: head still loads although the reader's error code is
  // set.
  EXPECT_EQ(font->LoadTableSwapped("head", kHeadCodes), 2);
  font->Done();
}

}  // namespace
}  // namespace vez::test
