/*
 * Exercises INI settings through the Windows-style profile calls, through a snapshot of a file and
 * through IniDocument. The profile tests work on files in a fresh ScratchDir, and those that write
 * compare the whole file byte for byte, so that an edit is seen to leave comments, spacing and
 * order alone. The IniDocument tests need no file and pin down the parsing rules, including that a
 * changed document reads back as it did before.
 */
#include "platform/kernel/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/kernel/ini_document.h"
#include "tests/kernel/scratch_dir.h"

namespace vez {
namespace {

using test::ReadWholeFile;
using test::ScratchDir;
using test::WriteWholeFile;

// The starting text of several tests. Its padded value, its comment inside a section and its blank
// lines show what reading trims and what writing must keep. WritingKeepsEverythingElse spells the
// same text out in its expected results, so a change here has to be made there too.
const char* const kSettings =
    "; settings of the font tools\n"
    "[Pref]\n"
    "UserLevel = yes   \n"
    "\n"
    "[TrueTypeImport]\n"
    "directory=/home/user/fonts/*.ttf\n"
    "SkipEmpty=no\n"
    "; keep this note\n"
    "\n"
    "[Other]\n"
    "colour=12\n";

// Reads one value through a buffer that starts full of X, so an empty result has to come from the
// call and not from a zeroed buffer. The returned count must equal the length of the text. The
// size includes the null and must be at least 1.
std::string read(const std::string& file, const char* section, const char* key, const char* def,
                 int size = 80) {
  std::vector<char> buffer(static_cast<std::size_t>(size), 'X');
  const int n = GetPrivateProfileString(section, key, def, buffer.data(), size, file.c_str());
  EXPECT_EQ(static_cast<std::size_t>(n), std::string(buffer.data()).size());
  return buffer.data();
}

TEST(Profile, ReadsValuesWithDefaultsAndLengthLimits) {
  ScratchDir dir;
  const std::string file = dir.file("krv.ini");
  WriteWholeFile(file, kSettings);
  // The size counts the null: 10 leaves the nine characters /home/use, and 1 leaves an empty
  // string. A null default reads as an empty one.
  const struct {
    const char* section;
    const char* key;
    const char* def;
    int size;
    std::string value;
  } cases[] = {
      {"Pref", "UserLevel", "No", 80, "yes"},
      {"pref", "userlevel", "No", 80, "yes"},
      {"TRUETYPEIMPORT", "Directory", "*.ttf", 80, "/home/user/fonts/*.ttf"},
      {"TrueTypeImport", "directory", "*.ttf", 10, "/home/use"},
      {"TrueTypeImport", "Autohint", "Yes", 80, "Yes"},
      {"TrueTypeImport", "Autohint", nullptr, 80, ""},
      {"Missing", "SkipEmpty", "Yes", 80, "Yes"},
      {"Pref", "SkipEmpty", "Yes", 80, "Yes"},  // a key of another section
      {"Other", "colour", "", 1, ""},
  };
  // A snapshot of the file, read once, gives what each read gives.
  const ProfileSnapshot snapshot(file);
  for (const auto& c : cases) {
    EXPECT_EQ(read(file, c.section, c.key, c.def, c.size), c.value) << c.section << "/" << c.key;
    // Get takes its limit without the null, hence one less than the buffer size.
    EXPECT_EQ(snapshot.Get(c.section, c.key, c.def ? c.def : "", static_cast<std::size_t>(c.size - 1)), c.value)
        << c.section << "/" << c.key;
  }
  EXPECT_EQ(GetPrivateProfileInt("Other", "colour", 5, file.c_str()), 12u);
  // The key is there but its text is no number, which gives 0; the default is only for a missing
  // key.
  EXPECT_EQ(GetPrivateProfileInt("Pref", "UserLevel", 5, file.c_str()), 0u);
  EXPECT_EQ(GetPrivateProfileInt("Other", "none", 5, file.c_str()), 5u);
}

TEST(Profile, MissingOrUnreadableFileReadsAsDefaults) {
  ScratchDir dir;
  EXPECT_EQ(read(dir.file("none.ini"), "Pref", "UserLevel", "No"), "No");
  EXPECT_EQ(read(dir.path(), "Pref", "UserLevel", "No"), "No");  // a directory
  // This call takes no default, so the caller can tell a missing value from an empty one.
  EXPECT_FALSE(ReadProfileValue(dir.file("none.ini"), "Pref", "UserLevel"));
  EXPECT_EQ(ProfileSnapshot(dir.file("none.ini")).Get("Pref", "UserLevel", "No", 9), "No");
  EXPECT_EQ(ProfileSnapshot(dir.path()).Get("Pref", "UserLevel", "No", 9), "No");
}

TEST(Profile, ListsTheKeysOfASection) {
  ScratchDir dir;
  const std::string file = dir.file("krv.ini");
  WriteWholeFile(file, kSettings);
  char buffer[64];
  // A null key asks for the names of the keys, each ended by a null, with one more null after the
  // last. The count leaves out that final null: two names of nine letters with their nulls make
  // 20, and the 21 bytes compared include it. The comment line in the section is not listed.
  const int n = GetPrivateProfileString("TrueTypeImport", nullptr, "", buffer, sizeof buffer, file.c_str());
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n) + 1), std::string("directory\0SkipEmpty\0", 21));
  EXPECT_EQ(buffer[n], '\0');
}

