// vez-convert --info against FreeType's reading of the same fields: the
// names through its SFNT name access, the OS/2, head and post values
// through its table access, on three installed fonts of different styles.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "tests/support/child_process.h"

namespace vez::test {
namespace {

// Turns the printed listing into a map from label to text and holds each entry against FreeType's
// value, written out the way the listing prints it. The comparisons are therefore between strings,
// and a changed label or layout fails just as a wrong value does. Names are looked up in a set
// instead, because one font may carry the same name in several records. Fonts that are absent are
// passed over, and the first test skips only when it compared none. The second test needs no
// FreeType: it hands the program a text file.
const char* const kFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSerif-BoldItalic.ttf",
    "/usr/share/fonts/truetype/freefont/FreeMonoBold.ttf",
};

// "  Label:   text" lines of one font's block, by label.
std::map<std::string, std::string> Fields(const std::string& out) {
  std::map<std::string, std::string> fields;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t colon = line.find(':');
    // Requiring two leading blanks drops the line with the font's path, and it also keeps colon -
    // 2 below from going under zero. The first colon ends the label, so a value may hold colons
    // itself.
    if (line.rfind("  ", 0) != 0 || colon == std::string::npos) continue;
    std::size_t start = colon + 1;
    while (start < line.size() && line[start] == ' ') ++start;
    // For "  Weight:   400" the colon is at 8, so the label is the 6 characters from 2 on, and the
    // text starts after the blanks at 12. A repeated label keeps its last text.
    fields[line.substr(2, colon - 2)] = line.substr(start);
  }
  return fields;
}

std::string Utf16ToUtf8(const FT_Byte* text, FT_UInt length) {
  iconv_t cd = iconv_open("UTF-8", "UTF-16BE");
  // A UTF-16 unit of two bytes becomes at most three bytes of UTF-8, so twice the length is always
  // room enough.
  std::string in(reinterpret_cast<const char*>(text), length), out(length * 2 + 4, '\0');
  char* inp = in.data();
  char* outp = out.data();
  std::size_t inLeft = in.size(), outLeft = out.size();
  iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  // iconv counts outLeft down by what it wrote, so this cuts off the unused zero bytes.
  out.resize(out.size() - outLeft);
  return out;
}

// Every text FreeType finds for a name ID (Macintosh Roman records taken as
// ASCII, Windows records as UTF-16).
std::set<std::string> NameTexts(FT_Face face, FT_UShort nameId) {
  std::set<std::string> texts;
  for (FT_UInt i = 0; i < FT_Get_Sfnt_Name_Count(face); ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != nameId) continue;
    // The record's string has no terminating zero, so both branches pass its length. Records of
    // other platforms are left out.
    if (name.platform_id == TT_PLATFORM_MICROSOFT)
      texts.insert(Utf16ToUtf8(name.string, name.string_len));
    else if (name.platform_id == TT_PLATFORM_MACINTOSH)
      texts.insert(std::string(reinterpret_cast<const char*>(name.string), name.string_len));
  }
  return texts;
}

std::string Panose(const FT_Byte* panose) {
  std::string text;
  // Each number takes a blank and at least two places: 2, 11, 6 gives "  2 11  6", and "2 11  6"
  // once the front is trimmed.
  for (int i = 0; i < 10; ++i) {
    char group[8];
    std::snprintf(group, sizeof group, " %2u", unsigned{panose[i]});
    text += group;
  }
  return text.substr(text.find_first_not_of(' '));  // the listing drops the leading blanks
}

std::string YesNo(bool on) { return on ? "yes" : "no"; }

