// vez-dump and vez-proof as programs: exit status, where their output goes, --help.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi/png_file.h"
#include "tests/nativefile/native_test_files.h"
#include "tests/nativefile/sample_native_file.h"

namespace vez {
namespace {

// The status stays -1 unless the command ended by a normal exit, so it cannot be mistaken for one
// of the programs' own codes 0, 1 and 2.
struct RunResult {
  int status = -1;
  std::string out, err;
};

// The fixture writes one sample native file and runs a program on it through the shell. It serves
// the vez-proof tests too, under the alias further down.
class VezDumpProgramTest : public ::testing::Test {
 protected:
  // When an assertion fails in SetUp, googletest skips the test body, so no test runs without its
  // sample file.
  void SetUp() override { ASSERT_TRUE(test::WriteSampleNativeFile(sample_)); }

  // Inside single quotes the shell takes every character as it is except the quote itself. That
  // one is written by closing the quotes, adding an escaped quote and opening them again: it's
  // becomes 'it'\''s'.
  static std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }

  RunResult run(const std::vector<std::string>& args, const char* program = "vez-dump") {
    std::string command = quoted(std::string(VEZ_BIN_DIR) + "/" + program);
    for (const std::string& a : args) command += " " + quoted(a);
    // Both streams go to fixed names in dir_, so each run replaces the text of the one before.
    // That is why the contents are read into the result at once.
    command += " >" + quoted(dir_.path("stdout")) + " 2>" + quoted(dir_.path("stderr"));
    RunResult r;
    int raw = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, and WEXITSTATUS has a meaning only
    // when WIFEXITED holds.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    auto text = [](const test::ByteVector& b) { return std::string(b.begin(), b.end()); };
    r.out = text(test::ReadWholeFile(dir_.path("stdout")));
    r.err = text(test::ReadWholeFile(dir_.path("stderr")));
    return r;
  }

  test::ScratchDir dir_;
  // Members are initialised in the order of their declaration, so dir_ has to stay above this
  // line.
  std::string sample_ = dir_.path("sample.zod");
};

TEST_F(VezDumpProgramTest, ListsAGoodFile) {
  RunResult r = run({sample_});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("1201 (0x04B1) len 15: outline 3 nodes: move 0 0, line 100 0, line 0 100\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("summary: 60 records, 3 glyph entries, 1 kerning pair, 0 warnings\n"),
            std::string::npos);

  // The code may be given in hexadecimal: 0xC0 is 192. The dump shows it as the bytes C0 00, low
  // byte first.
  r = run({"--glyph", "0xC0", "--hex", sample_});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("len 2: code C0 00\n"), std::string::npos);
}

