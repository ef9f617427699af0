// The reader against a reader nobody here wrote: for every TrueType font of
// the Debian font packages installed on this machine, the directory, the
// head, hhea, maxp, OS/2 and post values and the naming strings that the
// reader gives equal what FreeType reports for the same font. Fonts that
// are not installed are skipped.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "tests/truetype/reader_fixture.h"

namespace vez::test {
namespace {

// Folders of fonts-dejavu-core (with its -extra companion), fonts-liberation2,
// fonts-freefont-ttf and fonts-croscore.
const char* const kFontFolders[] = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/truetype/liberation2",
    "/usr/share/fonts/truetype/freefont",
    "/usr/share/fonts/truetype/croscore",
};

std::vector<std::string> InstalledFonts() {
  std::vector<std::string> fonts;
  for (const char* folder : kFontFolders) {
    // With an error code the iterator does not throw for a folder that is absent; it equals the
    // end, so the loop body is skipped.
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
      if (item.path().extension() == ".ttf") fonts.push_back(item.path().string());
    }
  }
  // A directory is listed in no fixed order. Sorting keeps the order of the tests the same from
  // run to run.
  std::sort(fonts.begin(), fonts.end());
  return fonts;
}

// One UTF-16 code unit to Windows-1251 by the C library's converter: the
// character's byte, or nothing when the code page lacks it.
class Cp1251Converter {
 public:
  // UTF-16BE names the byte order outright, as the strings in a font are stored high byte first
  // and without a byte order mark. iconv_open reports failure as -1 cast to its handle type, so
  // ok() has to be checked before Convert is called.
  Cp1251Converter() : cd_(iconv_open("CP1251", "UTF-16BE")) {}
  ~Cp1251Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  std::string Convert(const FT_Byte* text, FT_UInt length) {
    std::string out;
    // Two bytes make one unit, so an odd byte at the end is ignored. The result stops at 255
    // characters.
    for (FT_UInt i = 0; i + 1 < length && out.size() < 255; i += 2) {
      // The bytes 04 10 make 0x0410, the Cyrillic capital A, which becomes the single byte C0.
      const unsigned unit = unsigned{text[i]} << 8 | text[i + 1];
      // Zero units and surrogate halves have no character of their own here and are dropped
      // without ending the text.
      if (unit == 0 || (unit >= 0xD800 && unit <= 0xDFFF)) continue;
      char in[2] = {static_cast<char>(text[i]), static_cast<char>(text[i + 1])};
      char result[4];
      char* in_p = in;
      char* out_p = result;
      std::size_t in_left = 2, out_left = sizeof result;
      // This call puts the converter back in its initial state, so a unit that failed cannot
      // affect the next one.
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      // A unit counts only if it converts without error to exactly one byte. One that the code
      // page lacks is left out, not replaced by a question mark.
      if (iconv(cd_, &in_p, &in_left, &out_p, &out_left) != static_cast<std::size_t>(-1) && out_p == result + 1) {
        out += result[0];
      }
    }
    return out;
  }

 private:
  iconv_t cd_;
};

// What the naming rules select from FreeType's list of the font's records.
std::optional<std::string> ExpectedName(FT_Face face, FT_UShort nameID, Cp1251Converter& cp1251) {
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  // The records are tried in the order of the font's table, and the first that gives a non-empty
  // text wins.
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    // A string of more than 255 bytes is passed over as if the record were not there; it is not
    // cut.
    if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != nameID || name.string_len > 255) continue;
    std::string text;
    const auto* bytes = reinterpret_cast<const char*>(name.string);
    // These records hold single-byte text and are taken as they are. The language is checked for
    // the Macintosh platform but not for the others.
    if ((name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN &&
         name.language_id == TT_MAC_LANGID_ENGLISH) ||
        (name.platform_id == TT_PLATFORM_ISO && name.encoding_id == TT_ISO_ID_7BIT_ASCII)) {
      // FreeType's string has no terminating zero, so its length limits the search. A zero inside
      // it ends the text early.
      text.assign(bytes, strnlen(bytes, name.string_len));
    } else if (name.platform_id == TT_PLATFORM_MICROSOFT &&
               (name.encoding_id == TT_MS_ID_UNICODE_CS || name.encoding_id == TT_MS_ID_SYMBOL_CS)) {
      text = cp1251.Convert(name.string, name.string_len);
    }
    // The text is empty for a platform not handled above, and also when no character could be
    // converted. In both cases the search goes on with the next record.
    if (!text.empty()) return text;
  }
  return std::nullopt;
}

