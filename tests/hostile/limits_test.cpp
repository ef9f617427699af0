// Every hostile input of up to 16 MB converts or fails by itself within
// 5 seconds of processor time and 512 MB of address space: vez-convert
// (with every table loaded whatever its length, the most work the settings
// allow) runs on each under those limits and must end with its own exit
// status, neither killed for its time nor ended by a signal (a refused
// allocation that was not handled ends in one).
//
// The time bound is processor time, not time on the clock, so that the
// verdict is the same on one processor as on many: the runs share whatever
// processors there are. A wide clock bound stays, for a run that waits on
// something and uses no processor time at all.
//
// Under AddressSanitizer the address space cannot be limited (its shadow
// memory alone is larger) and everything runs many times slower: the
// memory limit is left out, the time limit widened, and the inputs made
// only to take time are left out.
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <thread>

#include "tests/hostile/hostile_fonts.h"
#include "tests/hostile/hostile_run.h"

namespace vez::test {
namespace {

constexpr int kCpuLimitSeconds = 5;
constexpr int kSanitizedSlowdown = 20;
constexpr std::size_t kAddressSpaceLimit = 512u << 20;
constexpr unsigned kParallelRuns = 4;
// The clock bound of one run: all runs at a time sharing a single
// processor, each using its whole processor time, twice over.
constexpr int kClockBoundFactor = 2 * kParallelRuns;
constexpr const char* kConvertPrefix = "vez-convert: ";

struct LimitedRun {
  std::string name;
  std::string font;
  ProcessResult result;
};

TEST(HostileLimits, EveryInputConvertsOrFailsInTimeAndMemory) {
  if (!CanLimitChildren()) GTEST_SKIP() << "prlimit (util-linux) is needed to limit vez-convert";
  HostileSandbox sandbox;
  ASSERT_TRUE(sandbox.ok()) << "vez-convert must be built";
  std::vector<LimitedRun> runs;
  for (HostileGenerator make : AllGenerators()) {
    for (const HostileCase& c : make()) {
      if (!(kSanitized && c.costly)) runs.push_back({c.name, sandbox.PutFont(c.name, c.font), {}});
    }
  }
  runs.push_back({"the good font", sandbox.PutFont("good", GoodFont()), {}});

  ChildLimits limits;
  if (!kSanitized) limits.addressSpace = kAddressSpaceLimit;
  limits.cpuSeconds = kSanitized ? kCpuLimitSeconds * kSanitizedSlowdown : kCpuLimitSeconds;
  const int timeLimit = *limits.cpuSeconds * 1000 * kClockBoundFactor;
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < runs.size(); i = next++) {
      const std::string output = sandbox.Path("out-" + std::to_string(i) + ".zod");
      runs[i].result = sandbox.RunConvert(runs[i].font, {"--large-tables=yes"}, output, timeLimit, limits);
      std::remove(output.c_str());
    }
  };
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < kParallelRuns; ++t) workers.emplace_back(work);
  for (std::thread& w : workers) w.join();

  for (const LimitedRun& run : runs) {
    SCOPED_TRACE(run.name);
    const ProcessResult& r = run.result;
    EXPECT_FALSE(r.timed_out) << "still running after " << timeLimit << " ms on the clock";
    EXPECT_NE(r.signal, SIGXCPU) << "used more than " << *limits.cpuSeconds << " s of processor time";
    EXPECT_EQ(r.signal, 0) << r.err;
    ASSERT_TRUE(r.exit_code == 0 || r.exit_code == 1) << "exit status " << r.exit_code << ": " << r.err;
    if (r.exit_code == 1) {
      // One line, the font and the text the message box would show.
      const std::string line = kConvertPrefix + run.font + ": ";
      EXPECT_EQ(r.err.rfind(line, 0), 0u) << r.err;
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    } else {
      // Nothing, or the line that says which blocks a subset kept.
      const std::string subset = kConvertPrefix + run.font + ": Select Subset to Import: ";
      if (!r.err.empty()) {
        EXPECT_EQ(r.err.rfind(subset, 0), 0u) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
      }
    }
  }
}

}  // namespace
}  // namespace vez::test
