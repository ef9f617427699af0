// A native file that cannot be written whole is no result: vez runs (under
// vez-host, resident) with a limit on the size of the files it writes, as
// a full disk would stop it, and a font whose native file is larger than
// the limit fails with "Font Error 8437", leaving no file behind, while a
// smaller one before and after it still converts in the same vez.
#include <gtest/gtest.h>

#include "tests/hostile/hostile_fonts.h"
#include "tests/hostile/hostile_run.h"

namespace vez::test {
namespace {

constexpr std::size_t kFileSizeLimit = 4096;
constexpr const char* kWriteFailed = "Font Error 8437";

// A font of `glyphs` squares mapped from U+0041 on.
Bytes SquaresFont(std::size_t glyphs) {
  SampleFontSpec recipe;
  recipe.glyphs.resize(glyphs);
  for (std::size_t g = 0; g < glyphs; ++g) {
    recipe.glyphs[g].contours = {Square(static_cast<std::int16_t>(g), 0, 100)};
    if (g > 0) recipe.glyphs[g].unicodes = {static_cast<std::uint16_t>(0x40 + g)};
  }
  return SampleFont(recipe).Build();
}

TEST(HostileWriteFailure, ANativeFileCutShortIsNoResult) {
  if (!CanLimitChildren()) GTEST_SKIP() << "prlimit (util-linux) is needed to limit vez's file size";
  HostileSandbox sandbox;
  ASSERT_TRUE(sandbox.ok()) << "vez, vez-host and vez-convert must be built";
  const Bytes small = SquaresFont(2);
  const Bytes large = SquaresFont(100);
  const std::optional<Bytes> smallConverted = sandbox.Converted(small);
  const std::optional<Bytes> largeConverted = sandbox.Converted(large);
  ASSERT_TRUE(smallConverted && largeConverted);
  ASSERT_LT(smallConverted->size(), kFileSizeLimit) << "the small font's file must fit";
  ASSERT_GT(largeConverted->size(), kFileSizeLimit) << "the large font's file must not";

  const std::string smallPath = sandbox.PutFont("small", small);
  const std::string largePath = sandbox.PutFont("large", large);
  const ResidentRun run =
      sandbox.RunResident({smallPath, largePath, smallPath, largePath}, 60000, {.fileSize = kFileSizeLimit});
  ASSERT_FALSE(run.process.timed_out) << run.process.err;
  EXPECT_FALSE(run.vezKilled) << "a write past the limit must fail, not kill: " << run.process.err;
  EXPECT_TRUE(run.closed) << run.process.err;
  EXPECT_TRUE(run.strays.empty()) << "left behind: " << run.strays.front();
  ASSERT_EQ(run.imports.size(), 4u);
  for (std::size_t i = 0; i < run.imports.size(); ++i) {
    const ImportReply& reply = run.imports[i];
    SCOPED_TRACE("import " + std::to_string(i + 1));
    ASSERT_TRUE(reply.replied) << run.process.err;
    if (i % 2 == 0) {
      ASSERT_TRUE(reply.path);
      EXPECT_TRUE(ReadBytes(*reply.path) == *smallConverted);
      EXPECT_TRUE(reply.messages.empty()) << reply.messages.front();
    } else {
      EXPECT_FALSE(reply.path) << "a file cut short was handed over";
      EXPECT_EQ(reply.messages, std::vector<std::string>{kWriteFailed});
    }
  }
}

}  // namespace
}  // namespace vez::test