TEST(Profile, WritingKeepsEverythingElse) {
  // A null value removes the key, and a null key removes the section together with its comment and
  // the blank line after it. A replaced key keeps the spelling the file has, and a new key goes
  // before the blank line that ends its section.
  const struct {
    const char* name;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
  } cases[] = {
      {"replace a value", "truetypeimport", "DIRECTORY", "/fonts/*.ttf",
       "; settings of the font tools\n[Pref]\nUserLevel = yes   \n\n[TrueTypeImport]\n"
       "directory=/fonts/*.ttf\nSkipEmpty=no\n; keep this note\n\n[Other]\ncolour=12\n"},
      {"add a key after the section's last line", "TrueTypeImport", "Optimize", "yes",
       "; settings of the font tools\n[Pref]\nUserLevel = yes   \n\n[TrueTypeImport]\n"
       "directory=/home/user/fonts/*.ttf\nSkipEmpty=no\n; keep this note\nOptimize=yes\n\n[Other]\ncolour=12\n"},
      {"add a section at the end", "New", "k", "v",
       std::string(kSettings) + "\n[New]\nk=v\n"},
      {"remove a key", "Pref", "UserLevel", nullptr,
       "; settings of the font tools\n[Pref]\n\n[TrueTypeImport]\n"
       "directory=/home/user/fonts/*.ttf\nSkipEmpty=no\n; keep this note\n\n[Other]\ncolour=12\n"},
      {"remove a section", "TrueTypeImport", nullptr, nullptr,
       "; settings of the font tools\n[Pref]\nUserLevel = yes   \n\n[Other]\ncolour=12\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own directory and file, so no edit builds on the one before.
    ScratchDir dir;
    const std::string file = dir.file("krv.ini");
    WriteWholeFile(file, kSettings);
    EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, file.c_str()));
    EXPECT_EQ(ReadWholeFile(file), c.after);
  }
}

TEST(Profile, RoundTripsAndKeepsWindowsLineEnds) {
  ScratchDir dir;
  const std::string file = dir.file("krv.ini");
  WriteWholeFile(file, "[A]\r\nx=1\r\n");
  // The added lines, the blank one before the new section included, take the line ends the file
  // already uses.
  ASSERT_TRUE(WritePrivateProfileString("B", "y", "два", file.c_str()));
  // Blanks around a value are dropped on writing, which loses nothing because reading trims them
  // too.
  ASSERT_TRUE(WritePrivateProfileString("A", "x", "  2  ", file.c_str()));
  EXPECT_EQ(ReadWholeFile(file), "[A]\r\nx=2\r\n\r\n[B]\r\ny=два\r\n");
  EXPECT_EQ(read(file, "b", "Y", ""), "два");
  // A new file is made when there is none.
  const std::string fresh = dir.file("fresh.ini");
  // In a new file the section begins on the first line, without the blank line that goes before a
  // section added to existing text.
  ASSERT_TRUE(WritePrivateProfileString("TrueTypeImport", "SkipEmpty", "yes", fresh.c_str()));
  EXPECT_EQ(ReadWholeFile(fresh), "[TrueTypeImport]\nSkipEmpty=yes\n");
}

TEST(Profile, WritesThatCannotBeMadeChangeNothing) {
  ScratchDir dir;
  const std::string file = dir.file("krv.ini");
  WriteWholeFile(file, kSettings);
  // None of these could be read back as the setting that was asked for. The key a=b with value 1,
  // for example, would give the line a=b=1, which looks the same as key a with value b=1.
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } refused[] = {
      {"Pref", "UserLevel", "yes\n[Evil]\nx=1"},  // would make a new section
      {"Pref", "a=b", "1"},
      {"Pr]ef", "k", "1"},
      {"Pref", "", "1"},
      {"", "k", "1"},
      {nullptr, "k", "1"},
  };
  for (const auto& r : refused) EXPECT_FALSE(WritePrivateProfileString(r.section, r.key, r.value, file.c_str()));
  EXPECT_EQ(ReadWholeFile(file), kSettings);
  // A file in a directory that does not exist, and a directory in place of
  // the file: harmless failures.
  EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", dir.file("no/such/krv.ini").c_str()));
  EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", dir.path().c_str()));
  // A file too large to be a profile is never rewritten.
  const std::string big = dir.file("big.ini");
  // Four bytes of header line, the semicolons and one line break make a file five bytes over the
  // limit.
  WriteWholeFile(big, "[A]\n" + std::string(kMaxProfileFile, ';') + "\n");
  EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", big.c_str()));
  EXPECT_EQ(std::filesystem::file_size(big), kMaxProfileFile + 5);
  // Only krv.ini and big.ini may be here; a temporary file from a failed write would raise the
  // count.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "no temporary left";
}