// A bad file: exit status 1 and exactly one line on standard error.
TEST_F(VezDumpProgramTest, BadFilesExitWithOneErrorLine) {
  test::ByteVector whole = test::ReadWholeFile(sample_);
  std::string cut = dir_.path("cut.zod");
  // The cut falls right after the four bytes at offsets 196 to 199 that begin a record. Its 2 data
  // bytes are then missing entirely, which gives the 0 left in the message.
  test::WriteWholeFile(cut, test::ByteVector(whole.begin(), whole.begin() + 200));
  std::string text = dir_.path("text.zod");
  // The first four characters, n, o, t and a space, are the bytes 6E 6F 74 20 that the message
  // reports as found.
  test::WriteWholeFile(text, {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
  std::string pipe = dir_.path("pipe.zod");
  // Opening a pipe for plain reading waits until somebody writes to it. The program has to notice
  // the file type, or this test would hang instead of failing.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{cut}, "vez-dump: " + cut +
                  ": offset 196: record 1212 (0x04BC) holds 2 data bytes but only 0 are left "
                  "before the end of the file\n"},
      {{text}, "vez-dump: " + text +
                   ": offset 0: not a native font file: signature FF 4E 56 53 expected, found 6E "
                   "6F 74 20\n"},
      {{dir_.path("none.zod")}, "vez-dump: " + dir_.path("none.zod") +
                                    ": offset 0: cannot open: No such file or directory\n"},
      {{"--glyph", "7", sample_}, "vez-dump: " + sample_ + ": no glyph entry with code 7\n"},
      {{pipe}, "vez-dump: " + pipe + ": offset 0: cannot open: not a regular file\n"},
  };
  for (const Case& c : cases) {
    // The file is the last argument in each case, so it names the case in a failure message.
    SCOPED_TRACE(c.args.back());
    RunResult r = run(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
  }
}

TEST_F(VezDumpProgramTest, OneGlyphAsSvg) {
  RunResult r = run({"--svg", "192", sample_});
  EXPECT_EQ(r.status, 0) << r.err;
  // Searching backwards from position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(r.out.rfind("<?xml", 0), 0u);
  // These are the points 0 0, 100 0 and 0 100 moved by 10 and -5.
  EXPECT_NE(r.out.find("d=\"M10 -5 L110 -5 L10 95 Z\""), std::string::npos) << r.out;

  r = run({"--svg", "66", sample_});
  // 66 is a valid code that the file lacks, so the status is 1 and not the 2 of a usage error.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vez-dump: " + sample_ + ": no glyph entry with code 66\n");
}

TEST_F(VezDumpProgramTest, HelpAndUsageErrors) {
  RunResult help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: vez-dump [--hex] [--glyph CODE] FILE\n", 0), 0u);
  EXPECT_NE(help.out.find("exit status"), std::string::npos);

  // 70000 is past 65535, the largest 16-bit code, and -1 is below zero, so both are refused as
  // arguments. A code in range without an entry gives status 1 instead, as with 7 and 66 above.
  const std::vector<std::string> wrong[] = {
      {}, {"--glyph"}, {"--glyph", "70000", sample_}, {"--glyph", "-1", sample_},
      {"--frobnicate", sample_}, {sample_, sample_}, {"--svg", sample_}, {"--svg", "65", "--hex", sample_},
  };
  for (const auto& args : wrong) {
    RunResult r = run(args);
    EXPECT_EQ(r.status, 2);
    // The usage text after an error belongs on standard error, so that redirected output stays
    // empty; --help prints it on standard output.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("usage: vez-dump"), std::string::npos);
  }
}

using VezProofProgramTest = VezDumpProgramTest;

TEST_F(VezProofProgramTest, DrawsASheetAndOneGlyph) {
  const std::string sheet = dir_.path("sheet.png");
  // The sample has 3 entries, so two columns are both filled and the sheet's width, 217 pixels,
  // depends on the option alone.
  RunResult r = run({sample_, "--columns", "2", "-o", sheet}, "vez-proof");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("sample.zod: Sample Sans, 3 glyph entries\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("wrote " + sheet + "\n"), std::string::npos) << r.out;
  Raster picture;
  ASSERT_TRUE(LoadPng(sheet, &picture));
  EXPECT_EQ(picture.width(), 2 * 16 + 2 * 92 + 1);  // margins and two cells of the smallest width

  // Without -o the picture is expected beside the input, named after the file and the code:
  // sample.zod and 192 give sample-192.png.
  r = run({sample_, "--glyph", "192"}, "vez-proof");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(LoadPng(dir_.path("sample-192.png"), &picture)) << r.out;

  r = run({sample_, "--glyph", "66", "-o", dir_.path("none.png")}, "vez-proof");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vez-proof: " + sample_ + ": no glyph entry with code 66\n");

  // The sample is in the native format, which FreeType does not know, so it serves as an
  // unreadable font to compare against.
  r = run({sample_, "--against", sample_, "-o", dir_.path("none.png")}, "vez-proof");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("not a font FreeType can read"), std::string::npos) << r.err;
}

TEST_F(VezProofProgramTest, HelpAndUsageErrors) {
  RunResult help = run({"--help"}, "vez-proof");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: vez-proof FILE", 0), 0u);
  // A size of 4 and a column count of 0 are well-formed numbers, yet they are refused as usage
  // errors like a missing value or a second file.
  const std::vector<std::string> wrong[] = {
      {}, {"--glyph"}, {"--size", "4", sample_}, {"--columns", "0", sample_}, {"--frobnicate", sample_},
      {sample_, sample_},
  };
  for (const auto& args : wrong) {
    RunResult r = run(args, "vez-proof");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage: vez-proof"), std::string::npos);
  }
}

}  // namespace
}  // namespace vez
