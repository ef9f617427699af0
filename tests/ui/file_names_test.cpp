// The file dialog's name rules: which names a pattern list shows, how a
// long directory line is cut, which typed names are refused, and the
// history of accepted names.
#include <gtest/gtest.h>

#include <string>

#include "ui/file_history.h"
#include "ui/file_names.h"

namespace vez {
namespace {

// A name needs just one pattern of the list to match: NotoSans.otf fails "*.ttf" alone but passes
// "*.ttf;*.otf". Blanks around a pattern and the case of letters do not count, "*.*" also takes a
// name without a dot, and an empty list matches nothing.
TEST(FilePatterns, MatchAsTheDialogFiltersItsList) {
  struct Case {
    const char* name;
    const char* patterns;
    bool match;
  } cases[] = {
      {"DejaVuSans.ttf", "*.ttf", true},
      {"DejaVuSans.TTF", "*.ttf", true},
      {"NotoSans.otf", "*.ttf", false},
      {"NotoSans.otf", "*.ttf;*.otf", true},
      {"NotoSans.otf", " *.ttf ; *.otf ", true},
      {"README", "*.*", true},
      {"README", "*", true},
      {"README", "*.ttf", false},
      {"font.v2.ttf", "*.ttf", true},  // the extension is what follows the last dot
      {"a.ttf", "?.ttf", true},
      {"ab.ttf", "?.ttf", false},
      {"Noto Sans Mono.ttf", "*.ttf", true},
      {"VeryLongFontFileName.ttf", "VeryLongFontFileName.ttf", true},  // no 8.3 cut
      {"arial.ttf", "a*.t?f", true},
      {"times.ttf", "a*.ttf", false},
      {"x.ttf", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesPattern(c.name, c.patterns), c.match) << c.name << " / " << c.patterns;
}

TEST(DirectoryLine, LongPathsKeepTheDrivePrefixAndTheLastLevelsThatFit) {
  // The path is 29 characters long. The cut forms take 18 and 12, so those rooms are exact fits.
  // At room 5 even the shortest form, six characters, is too long and is returned all the same.
  const std::string path = "c:\\fonts\\truetype\\latin\\serif";
  struct Case {
    std::size_t room;
    const char* shown;
  } cases[] = {
      {40, "c:\\fonts\\truetype\\latin\\serif"},
      {18, "c:\\...\\latin\\serif"},
      {12, "c:\\...\\serif"},
      {5, "c:\\..."},
  };
  for (const Case& c : cases) {
    // The caller decides what fits; a character count stands in here for a measured width.
    EXPECT_EQ(ShortenDirectory(path, [&](const std::string& s) { return s.size() <= c.room; }), c.shown) << c.room;
  }
}

// A colon passes only as the second character after a letter: "D:font.ttf" is taken, while ":a",
// "1:a" and the second colon of "c:d:" are refused.
TEST(TypedNames, RefusedForTheCharactersAndColonsTheDialogCannotTake) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"DejaVuSans.ttf", true},
      {"Noto Sans Mono.ttf", true},  // blanks inside are names here
      {"  padded.ttf  ", true},
      {"c:\\fonts\\a.ttf", true},
      {"D:font.ttf", true},
      {"a\"b", false},
      {"a+b", false},
      {"a,b", false},
      {"a<b", false},
      {"a=b", false},
      {"a>b", false},
      {"a...b", false},
      {":a", false},
      {"c:d:", false},
      {"1:a", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidFileName(c.text), c.valid) << c.text;
}

TEST(History, KeepsTheTwentyMostRecentAndMovesARepeatToTheTop) {
  TFileHistory h;
  // Adding f0 to f20 makes 21 entries, so the oldest, f0, drops out and f1 is last.
  for (int i = 0; i < 21; ++i) h.Add("/fonts/f" + std::to_string(i) + ".ttf");
  ASSERT_EQ(h.Count(), kFileHistoryEntries);
  EXPECT_EQ(h.Entries().front(), "/fonts/f20.ttf");
  EXPECT_EQ(h.Entries().back(), "/fonts/f1.ttf");
  // A repeat moves instead of being added: the count stays, and f20 slips to second place.
  h.Add("/fonts/f5.ttf");
  EXPECT_EQ(h.Count(), kFileHistoryEntries);
  EXPECT_EQ(h.Entries().front(), "/fonts/f5.ttf");
  EXPECT_EQ(h.Entries()[1], "/fonts/f20.ttf");
  const std::string long_path = "/" + std::string(300, 'x') + ".ttf";
  h.Add(long_path);
  EXPECT_EQ(h.Entries().front(), long_path) << "kept whole: a cut path names another file";
}

}  // namespace
}  // namespace vez