TEST(Profile, ReplacesTheFileAtomicallyKeepingItsMode) {
  ScratchDir dir;
  const std::string file = dir.file("krv.ini");
  WriteWholeFile(file, kSettings);
  // With a common umask a new file gets 0644, and one from mkstemp 0600, so finding 0640
  // afterwards shows that the mode was carried over.
  chmod(file.c_str(), 0640);
  struct stat before {};
  stat(file.c_str(), &before);
  ASSERT_TRUE(WritePrivateProfileString("Pref", "UserLevel", "no", file.c_str()));
  struct stat after {};
  stat(file.c_str(), &after);
  // The old file still exists until the rename, so the new one cannot have been given the same
  // inode number by chance.
  EXPECT_NE(before.st_ino, after.st_ino) << "a new file renamed into place";
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  // What the file says already leaves it as it is.
  ASSERT_TRUE(WritePrivateProfileString("Pref", "UserLevel", "no", file.c_str()));
  struct stat again {};
  stat(file.c_str(), &again);
  EXPECT_EQ(again.st_ino, after.st_ino) << "an unchanged file is not rewritten";
  EXPECT_EQ(read(file, "Pref", "UserLevel", ""), "no");
  // Through a symbolic link the link stays and its file changes.
  const std::string link = dir.file("link.ini");
  std::filesystem::create_symlink(file, link);
  // A rename onto the link's own path would put a plain file in place of the link and leave
  // krv.ini saying no.
  ASSERT_TRUE(WritePrivateProfileString("Pref", "UserLevel", "yes", link.c_str()));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(read(file, "Pref", "UserLevel", ""), "yes");
}

TEST(IniDocument, NamesAndValuesAsTheFileHasThem) {
  // Blanks around section names, keys and values do not count. Where two sections share a name the
  // first value is found, so key gives a value and not second. A header that lacks its closing
  // bracket still opens its section.
  const IniDocument doc(
      "top=before any section\n[ Spaced ]\n  key  =  a value  \n;hidden=1\nnoequals\n[Spaced]\nkey=second\n"
      "[Empty]\nkey=\n[Open\nk=v\n");
  EXPECT_FALSE(doc.Get("", "top"));
  EXPECT_EQ(doc.Get("spaced", "KEY"), "a value");
  EXPECT_FALSE(doc.Get("Spaced", ";hidden"));
  EXPECT_FALSE(doc.Get("Spaced", "noequals"));
  // A key with nothing after the equals sign has an empty value, which is not the same as no
  // value.
  EXPECT_EQ(doc.Get("Empty", "key"), "");
  EXPECT_EQ(doc.Get("Open", "k"), "v");
  EXPECT_TRUE(SameNameIgnoringCase("TrueTypeImport", "TRUETYPEIMPORT"));
}

// Carriage returns that end a line without a line break read as the rewrite
// of the file will read them back.
TEST(IniDocument, CarriageReturnsAtTheEndReadAsALineEnd) {
  // Set has to end the unfinished last line before it adds one, and the new text must parse to the
  // same k. The third text has no k, so before is empty and has to stay empty.
  for (const char* text : {"[Pref]\nk=v\r\r", "[Pref]\r\nk=v\r\r", "[Pref\r\r"}) {
    IniDocument doc(text);
    const std::optional<std::string> before = doc.Get("Pref", "k");
    ASSERT_TRUE(doc.Set("Pref", "added", "1")) << text;
    const IniDocument again(doc.Text());
    EXPECT_EQ(again.Get("Pref", "k"), before) << text;
    EXPECT_EQ(again.Get("Pref", "added"), "1") << text;
  }
  // The loop only compares two readings with each other, and would pass if both were wrong in the
  // same way; this line fixes the value itself.
  EXPECT_EQ(IniDocument("[Pref]\nk=v\r\r").Get("Pref", "k"), "v");
  EXPECT_FALSE(SameNameIgnoringCase("Pref", "Pre"));
}

}  // namespace
}  // namespace vez
