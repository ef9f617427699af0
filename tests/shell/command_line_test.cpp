// The command line's grammar: numbers, the host window token, "@", the
// rest, and the options handle after the path.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/import_request.h"

namespace vez {
namespace {

// The command line is taken apart in steps, and each step is tested alone on tables of texts.
// JoinArguments makes one line of the program's arguments, ParseCommandLine splits off the leading
// window number and the "@" mark, and SplitImportText parts a path from the number of an options
// block. ConvertNumber holds the number rules that the expected windows and handles follow.
TEST(ConvertNumber, DecimalAndDollarHexadecimalConvertOnlyWhenComplete) {
  // The whole text must be a number: leading blanks and a sign are accepted, a trailing blank is
  // not. Hexadecimal takes a dollar sign, not 0x. $FFFFFFFF still converts, while 4294967296, one
  // more, does not.
  const struct {
    const char* text;
    std::optional<std::int64_t> value;
  } cases[] = {
      {"1234", 1234},      {"$04D2", 1234},   {"$04d2", 1234},   {"+17", 17},
      {"-5", -5},          {"  42", 42},      {"0", 0},          {"$FFFFFFFF", 0xFFFFFFFF},
      {"", std::nullopt},  {"$", std::nullopt}, {"12a", std::nullopt}, {"1234 ", std::nullopt},
      {"0x10", std::nullopt}, {"$G1", std::nullopt}, {"-", std::nullopt},
      {"4294967296", std::nullopt}, {"1 2", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ConvertNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(ParseCommandLine, TheThreeShapesAndTheSilentEnds) {
  // The first blank ends the token, and has_rest records that blank, not what follows it: "1234 "
  // has an empty rest, "1234" has none. A bad token clears the host but the rest is still parsed.
  // 0, -1 and 70000 are numbers, yet not accepted as windows.
  struct Case {
    const char* line;
    bool empty;
    std::optional<HWND> host;
    bool has_rest;
    bool one_shot;
    const char* rest;
  };
  const Case cases[] = {
      {"", true, std::nullopt, false, false, ""},
      {"1234", false, 1234, false, false, ""},                       // dialog
      {"1234 @/f/a.ttf", false, 1234, true, true, "/f/a.ttf"},       // one-shot
      {"1234 /f/a.ttf 77", false, 1234, true, false, "/f/a.ttf 77"}, // resident
      {"$04D2 @x", false, 1234, true, true, "x"},
      {"1234 ", false, 1234, true, false, ""},     // an import of an empty path
      {"1234  x", false, 1234, true, false, " x"}, // no further blanks are skipped
      {"1234 @", false, 1234, true, true, ""},
      {"12a4 @x", false, std::nullopt, true, true, "x"},
      {"1234x", false, std::nullopt, false, false, ""},
      {" 1234 @x", false, std::nullopt, true, false, "1234 @x"},
      {"0 @x", false, std::nullopt, true, true, "x"},
      {"70000 @x", false, std::nullopt, true, true, "x"},
      {"-1 @x", false, std::nullopt, true, true, "x"},
  };
  for (const Case& c : cases) {
    CommandLine cl = ParseCommandLine(c.line);
    EXPECT_EQ(cl.empty, c.empty) << c.line;
    EXPECT_EQ(cl.host_window, c.host) << c.line;
    EXPECT_EQ(cl.has_rest, c.has_rest) << c.line;
    EXPECT_EQ(cl.one_shot, c.one_shot) << c.line;
    EXPECT_EQ(cl.rest, c.rest) << c.line;
  }
}

TEST(ParseCommandLine, OnlyTheFirst255CharactersOfTheTokenCount) {
  // 251 zeros and "1234" fill the 255 characters exactly, so the x is dropped and the number is
  // complete. With "123x" the x is the 255th character, still counts and spoils the number.
  std::string zeros(251, '0');
  EXPECT_EQ(ParseCommandLine(zeros + "1234x").host_window, 1234) << "the x is the 256th";
  EXPECT_EQ(ParseCommandLine(zeros + "123x").host_window, std::nullopt);
}

TEST(SplitImportText, ThePathEndsAtTheFirstBlankAndTheRestMayNameABlock) {
  // Options of 0 mean that no usable handle was given: the number is absent, malformed, zero or
  // too large, as 70000 is. The path is kept in those cases. A leading blank gives an empty path,
  // and the number after it is still read.
  const struct {
    const char* text;
    const char* path;
    HGLOBAL options;
  } cases[] = {
      {"/f/a.ttf", "/f/a.ttf", 0},     {"/f/a.ttf 77", "/f/a.ttf", 77},
      {"/f/a.ttf $4D", "/f/a.ttf", 0x4D}, {"/f/a.ttf 0", "/f/a.ttf", 0},
      {"/f/a.ttf x7", "/f/a.ttf", 0},  {"/f/a.ttf 70000", "/f/a.ttf", 0},
      {"", "", 0},                     {" 77", "", 77},
  };
  for (const auto& c : cases) {
    ImportRequest r = SplitImportText(c.text);
    EXPECT_EQ(r.path, c.path) << c.text;
    EXPECT_EQ(r.options, c.options) << c.text;
  }
  // A null text is accepted and gives an empty path.
  EXPECT_EQ(SplitImportText(nullptr).path, "");
}

TEST(JoinArguments, MakesOneLineWithSingleBlanks) {
  const char* argv[] = {"vez", "1234", "@/f/a.ttf", "77"};
  EXPECT_EQ(JoinArguments(4, argv), "1234 @/f/a.ttf 77");
  // An empty last argument still brings its blank, and ParseCommandLine tells "1234 " from "1234"
  // by that blank.
  const char* trailing[] = {"vez", "1234", ""};
  EXPECT_EQ(JoinArguments(3, trailing), "1234 ");
  // The count, not the array, sets the end: with 1 there is just the program's name, which is left
  // out.
  EXPECT_EQ(JoinArguments(1, argv), "");
}

}  // namespace
}  // namespace vez