TEST(FontInfoVsFreeType, EveryFieldMatches) {
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  int compared = 0;
  for (const char* path : kFonts) {
    if (!std::filesystem::exists(path)) continue;
    FT_Face face;
    ASSERT_EQ(FT_New_Face(library, path, 0, &face), 0) << path;
    const ProcessResult run = RunProcess({std::string(VEZ_BIN_DIR) + "/vez-convert", "--info", path});
    ASSERT_EQ(run.exit_code, 0) << path << run.err;
    // Not const, because operator[] adds an empty text for a label the listing lacks. The
    // expectation then fails with that empty text.
    std::map<std::string, std::string> f = Fields(run.out);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
    const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    // FreeType returns null for a table the font lacks. The tables belong to the face, so they are
    // read before FT_Done_Face.
    ASSERT_TRUE(os2 && head && post) << path;
    EXPECT_TRUE(NameTexts(face, 4).count(f["Full name"])) << path << ": " << f["Full name"];
    EXPECT_TRUE(NameTexts(face, 2).count(f["Style"])) << path << ": " << f["Style"];
    EXPECT_TRUE(NameTexts(face, 6).count(f["PostScript name"])) << path;
    EXPECT_TRUE(NameTexts(face, 5).count(f["Version"])) << path << ": " << f["Version"];
    EXPECT_EQ(f["Weight"], std::to_string(os2->usWeightClass)) << path;
    // The ID is four bytes without a terminator. The string takes exactly four, and c_str() then
    // ends it at the first zero byte of a shorter ID.
    EXPECT_EQ(f["Vendor"], std::string(reinterpret_cast<const char*>(os2->achVendID), 4).c_str()) << path;
    EXPECT_EQ(f["PANOSE"], Panose(os2->panose)) << path;
    // The field is signed. Unsigned, 0x0805 splits into 8 and 5, and a high byte of 0xFF reads as
    // 255 instead of -1.
    const auto familyClass = static_cast<FT_UShort>(os2->sFamilyClass);
    EXPECT_EQ(f["Family class"], std::to_string(familyClass >> 8)) << path;
    EXPECT_EQ(f["Family subclass"], std::to_string(familyClass & 0xFF)) << path;
    EXPECT_EQ(f["Box"], std::to_string(head->xMin) + " " + std::to_string(head->yMin) + " " +
                            std::to_string(head->xMax) + " " + std::to_string(head->yMax))
        << path;
    EXPECT_EQ(f["Units per em"], std::to_string(head->Units_Per_EM)) << path;
    // The angle is 16.16 fixed point, so the shift leaves whole degrees: 0xFFF40000 becomes -12
    // and is expected as "-12.0".
    EXPECT_EQ(f["Italic angle"], std::to_string(static_cast<FT_Short>(post->italicAngle >> 16)) + ".0") << path;
    EXPECT_EQ(f["Fixed pitch"], YesNo(os2->panose[3] == 9)) << path;
    EXPECT_EQ(f["Italic"], YesNo(os2->fsSelection & 1)) << path;
    EXPECT_EQ(f["Bold"], YesNo(os2->fsSelection & 0x20)) << path;
    bool unicodeMap = false;
    for (int i = 0; i < face->num_charmaps; ++i)
      unicodeMap = unicodeMap || (face->charmaps[i]->platform_id == 3 && face->charmaps[i]->encoding_id == 1);
    EXPECT_EQ(f["Unicode map"], YesNo(unicodeMap)) << path;
    FT_Done_Face(face);
    ++compared;
  }
  FT_Done_FreeType(library);
  // Comes after the clean-up because GTEST_SKIP returns from the test at once.
  if (compared == 0) GTEST_SKIP() << "none of the fonts is installed";
}

TEST(FontInfoVsFreeType, AFileThatIsNoFontSaysSoAndFailsTheRun) {
  ScratchSpace scratch;
  const std::string text = scratch.file("notes.ttf");
  std::FILE* file = std::fopen(text.c_str(), "w");
  ASSERT_TRUE(file);
  std::fputs("not a font\n", file);
  // Closing flushes the text to disk, so the child process finds the whole file.
  std::fclose(file);
  const ProcessResult run = RunProcess({std::string(VEZ_BIN_DIR) + "/vez-convert", "--info", text});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, text + "\n  Not a TrueType font\n");
}

}  // namespace
}  // namespace vez::test