// Needs four readable bytes at p. The first three are widened to unsigned before the shift, so a
// high byte of 0x80 or more does not reach the sign bit of an int.
std::uint32_t BigEndianLong(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Fields are compared by value: some lie off their natural alignment.
#define EXPECT_SAME(ours, freetype) EXPECT_EQ(static_cast<long>(ours), static_cast<long>(freetype)) << #ours

// Each test runs once per installed font, and the parameter is the font's path. SetUp opens the
// same file in FreeType and in the reader, so a test only has to compare what the two report.
class FreeTypeComparison : public ReaderTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    ASSERT_EQ(FT_Init_FreeType(&library_), 0);
    ASSERT_EQ(FT_New_Face(library_, GetParam().c_str(), 0, &face_), 0);
    reader_.Open(kNoHandle, GetParam());
    ASSERT_EQ(reader_.ErrorCode, 0);
  }
  void TearDown() override {
    // Googletest calls TearDown even when an assertion in SetUp failed, so either handle may still
    // be null. The face goes before the library it belongs to.
    if (face_ != nullptr) FT_Done_Face(face_);
    if (library_ != nullptr) FT_Done_FreeType(library_);
    ReaderTest::TearDown();
  }

  // A table loaded as the conversion would, or, when it is above the
  // length limit, with the LargeTables setting on.
  int Load(const char* tag) {
    int index = reader_.LoadTable(tag);
    // Only the length limit leads to a second try. Any other error is left in ErrorCode for the
    // check at the end.
    if (index == 0 && reader_.ErrorCode == kErrTableTooBig) {
      // A refusal for length is also checked against the directory: the table must really be
      // longer than the limit.
      EXPECT_GT(reader_.Entry(reader_.FindTable(tag))->length, kMaxTableLength);
      // The error is cleared so that the final check speaks of the second try and not of the
      // refusal.
      reader_.ErrorCode = kErrNone;
      SetLargeTables(true);
      index = reader_.LoadTable(tag);
    }
    EXPECT_EQ(reader_.ErrorCode, 0) << tag;
    return index;
  }

  // Loads a table with its fields put into the machine's byte order as the codes describe, and
  // views it as a Record. A failure is recorded here but null is still returned, so the callers
  // assert on the pointer before using it.
  template <class Record>
  const Record* LoadSwapped(const char* tag, FieldCodes codes) {
    const Record* record = reader_.TableRecord<Record>(reader_.LoadTableSwapped(tag, codes));
    EXPECT_NE(record, nullptr) << tag;
    return record;
  }

  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  TTrueTypeReader reader_;
};

TEST_P(FreeTypeComparison, Directory) {
  FT_ULong count = 0;
  // Called with a null tag, this function returns the number of tables through its length
  // argument.
  ASSERT_EQ(FT_Sfnt_Table_Info(face_, 0, nullptr, &count), 0);
  ASSERT_EQ(reader_.Directory.size(), count);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_ULong tag = 0, length = 0;
    ASSERT_EQ(FT_Sfnt_Table_Info(face_, i, &tag, &length), 0);
    // The reader counts its entries from 1 and FreeType from 0. Comparing by index also proves
    // that both keep the file's order.
    const TTableEntry* entry = reader_.Entry(static_cast<int>(i + 1));
    const std::uint8_t* t = reinterpret_cast<const std::uint8_t*>(entry->tag);
    // FreeType packs the four tag characters into one number, first character highest: head is
    // 0x68656164.
    EXPECT_EQ(BigEndianLong(t), tag);
    EXPECT_EQ(entry->length, length);
  }
}

