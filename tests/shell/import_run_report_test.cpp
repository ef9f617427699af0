// What the one message box of a failed import says, for every code of the
// table and the rules around it.
#include <gtest/gtest.h>

#include <string>

#include "shell/error_texts.h"
#include "shell/import_run.h"
#include "truetype/error_state.h"

namespace vez {
namespace {

struct ReportCase {
  std::int16_t code;
  const char* message;  // the error message before the report
  const char* shown;    // nullptr: nothing is shown
};

class ErrorReportTest : public ::testing::TestWithParam<ReportCase> {
 protected:
  void TearDown() override { SetGlobalError(kErrNone, ""); }
};

TEST_P(ErrorReportTest, ShowsTheTextOfTheTable) {
  SetGlobalError(GetParam().code, GetParam().message);
  const bool shown = ComposeErrorReport();
  if (GetParam().shown == nullptr) {
    EXPECT_FALSE(shown);
  } else {
    ASSERT_TRUE(shown);
    EXPECT_EQ(ErrorMessage, GetParam().shown);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ErrorReportTest,
    ::testing::Values(ReportCase{1, "", "Can not Read File"}, ReportCase{2, "", "Can not Read File"},
                      ReportCase{3, "", "Can not Read File"}, ReportCase{4, "", "Can not Read File"},
                      ReportCase{5, "", "Can not Read File"}, ReportCase{14, "", "Invalid Font Header"},
                      ReportCase{21, "", "Invalid Font Data"}, ReportCase{101, "", "Invalid Glyf Data"},
                      ReportCase{102, "", "Invalid Composite Data"},
                      ReportCase{103, "", "Usupported Mapping Data"},
                      ReportCase{104, "", "Usupported PS Names Format"}, ReportCase{105, "", "Too Big Glyph"},
                      ReportCase{106, "", "Invalid Glyf Flags"}, ReportCase{107, "", "Invalid Font Mapping"},
                      ReportCase{108, "", "Font Error 108"}, ReportCase{8437, "", "Font Error 8437"},
                      ReportCase{-3, "", "Font Error -3"},
                      // A message is shown as it is, instead of the code's text.
                      ReportCase{23, "kern 11170", "kern 11170"}, ReportCase{1, "Elsewhere", "Elsewhere"},
                      ReportCase{8401, "Still shown", "Still shown"}, ReportCase{0, "Code 0", "Code 0"},
                      // A missing table's tag, in double quotes.
                      ReportCase{21, "cmap", "Missing table: \"cmap\""},
                      ReportCase{21, "0123456789012345678901234567890123456789",
                                 "Missing table: \"0123456789012345678901234567890123"},
                      // Silent failures.
                      ReportCase{0, "", nullptr}, ReportCase{8401, "", nullptr}));

TEST(ErrorTextsTest, CodesOutsideTheTableNameTheirNumber) {
  EXPECT_EQ(ErrorCodeText(0), "");
  EXPECT_EQ(ErrorCodeText(8401), "");
  EXPECT_EQ(ErrorCodeText(32767), "Font Error 32767");
}

}  // namespace
}  // namespace vez
