// vez-convert as a program: options, exit status, messages, atomic output,
// the summary line and several fonts at once.
#include <filesystem>
#include <regex>

#include "nativefile/native_reader.h"
#include "nativefile/native_records.h"
#include "tests/support/file_size_limit.h"
#include "tests/tools/vez_convert_run.h"

namespace vez::test {
namespace {

// Records of one tag in a native file; -1 when the file cannot be read.
int CountRecords(const std::string& path, std::uint16_t tag) {
  // The result -1 stays apart from 0, which means a file that reads to its end without such a
  // record. SelectedBlocksDecideASubset relies on this: it expects -1 where no output was made.
  NativeFileReader reader;
  if (!reader.Open(path)) return -1;
  int count = 0;
  // The loop ends through a return inside it. An error after some records gives -1 and drops the
  // count so far, so a file damaged near its end cannot pass with a partial count.
  for (;;) {
    NativeRecord rec;
    const NativeFileReader::Step step = reader.Next(rec);
    if (step == NativeFileReader::Step::Error) return -1;
    if (step == NativeFileReader::Step::End) return count;
    if (rec.tag == tag) ++count;
  }
}

// Googletest builds a new fixture object for each test, so each has its own dir_. The helpers
// write a file there and return its full path, which lets a call stand directly in an argument
// list or a table of cases.
class VezConvertProgram : public ::testing::Test {
 protected:
  // The tests compare exact directory listings after a run, so whatever RunProgram puts in dir_
  // must not show up in DirectoryNames.
  ProgramRun Convert(const std::vector<std::string>& args) { return RunProgram(dir_, "vez-convert", args); }
  std::string Path(const std::string& name) const { return dir_.path(name); }
  // The file is on disk once the call returns. Tests that compare listings therefore call this
  // before they take the first listing.
  std::string Font(const std::string& name, const FontBuilder& font) {
    WriteFont(Path(name), font);
    return Path(name);
  }
  std::string EmptyFile(const std::string& name) {
    WriteWholeFile(Path(name), Bytes{});
    return Path(name);
  }
  // A sparse file just past the largest size a stream can hold: it takes no room.
  std::string HugeFile(const std::string& name) {
    // resize_file changes an existing file and throws for a missing one, so the file is created
    // empty first.
    WriteWholeFile(Path(name), Bytes{});
    // 1 << 31 is 2147483648, one more than the largest signed 32-bit number. The shift is done in
    // uintmax_t because it would not fit an int.
    std::filesystem::resize_file(Path(name), std::uintmax_t{1} << 31);
    return Path(name);
  }

