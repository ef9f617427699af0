// Replays every kept input through its fuzz target, in the ordinary test
// run: the crashers found by fuzzing (tests/regress/data/<target>/, each
// one fixed) and the seed corpora (fuzz/corpus/<target>/). A crash, a
// sanitizer report or a broken promise (FuzzCheck) fails the suite.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fuzz/targets/fuzz_targets.h"

namespace vez::fuzz {

// Names a target in the test's listing.
void PrintTo(const FuzzTarget& target, std::ostream* out) { *out << target.name; }

namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = VEZ_SOURCE_DIR;
const fs::path kFolders[] = {kSourceDir / "tests/regress/data", kSourceDir / "fuzz/corpus"};

// Kept inputs that still fail, as "TARGET/FILE" (tests/regress/still_failing.txt,
// which says for each what is wrong). They stay on disk so that the fix can
// be checked by taking their line out.
std::set<std::string> StillFailing() {
  std::set<std::string> names;
  std::ifstream in(kSourceDir / "tests/regress/still_failing.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line.front() == '#') continue;
    names.insert(line.substr(0, line.find(' ')));
  }
  return names;
}

std::vector<std::uint8_t> ReadInput(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The files kept for a target, in name order so that a failure names the
// same file every run.
std::vector<fs::path> KeptInputs(std::string_view target) {
  std::vector<fs::path> files;
  for (const fs::path& folder : kFolders) {
    const fs::path dir = folder / std::string(target);
    if (!fs::is_directory(dir)) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
      if (entry.is_regular_file() && entry.path().filename().string().front() != '.') files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

class ReplayTest : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(ReplayTest, EveryKeptInputRunsThrough) {
  const FuzzTarget target = GetParam();
  const std::set<std::string> stillFailing = StillFailing();
  for (const fs::path& file : KeptInputs(target.name)) {
    if (stillFailing.count(std::string(target.name) + "/" + file.filename().string()) != 0) continue;
    // Named before it runs: a crash ends the program before any report.
    std::cout << "replaying " << file.string() << std::endl;
    const std::vector<std::uint8_t> input = ReadInput(file);
    target.entry(input);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, ReplayTest, ::testing::ValuesIn(AllFuzzTargets().begin(), AllFuzzTargets().end()),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });

// A folder of kept inputs that names no target would never be replayed.
TEST(ReplayFolders, EachNamesATarget) {
  for (const fs::path& folder : kFolders) {
    if (!fs::is_directory(folder)) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      if (!entry.is_directory()) continue;
      EXPECT_NE(FindFuzzTarget(entry.path().filename().string()), nullptr) << entry.path();
    }
  }
}

TEST(ReplayFolders, SeedsExistForEveryTarget) {
  for (const FuzzTarget& target : AllFuzzTargets()) {
    EXPECT_TRUE(fs::is_directory(kSourceDir / "fuzz/corpus" / std::string(target.name))) << target.name;
  }
}

}  // namespace
}  // namespace vez::fuzz
