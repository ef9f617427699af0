// Hostile fonts through a host: one resident vez imports every hostile font
// of a group, each followed by the good font. A hostile import ends as a
// failed import must (exactly one message, or none where silence is the
// rule; no native file for the host; the temporary file gone) or, where
// the damage can be passed over, converts as a fresh process converts it;
// and the good font after it still converts exactly as it should, in the
// same vez.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/hostile/hostile_fonts.h"
#include "tests/hostile/hostile_run.h"

namespace vez::test {
namespace {

// Generous: a hung import is killed long before, by this limit or the
// limits test's own.
constexpr int kRunTimeoutMs = kSanitized ? 600000 : 120000;

struct Group {
  const char* name;
  std::vector<HostileCase> (*make)();
};

std::vector<HostileCase> FileDamage() {
  std::vector<HostileCase> cases = DirectoryDamage();
  for (auto more : {LocationDamage, SixteenMegabyteFonts}) {
    std::vector<HostileCase> next = more();
    cases.insert(cases.end(), next.begin(), next.end());
  }
  return cases;
}

std::vector<HostileCase> GlyphDamage() {
  std::vector<HostileCase> cases = SimpleGlyphDamage();
  for (auto more : {CompositeDamage, CompositeAmplification, PointBudgetFonts}) {
    std::vector<HostileCase> next = more();
    cases.insert(cases.end(), next.begin(), next.end());
  }
  return cases;
}

std::vector<HostileCase> TableDamage() {
  std::vector<HostileCase> cases = CharMapDamage();
  for (auto more : {NameAndPostDamage, KernDamage, HugeCountFonts}) {
    std::vector<HostileCase> next = more();
    cases.insert(cases.end(), next.begin(), next.end());
  }
  return cases;
}

void PrintTo(const Group& group, std::ostream* os) { *os << group.name; }

const Group kGroups[] = {
    {"Truncated", TruncatedFonts},
    {"FileDamage", FileDamage},
    {"GlyphDamage", GlyphDamage},
    {"TableDamage", TableDamage},
};

class HostileImports : public ::testing::TestWithParam<Group> {
 protected:
  void SetUp() override { ASSERT_TRUE(sandbox_.ok()) << "vez, vez-host and vez-convert must be built"; }

  // The file handed over equals what a fresh vez-convert makes of `font`.
  void ExpectConvertedAs(const ImportReply& reply, const Bytes& font, const char* what) {
    ASSERT_TRUE(reply.path) << "no native file";
    const std::optional<Bytes> expected = sandbox_.Converted(font);
    ASSERT_TRUE(expected) << "vez-convert does not convert " << what;
    EXPECT_TRUE(ReadBytes(*reply.path) == *expected) << "the native file differs from " << what << "'s";
  }

  void ExpectOutcome(const HostileCase& c, const ImportReply& reply) {
    ASSERT_TRUE(reply.replied) << "vez gave no reply";
    switch (c.outcome) {
      case Outcome::Converts:
        EXPECT_TRUE(reply.messages.empty()) << reply.messages.front();
        ExpectConvertedAs(reply, c.font, "the same font");
        if (c.sameAs) ExpectConvertedAs(reply, *c.sameAs, "the repaired font");
        return;
      case Outcome::Fails:
        EXPECT_FALSE(reply.path) << "a failed import handed over " << *reply.path;
        EXPECT_EQ(reply.messages, std::vector<std::string>{c.message});
        return;
      case Outcome::FailsSilently:
        EXPECT_FALSE(reply.path);
        EXPECT_TRUE(reply.messages.empty()) << reply.messages.front();
        return;
      case Outcome::Survives:
        if (reply.path) {
          EXPECT_TRUE(reply.messages.empty()) << reply.messages.front();
          ExpectConvertedAs(reply, c.font, "the same font");
          return;
        }
        [[fallthrough]];
      case Outcome::FailsSomehow:
        EXPECT_FALSE(reply.path);
        ASSERT_EQ(reply.messages.size(), 1u);
        EXPECT_TRUE(IsFilterErrorText(reply.messages.front())) << reply.messages.front();
        return;
    }
  }

  HostileSandbox sandbox_;
};

TEST_P(HostileImports, EachFailsAsItMustAndTheNextImportIsSound) {
  std::vector<HostileCase> cases = GetParam().make();
  if (kSanitized) std::erase_if(cases, [](const HostileCase& c) { return c.costly; });
  const Bytes good = GoodFont();
  const std::string goodPath = sandbox_.PutFont("good", good);
  std::vector<std::string> fonts = {goodPath};
  for (const HostileCase& c : cases) {
    fonts.push_back(sandbox_.PutFont(c.name, c.font));
    fonts.push_back(goodPath);
  }

  const ResidentRun run = sandbox_.RunResident(fonts, kRunTimeoutMs);
  ASSERT_FALSE(run.process.timed_out) << run.process.err;
  EXPECT_FALSE(run.vezKilled) << run.process.err;
  EXPECT_TRUE(run.closed) << "vez-host never got to close vez: " << run.process.err;
  EXPECT_TRUE(run.strays.empty()) << "left behind: " << run.strays.front();
  ASSERT_EQ(run.imports.size(), fonts.size());

  for (std::size_t i = 0; i < fonts.size(); ++i) {
    const ImportReply& reply = run.imports[i];
    if (i % 2 == 0) {
      SCOPED_TRACE(i == 0 ? std::string("the good font, first") : "the good font after " + cases[i / 2 - 1].name);
      ASSERT_TRUE(reply.replied) << run.process.err;
      EXPECT_TRUE(reply.messages.empty()) << reply.messages.front();
      ExpectConvertedAs(reply, good, "the good font");
    } else {
      SCOPED_TRACE(cases[i / 2].name);
      ExpectOutcome(cases[i / 2], reply);
    }
    std::error_code ec;
    if (reply.path) std::filesystem::remove(*reply.path, ec);  // the host's file, done with
  }
}

INSTANTIATE_TEST_SUITE_P(Groups, HostileImports, ::testing::ValuesIn(kGroups),
                         [](const ::testing::TestParamInfo<Group>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vez::test