TEST_P(FreeTypeComparison, HeadHheaMaxp) {
  const auto* head = LoadSwapped<THeadRecord>(kTagHead, kHeadCodes);
  const auto* hhea = LoadSwapped<THheaRecord>(kTagHhea, kHheaCodes);
  const auto* maxp = LoadSwapped<TMaxpRecord>(kTagMaxp, kMaxpCodes);
  const auto* ft_head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face_, FT_SFNT_HEAD));
  const auto* ft_hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face_, FT_SFNT_HHEA));
  const auto* ft_maxp = static_cast<const TT_MaxProfile*>(FT_Get_Sfnt_Table(face_, FT_SFNT_MAXP));
  // All six pointers are checked in one assertion, because every comparison below reads through
  // them.
  ASSERT_TRUE(head && hhea && maxp && ft_head && ft_hhea && ft_maxp);

  EXPECT_SAME(head->version, ft_head->Table_Version);
  EXPECT_SAME(head->fontRevision, ft_head->Font_Revision);
  // Both sides are reduced to 32 unsigned bits before the macro widens them to long; otherwise a
  // value with its top bit set could differ by its sign alone.
  EXPECT_SAME(head->checkSumAdjustment, static_cast<std::uint32_t>(ft_head->CheckSum_Adjust));
  EXPECT_SAME(head->magicNumber, static_cast<std::uint32_t>(ft_head->Magic_Number));
  EXPECT_SAME(head->flags, ft_head->Flags);
  EXPECT_SAME(head->unitsPerEm, ft_head->Units_Per_EM);
  // The dates stay as eight bytes in file order in the reader's record. FreeType gives them as two
  // 32-bit halves, the upper one first.
  EXPECT_SAME(BigEndianLong(head->created), ft_head->Created[0]);
  EXPECT_SAME(BigEndianLong(head->created + 4), ft_head->Created[1]);
  EXPECT_SAME(BigEndianLong(head->modified), ft_head->Modified[0]);
  EXPECT_SAME(BigEndianLong(head->modified + 4), ft_head->Modified[1]);
  EXPECT_SAME(head->xMin, ft_head->xMin);
  EXPECT_SAME(head->yMin, ft_head->yMin);
  EXPECT_SAME(head->xMax, ft_head->xMax);
  EXPECT_SAME(head->yMax, ft_head->yMax);
  EXPECT_SAME(head->macStyle, ft_head->Mac_Style);
  EXPECT_SAME(head->lowestRecPPEM, ft_head->Lowest_Rec_PPEM);
  EXPECT_SAME(head->fontDirectionHint, ft_head->Font_Direction);
  EXPECT_SAME(head->indexToLocFormat, ft_head->Index_To_Loc_Format);
  EXPECT_SAME(head->glyphDataFormat, ft_head->Glyph_Data_Format);

  EXPECT_SAME(hhea->version, ft_hhea->Version);
  EXPECT_SAME(hhea->ascender, ft_hhea->Ascender);
  EXPECT_SAME(hhea->descender, ft_hhea->Descender);
  EXPECT_SAME(hhea->lineGap, ft_hhea->Line_Gap);
  EXPECT_SAME(hhea->advanceWidthMax, ft_hhea->advance_Width_Max);
  EXPECT_SAME(hhea->minLeftSideBearing, ft_hhea->min_Left_Side_Bearing);
  EXPECT_SAME(hhea->minRightSideBearing, ft_hhea->min_Right_Side_Bearing);
  EXPECT_SAME(hhea->xMaxExtent, ft_hhea->xMax_Extent);
  EXPECT_SAME(hhea->caretSlopeRise, ft_hhea->caret_Slope_Rise);
  EXPECT_SAME(hhea->caretSlopeRun, ft_hhea->caret_Slope_Run);
  // FreeType has a field of its own for the first of these words, so the reader's reserved[1] to
  // reserved[4] match FreeType's Reserved[0] to Reserved[3].
  EXPECT_SAME(hhea->reserved[0], ft_hhea->caret_Offset);
  for (int i = 0; i < 4; ++i) EXPECT_SAME(hhea->reserved[i + 1], ft_hhea->Reserved[i]);
  EXPECT_SAME(hhea->metricDataFormat, ft_hhea->metric_Data_Format);
  EXPECT_SAME(hhea->numberOfHMetrics, ft_hhea->number_Of_HMetrics);

  EXPECT_SAME(maxp->version, ft_maxp->version);
  EXPECT_SAME(maxp->numGlyphs, ft_maxp->numGlyphs);
  EXPECT_SAME(maxp->maxPoints, ft_maxp->maxPoints);
  EXPECT_SAME(maxp->maxContours, ft_maxp->maxContours);
  EXPECT_SAME(maxp->maxCompositePoints, ft_maxp->maxCompositePoints);
  EXPECT_SAME(maxp->maxCompositeContours, ft_maxp->maxCompositeContours);
  EXPECT_SAME(maxp->maxZones, ft_maxp->maxZones);
  // FreeType raises maxFunctionDefs to at least 64 and keeps room for four
  // phantom points in maxTwilightPoints (its ttload.c); the file's values
  // are the reader's.
  EXPECT_SAME(std::min(maxp->maxTwilightPoints + 0, 0xFFFF - 4), ft_maxp->maxTwilightPoints);
  EXPECT_SAME(maxp->maxStorage, ft_maxp->maxStorage);
  // A font that states 10 is compared as 64, one that states 80 as 80. Adding 0 turns the 16-bit
  // field into an int, since std::max needs two arguments of the same type.
  EXPECT_SAME(std::max(maxp->maxFunctionDefs + 0, 64), ft_maxp->maxFunctionDefs);
  EXPECT_SAME(maxp->maxInstructionDefs, ft_maxp->maxInstructionDefs);
  EXPECT_SAME(maxp->maxStackElements, ft_maxp->maxStackElements);
  EXPECT_SAME(maxp->maxSizeOfInstructions, ft_maxp->maxSizeOfInstructions);
  EXPECT_SAME(maxp->maxComponentElements, ft_maxp->maxComponentElements);
  EXPECT_SAME(maxp->maxComponentDepth, ft_maxp->maxComponentDepth);
}

