// vez-host as its user runs it: where the native files of several imports
// go, the font paths the protocol cannot carry, and how it waits for vez.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/shell/host_link_programs.h"
#include "tests/support/sample_font.h"

namespace vez {
namespace {

namespace fs = std::filesystem;
using test::ProgramSandbox;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A small font of its own family, so that each font's native file differs.
void WriteFont(const std::string& path, const std::u16string& family) {
  test::SampleFontSpec recipe;
  recipe.familyName = family;
  recipe.glyphs.push_back({});
  recipe.glyphs.push_back({{test::Square(100, 0, 400)}, {u'A'}});
  test::Bytes bytes = test::SampleFont(recipe).Build();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

class VezHost : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sandbox_.ok()) << "vez and vez-host must be built";
    fs::create_directory(space_.file("fonts"));
    fs::create_directory(space_.file("out"));
  }
  std::string Font(const std::string& name) const { return space_.file("fonts/" + name); }
  std::string Out(const std::string& name = "") const { return space_.file("out") + (name.empty() ? "" : "/" + name); }

  // What vez-convert writes for the font: the host's import writes the same.
  std::string Converted(const std::string& font) const {
    const std::string out = space_.file("batch.zod");
    test::ProcessResult r = test::RunProcess({test::BinPath("vez-convert"), font, "-o", out});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return ReadAll(out);
  }

  test::ScratchSpace space_;
  ProgramSandbox sandbox_;
};

TEST_F(VezHost, SeveralResidentImportsEachKeepTheirFileInTheDirectory) {
  WriteFont(Font("Alpha.ttf"), u"Alpha");
  WriteFont(Font("Beta.ttf"), u"Beta");
  WriteFont(Font("gamma"), u"Gamma");
  auto r = sandbox_.RunHost({"--mode=resident", Font("Alpha.ttf"), Font("Beta.ttf"), Font("missing.ttf"),
                             Font("gamma"), "-o", Out()});
  ASSERT_FALSE(r.timed_out) << r.err;
  EXPECT_EQ(r.exit_code, 1) << "the missing font brought no file" << r.out << r.err;
  for (const char* name : {"Alpha", "Beta"}) {
    const std::string copy = ReadAll(Out(std::string(name) + ".zod"));
    EXPECT_FALSE(copy.empty()) << name << "\n" << r.out;
    EXPECT_TRUE(copy == Converted(Font(std::string(name) + ".ttf"))) << name << " has its own font's file";
  }
  EXPECT_TRUE(ReadAll(Out("gamma.zod")) == Converted(Font("gamma"))) << "a name without .ttf keeps it whole";
  EXPECT_FALSE(fs::exists(Out("missing.zod")));
  EXPECT_NE(r.out.find("copied to " + Out("Beta.zod")), std::string::npos) << r.out;
  EXPECT_TRUE(fs::is_empty(sandbox_.tmp_dir())) << "every temporary file was taken over and removed";
}

TEST_F(VezHost, OneFontGoesToTheFileNamedOrIntoTheDirectoryNamed) {
  WriteFont(Font("Alpha.ttf"), u"Alpha");
  for (const char* mode : {"--mode=one-shot", "--mode=resident"}) {
    auto to_file = sandbox_.RunHost({mode, Font("Alpha.ttf"), "-o", Out("mine.bin")});
    EXPECT_EQ(to_file.exit_code, 0) << mode << to_file.err;
    EXPECT_TRUE(ReadAll(Out("mine.bin")) == Converted(Font("Alpha.ttf"))) << mode;
    auto to_dir = sandbox_.RunHost({mode, Font("Alpha.ttf"), "-o", Out()});
    EXPECT_EQ(to_dir.exit_code, 0) << mode << to_dir.err;
    EXPECT_TRUE(ReadAll(Out("Alpha.zod")) == Converted(Font("Alpha.ttf"))) << mode;
    fs::remove(Out("Alpha.zod"));
  }
}

TEST_F(VezHost, RefusesWhatItCannotCarryOrWhereFilesWouldMeet) {
  WriteFont(Font("Alpha.ttf"), u"Alpha");
  fs::create_directory(space_.file("other"));
  const std::string long_path = "/" + std::string(300, 'x') + ".ttf";
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--mode=one-shot", Font("my font.ttf")}, "cannot contain a blank"},
      {{"--mode=resident", Font("Alpha.ttf"), Font("my font.ttf")}, "cannot contain a blank"},
      {{"--mode=resident", Font("Alpha.ttf"), long_path}, "at most 255 characters"},
      {{"--mode=resident", Font("Alpha.ttf"), Font("Alpha.ttf"), "-o", Out("one.zod")},
       "several fonts need -o to name an existing directory"},
      {{"--mode=resident", Font("Alpha.ttf"), Font("Alpha.ttf"), "-o", Out()}, "both be copied to"},
      {{"--mode=resident", Font("Alpha.ttf"), space_.file("other/Alpha.ttf"), "-o", Out()}, "both be copied to"},
      {{Font("Alpha.ttf"), "-o", Font("Alpha.ttf")}, "would overwrite the font"},
      {{"--mode=dialog", "-o", Out()}, "needs --choose"},
  };
  for (const auto& c : cases) {
    auto r = sandbox_.RunHost(c.args);
    EXPECT_EQ(r.exit_code, 2) << c.says << "\n" << r.out << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: vez-host"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(Out()));
  }
  EXPECT_FALSE(fs::exists(sandbox_.runtime_dir() + "/vez")) << "no vez was started";
}

// A stand-in for vez that connects to nobody and ends after a while: the
// host waits for it without waking up on a timer, and learns of its end.
// The host's switches are counted over that while only, so that whatever
// its start cost on a loaded machine (page faults waiting for the disk)
// does not count as waking up.
TEST_F(VezHost, WaitsForVezAsleepAndNoticesItsEnd) {
  const std::string fake = sandbox_.bin("vez");
  const std::string switches = space_.file("switches.txt");
  const std::string count_switches = "grep '^voluntary_ctxt_switches' /proc/$PPID/status >> " + switches + "\n";
  fs::remove(fake);
  std::ofstream(fake) << "#!/bin/sh\n" << count_switches << "sleep 1\n" << count_switches << "exit 3\n";
  fs::permissions(fake, fs::perms::owner_all);
  auto r = sandbox_.RunHost({Font("Alpha.ttf")});
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("vez ended without a reply (exit status 3)"), std::string::npos) << r.err;
  const std::vector<std::string> lines = test::Lines(ReadAll(switches));
  ASSERT_EQ(lines.size(), 2u);
  long counts[2] = {};
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(lines[i].rfind("voluntary_ctxt_switches:", 0), 0u) << lines[i];
    counts[i] = std::stol(lines[i].substr(lines[i].find(':') + 1));
  }
  // A wake-up every 20 ms would come to about 50 in that second.
  EXPECT_LT(counts[1] - counts[0], 15) << "vez-host woke up while nothing happened: " << counts[0] << " switches before the second, "
                                      << counts[1] << " after it";
}

}  // namespace
}  // namespace vez