  ScratchDir dir_;
};

TEST_F(VezConvertProgram, ConvertsAFontIntoAFileThatReadsBack) {
  // Glyph count and entry count differ on purpose: of the 4 glyphs one has no code, so the dump
  // below must show 3 entries.
  const std::string font = Font("squares.ttf", SquareFont(4));
  const ProgramRun r = Convert({font, "-o", Path("out.zod")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Without --summary a successful run prints nothing on either stream.
  EXPECT_EQ(r.out, "");
  // The full listing is compared, in name order, so a temporary file left beside the output would
  // fail the test as surely as a missing out.zod.
  EXPECT_EQ(DirectoryNames(Path("")), (std::vector<std::string>{"out.zod", "squares.ttf"}));
  // A second program reads the result, so the test shows more than that a file of some kind was
  // written.
  const ProgramRun dump = RunProgram(dir_, "vez-dump", {Path("out.zod")});
  EXPECT_EQ(dump.status, 0) << dump.err;
  EXPECT_NE(dump.out.find("3 glyph entries, 1 kerning pair, 0 warnings"), std::string::npos) << dump.out;
}

TEST_F(VezConvertProgram, SummaryLineAddsUpTheGlyphs) {
  const std::string squares = Font("squares.ttf", SquareFont(4));
  const std::string composite = Font("composite.ttf", CompositeFont());
  // The counts field is a piece of a regular expression, not plain text, which is why the plus
  // signs in the cases are escaped.
  struct Case {
    std::vector<std::string> args;
    std::string counts;
  };
  // The parts must add up to the glyph total: 4 = 3 + 0 + 1 + 0 for the squares, 5 = 3 + 0 + 1 + 1
  // for the composite font. With --skip-empty=no the empty glyph moves from the last part to the
  // first, giving 5 = 4 + 0 + 1 + 0.
  const Case cases[] = {
      {{squares},
       "4 glyphs = 3 written \\+ 0 left out by the subset \\+ 1 without a code \\+ 0 empty skipped; 3 entries; "
       "composites 0 as references, 0 as outlines; 1 kerning pair"},
      {{composite},
       "5 glyphs = 3 written \\+ 0 left out by the subset \\+ 1 without a code \\+ 1 empty skipped; 3 entries; "
       "composites 1 as references, 0 as outlines; 0 kerning pairs"},
      {{"--paste-composites=yes", composite}, ".*composites 0 as references, 1 as outlines.*"},
      {{"--skip-empty=no", composite}, "5 glyphs = 4 written \\+ 0 left out by the subset \\+ 1 without a code \\+ 0.*"},
  };
  // All cases write to the same out.zod, so from the second one on the converter also has to
  // replace an output that already exists.
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--summary"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"-o", Path("out.zod")});
    const ProgramRun r = Convert(args);
    EXPECT_EQ(r.status, 0) << r.err;
    // regex_match has to cover the whole output, and a dot does not match a line break, so this
    // also proves that one line and nothing else is printed. The leading part covers the path; the
    // end is a time in seconds with three decimals.
    const std::regex line(".*\\.ttf: " + c.counts + "; [0-9]+\\.[0-9]{3} s\n");
    EXPECT_TRUE(std::regex_match(r.out, line)) << r.out;
  }
}

TEST_F(VezConvertProgram, FailureSaysWhatTheMessageBoxWouldAndLeavesNoFile) {
  // Each broken font is a working SquareFont(3) with one table changed, so the message can be
  // traced to that table alone.
  FontBuilder noCmap = SquareFont(3);
  noCmap.Remove("cmap");
  FontBuilder bigKern = SquareFont(3);
  // 70000 bytes is past the 65520 named in the expected message. The length is what counts here,
  // so the content is just zeros.
  bigKern.Replace("kern", Bytes(70000, 0));
  FontBuilder noGlyf = SquareFont(3);
  noGlyf.Remove("glyf");
  struct Case {
    std::string font;
    std::string text;
  };
  // Building this array also writes the files: the Font, EmptyFile and HugeFile calls run before
  // the loop starts. Path("absent.ttf") makes no file, and Path("") is the scratch directory
  // itself.
  const Case cases[] = {
      {Font("nocmap.ttf", noCmap), "Missing table: \"cmap\""},
      {Font("bigkern.ttf", bigKern),
       "kern 11170\n  the kern table is 70000 bytes long, longer than the 65520 bytes the host reads; "
       "--large-tables=yes converts it"},
      {Path("absent.ttf"), "Can not Read File (no such file)"},
      {Path(""), "Can not Read File (is a directory)"},
      {EmptyFile("empty.ttf"), "Can not Read File (empty file)"},
      {HugeFile("huge.ttf"), "Can not Read File (larger than the 2 GB the reader can address)"},
      {Font("noglyf.ttf", noGlyf), "not converted: the font has no glyph data (glyf and loca)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    // The listing is taken per case and after all inputs exist, so the only difference a run could
    // make is a file of its own.
    const std::vector<std::string> before = DirectoryNames(Path(""));
    const ProgramRun r = Convert({c.font, "-o", Path("out.zod")});
    // Status 1 means that a font was not converted; a wrong command line gives 2, as UsageErrors
    // checks.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vez-convert: " + c.font + ": " + c.text + "\n");
    EXPECT_EQ(DirectoryNames(Path("")), before);  // neither OUT nor a temporary file
  }
}

// A disk that fills while the file is written: the limit on file sizes
// (which the program inherits) stops the write halfway.
TEST_F(VezConvertProgram, AFileCutShortIsNoOutputAndLeavesNothing) {
  // The font needs enough glyphs to push the output past the 4096 bytes allowed below; a small one
  // would convert without meeting the limit.
  const std::string font = Font("large.ttf", SquareFont(100));
  const std::vector<std::string> before = DirectoryNames(Path(""));
  ProgramRun r;
  {
    // The font is written before the limit begins, and the inner block ends the limit's life
    // before anything is checked. The limit belongs to this process and is passed on to the
    // program it starts.
    FileSizeLimit disk_full(4096);  // the native file is larger
    r = Convert({font, "-o", Path("out.zod")});
  }
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vez-convert: " + font + ": Font Error 8437\n");
  EXPECT_EQ(DirectoryNames(Path("")), before);  // neither OUT nor a temporary file
}

TEST_F(VezConvertProgram, LargeTablesOptionAcceptsLongTables) {
  FontBuilder bigKern = SquareFont(3);
  // This is the same 70000-byte table that FailureSaysWhatTheMessageBoxWouldAndLeavesNoFile sees
  // refused when the option is not given.
  bigKern.Replace("kern", Bytes(70000, 0));
  const std::string font = Font("bigkern.ttf", bigKern);
  const ProgramRun r = Convert({"--large-tables=yes", font, "-o", Path("out.zod")});
  EXPECT_EQ(r.status, 0) << r.err;
  // Two of the three glyphs become entries; the remaining one has no code.
  EXPECT_EQ(CountRecords(Path("out.zod"), kTagGlyphOpen), 2);
}

TEST_F(VezConvertProgram, UsageErrors) {
  // Both fonts are valid, so every error below comes from the command line and not from reading a
  // font.
  const std::string font = Font("squares.ttf", SquareFont(3));
  const std::string other = Font("other.ttf", SquareFont(3));
  struct Case {
    std::vector<std::string> args;
    std::string problem;
  };
  const Case cases[] = {
      {{}, "no font to convert"},
      {{font}, "no output: give -o OUT"},
      {{font, "-o"}, "-o needs the output file or directory"},
      {{"--skip-empty=maybe", font, "-o", Path("x.zod")}, "--skip-empty takes yes or no, not \"maybe\""},
      {{"--frobnicate", font, "-o", Path("x.zod")}, "unknown option --frobnicate"},
      {{"--select-block=Klingon", font, "-o", Path("x.zod")}, "--select-block: no block of the subset list is \"Klingon\""},
      {{font, other, "-o", Path("x.zod")}, "several fonts need -o to name an existing directory"},
      {{font, "-o", font}, "the output " + font + " is the font " + font + " itself"},
  };
  for (const Case& c : cases) {
    const ProgramRun r = Convert(c.args);
    EXPECT_EQ(r.status, 2) << c.problem;
    // Only the first line is compared, so more text may follow it. If there is no line break, find
    // gives npos and substr returns the whole text.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "vez-convert: " + c.problem);
  }
  // One check after the loop is enough: nothing removes x.zod between the cases, so a file made by
  // any of them would still be here.
  EXPECT_FALSE(std::filesystem::exists(Path("x.zod")));
}

TEST_F(VezConvertProgram, HelpExplainsEveryOption) {
  const ProgramRun r = Convert({"--help"});
  EXPECT_EQ(r.status, 0);
  // The list is kept by hand. An option added to the program has to be added here as well to be
  // covered.
  for (const char* option : {"-o OUT", "--skip-empty=yes|no", "--paste-composites=yes|no", "--translate-mac=yes|no",
                             "--large-tables=yes|no", "--select-block=TEXT", "--summary", "exit status"})
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

TEST_F(VezConvertProgram, SeveralFontsIntoADirectoryInTheirOrder) {
  // The directory has to exist before the run, because several fonts with any other -o are a usage
  // error.
  std::filesystem::create_directory(Path("out"));
  FontBuilder broken = SquareFont(3);
  broken.Remove("cmap");
  // The order c, a, broken, b is not alphabetical, so sorted output would not match. The broken
  // font stands before a good one to show that the run goes on after a failure.
  const std::vector<std::string> fonts = {Font("c.ttf", SquareFont(3)), Font("a.ttf", SquareFont(5)),
                                          Font("broken.ttf", broken), Font("b.ttf", SquareFont(4))};
  std::vector<std::string> args = {"--summary"};
  args.insert(args.end(), fonts.begin(), fonts.end());
  args.insert(args.end(), {"-o", Path("out")});
  const ProgramRun r = Convert(args);
  // One failed font makes the status 1 for the whole run, although the other three files are
  // written.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(DirectoryNames(Path("out")), (std::vector<std::string>{"a.zod", "b.zod", "c.zod"}));
  // The total adds the converted fonts: 3 + 5 + 4 = 12 glyphs, 2 + 4 + 3 = 9 written and one
  // without a code in each. The broken font counts among the 4 fonts but has no line of its own
  // here.
  const std::regex lines(
      ".*c\\.ttf: 3 glyphs = 2 written .*\n.*a\\.ttf: 5 glyphs = 4 written .*\n.*b\\.ttf: 4 glyphs = 3 written .*\n"
      "total of 4 fonts \\(1 not converted\\): 12 glyphs = 9 written \\+ 0 left out by the subset \\+ 3 without a "
      "code \\+ 0 empty skipped; 9 entries; .*\n");
  EXPECT_TRUE(std::regex_match(r.out, lines)) << r.out;
  EXPECT_EQ(r.err, "vez-convert: " + fonts[2] + ": Missing table: \"cmap\"\n");
}

TEST_F(VezConvertProgram, OptionsReachTheConversion) {
  // Glyph 3 is a composite of glyphs 1 and 2; glyph 4 is empty and mapped.
  const std::string font = Font("composite.ttf", CompositeFont());

  // The two numbers are counts of records in the output: kTagComponents for references and
  // kTagGlyphOpen for entries.
  struct Case {
    std::vector<std::string> options;
    int references, entries;
  };
  const Case cases[] = {
      {{}, 1, 3},                                      // references; the empty glyph left out
      {{"--paste-composites=yes"}, 0, 3},              // pasted
      {{"--skip-empty=no"}, 1, 4},                     // the empty glyph kept
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {font, "-o", Path("out.zod")});
    const ProgramRun r = Convert(args);
    // A failed run has to end the test here, since the counts below would otherwise be taken from
    // the out.zod of the case before.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(CountRecords(Path("out.zod"), kTagComponents), c.references) << testing::PrintToString(c.options);
    EXPECT_EQ(CountRecords(Path("out.zod"), kTagGlyphOpen), c.entries) << testing::PrintToString(c.options);
  }
}

TEST_F(VezConvertProgram, SelectedBlocksDecideASubset) {
  // 700 named glyphs: 1 to 256 Cyrillic, 257 to 500 Latin Extended-A and
  // -B, the rest unmapped.
  SampleFontSpec recipe;
  // Format 2.0 of the post table is the one that carries a name index for each glyph and a list of
  // names.
  PostFields post{.formatType = 0x00020000};
  for (int g = 0; g < 700; ++g) {
    SampleGlyph glyph{.contours = {Square(0, 0, 100)}};
    // Glyph 1 gets 0x0400 and glyph 256 gets 0x04FF, which fills the Cyrillic block exactly.
    if (g >= 1 && g <= 256) glyph.unicodes = {static_cast<std::uint16_t>(0x0400 + g - 1)};
    // Glyph 257 gets 0x0100 and glyph 500 gets 0x01F3. That makes 128 codes up to 0x017F and 116
    // from 0x0180 on. Glyph 0 and glyphs 501 to 699 stay without a code, 200 in all.
    if (g >= 257 && g <= 500) glyph.unicodes = {static_cast<std::uint16_t>(0x0100 + g - 257)};
    recipe.glyphs.push_back(glyph);
    // Indexes below 258 mean the standard Macintosh glyph names, so the font's own names start at
    // 258: glyph 5 has index 263 and the name g5.
    post.glyphNameIndex.push_back(static_cast<std::uint16_t>(258 + g));
    post.names.push_back("g" + std::to_string(g));
  }
  FontBuilder builder = SampleFont(recipe);
  builder.Replace("post", PostTable(post));
  const std::string font = Font("big.ttf", builder);
  struct Case {
    std::vector<std::string> options;
    int status;
    int entries;       // -1: no file
    std::string said;  // on standard error
  };
  // Without options 128 + 116 + 256 = 500 glyphs are kept, and the 200 unmapped ones would make
  // 700. A choice made by the program is reported on standard error with status 0, while a choice
  // made by option is silent. A block can be named by its first code, its name in any case shown
  // here, or its full title.
  const Case cases[] = {
      // List order: Latin Extended-A, -B, Cyrillic; Unmapped's 200 would pass 639.
      {{},
       0,
       500,
       ": Select Subset to Import: kept Latin Extended-A (128), Latin Extended-B (116), Cyrillic (256); left "
       "out Unmapped (200); choose others with vez-convert --select-block=NAME\n"},
      {{"--select-block=0400"}, 0, 256, ""},
      {{"--select-block=cyrillic"}, 0, 256, ""},  // a block's name alone
      {{"--select-block=0400-04FF Cyrillic", "--select-block=Unmapped"}, 0, 455, ""},
      // Named blocks that select nothing in this font: a usage error.
      {{"--select-block=Arabic", "--select-block=Hebrew"},
       2,
       -1,
       ": --select-block selects nothing in this font: no block of it is \"Arabic\", \"Hebrew\"; its blocks "
       "are Latin Extended-A (128), Latin Extended-B (116), Cyrillic (256), Unmapped (200)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    // The last case expects no file, so the output of the case before has to go first. In the
    // first case there is nothing to remove and the result of the call is ignored.
    std::remove(Path("out.zod").c_str());
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {font, "-o", Path("out.zod")});
    const ProgramRun r = Convert(args);
    ASSERT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(CountRecords(Path("out.zod"), kTagGlyphOpen), c.entries);
    // An empty text means that standard error must be empty too, not merely that no message is
    // checked.
    EXPECT_EQ(r.err, c.said.empty() ? "" : "vez-convert: " + font + c.said);
  }
}

}  // namespace
}  // namespace vez::test