TEST_P(FreeTypeComparison, OS2AndPost) {
  const auto* os2 = LoadSwapped<TOS2Record>(kTagOS2, kOS2Codes);
  const auto* post = LoadSwapped<TPostHeader>(kTagPost, kPostHeaderCodes);
  const auto* ft_os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
  const auto* ft_post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face_, FT_SFNT_POST));
  // A font without an OS/2 or post table would stop here rather than be read through a null
  // pointer.
  ASSERT_TRUE(os2 && post && ft_os2 && ft_post);

  EXPECT_SAME(os2->version, ft_os2->version);
  EXPECT_SAME(os2->xAvgCharWidth, ft_os2->xAvgCharWidth);
  EXPECT_SAME(os2->usWeightClass, ft_os2->usWeightClass);
  EXPECT_SAME(os2->usWidthClass, ft_os2->usWidthClass);
  EXPECT_SAME(os2->fsType, ft_os2->fsType);
  EXPECT_SAME(os2->ySubscriptXSize, ft_os2->ySubscriptXSize);
  EXPECT_SAME(os2->ySubscriptYSize, ft_os2->ySubscriptYSize);
  EXPECT_SAME(os2->ySubscriptXOffset, ft_os2->ySubscriptXOffset);
  EXPECT_SAME(os2->ySubscriptYOffset, ft_os2->ySubscriptYOffset);
  EXPECT_SAME(os2->ySuperscriptXSize, ft_os2->ySuperscriptXSize);
  EXPECT_SAME(os2->ySuperscriptYSize, ft_os2->ySuperscriptYSize);
  EXPECT_SAME(os2->ySuperscriptXOffset, ft_os2->ySuperscriptXOffset);
  EXPECT_SAME(os2->ySuperscriptYOffset, ft_os2->ySuperscriptYOffset);
  EXPECT_SAME(os2->yStrikeoutSize, ft_os2->yStrikeoutSize);
  EXPECT_SAME(os2->yStrikeoutPosition, ft_os2->yStrikeoutPosition);
  EXPECT_SAME(os2->sFamilyClass, ft_os2->sFamilyClass);
  for (int i = 0; i < 10; ++i) EXPECT_SAME(os2->panose[i], ft_os2->panose[i]);
  EXPECT_SAME(os2->ulCharRange[0], ft_os2->ulUnicodeRange1);
  EXPECT_SAME(os2->ulCharRange[1], ft_os2->ulUnicodeRange2);
  EXPECT_SAME(os2->ulCharRange[2], ft_os2->ulUnicodeRange3);
  EXPECT_SAME(os2->ulCharRange[3], ft_os2->ulUnicodeRange4);
  // The vendor is four characters without a terminating zero, so the length is given for both
  // strings.
  EXPECT_EQ(std::string(os2->achVendID, 4), std::string(reinterpret_cast<const char*>(ft_os2->achVendID), 4));
  EXPECT_SAME(os2->fsSelection, ft_os2->fsSelection);
  EXPECT_SAME(os2->usFirstCharIndex, ft_os2->usFirstCharIndex);
  EXPECT_SAME(os2->usLastCharIndex, ft_os2->usLastCharIndex);
  EXPECT_SAME(os2->sTypoAscender, ft_os2->sTypoAscender);
  EXPECT_SAME(os2->sTypoDescender, ft_os2->sTypoDescender);
  EXPECT_SAME(os2->sTypoLineGap, ft_os2->sTypoLineGap);
  EXPECT_SAME(os2->usWinAscent, ft_os2->usWinAscent);
  EXPECT_SAME(os2->usWinDescent, ft_os2->usWinDescent);
  // The two code page fields came with version 1 of the table. Version 0 ends at byte 78, where
  // the first of them would start.
  if (os2->version >= 1) {
    // Beyond the record the table stays in file order.
    const std::uint8_t* data = reader_.TableData(reader_.FindTable(kTagOS2)).data();
    EXPECT_SAME(BigEndianLong(data + 78), ft_os2->ulCodePageRange1);
    EXPECT_SAME(BigEndianLong(data + 82), ft_os2->ulCodePageRange2);
  }

  EXPECT_SAME(post->formatType, ft_post->FormatType);
  // The reader holds the angle as unsigned and FreeType as signed. Without the cast an angle of
  // -11, stored as 0xFFF50000, would become 4294246400 in a 64-bit long.
  EXPECT_SAME(static_cast<std::int32_t>(post->italicAngle), ft_post->italicAngle);
  EXPECT_SAME(post->underlinePosition, ft_post->underlinePosition);
  EXPECT_SAME(post->underlineThickness, ft_post->underlineThickness);
  EXPECT_SAME(post->isFixedPitch, ft_post->isFixedPitch);
  EXPECT_SAME(post->minMemType42, ft_post->minMemType42);
  EXPECT_SAME(post->maxMemType42, ft_post->maxMemType42);
  EXPECT_SAME(post->minMemType1, ft_post->minMemType1);
  EXPECT_SAME(post->maxMemType1, ft_post->maxMemType1);
}

TEST_P(FreeTypeComparison, NameStrings) {
  Cp1251Converter cp1251;
  ASSERT_TRUE(cp1251.ok());
  // The name table goes through Load because in a large font it may exceed the length limit, which
  // must not count as a failure of the reader.
  const int index = Load(kTagName);
  ASSERT_NE(index, 0);
  // A copy of the bytes is kept for the comparison after the loop, which shows that looking up
  // names leaves the loaded table unchanged.
  const std::vector<std::uint8_t> before(reader_.TableData(index).begin(), reader_.TableData(index).end());
  for (FT_UShort id : {1, 2, 4, 5, 6}) {
    const std::optional<std::string> expected = ExpectedName(face_, id, cp1251);
    // Without this check a name that neither side finds would count as agreement.
    EXPECT_NE(expected, std::nullopt) << "name ID " << id;
    EXPECT_EQ(reader_.NameString(id), expected) << "name ID " << id;
  }
  EXPECT_TRUE(std::equal(before.begin(), before.end(), reader_.TableData(index).begin()));
}

// Variables of one file are initialised in the order they stand in, so the list is defined above
// the places that use it.
const std::vector<std::string> kInstalledFonts = InstalledFonts();

INSTANTIATE_TEST_SUITE_P(DebianFonts, FreeTypeComparison, ::testing::ValuesIn(kInstalledFonts),
                         [](const auto& info) {
                           std::string name = std::filesystem::path(info.param).stem().string();
                           // Googletest allows letters, digits and underscores in the name of a
                           // parameterised test, so DejaVuSans-Bold becomes DejaVuSans_Bold. Two
                           // fonts must not end up with the same name.
                           std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                           return name;
                         });
// With no font installed the suite has no tests, which googletest would otherwise report as a
// failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FreeTypeComparison);

TEST(FreeTypeComparisonFonts, AreInstalled) {
  // The comparison tests simply do not exist when the list is empty. This test shows as skipped in
  // that case, so their absence can be seen in the report.
  if (kInstalledFonts.empty()) GTEST_SKIP() << "none of the Debian font packages is installed";
  SUCCEED();
}

}  // namespace
}  // namespace vez::test
