// What the filter sets up for its whole process and gives back at its end,
// seen through a run that ends at once (an empty command line).
#include "shell/start_up.h"

#include <gtest/gtest.h>

#include "shell/shell_state.h"
#include "ui/help_request.h"
#include "ui/toolkit_setup.h"

namespace vez {
namespace {

TEST(StartUp, TheDialogsOpenTheProgramsHelpFileAndTheToolkitIsReleasedAtTheEnd) {
  SetToolkitHelpFile("/elsewhere/other.hlp");
  EXPECT_EQ(VezMain("", 1), 0);
  EXPECT_EQ(ToolkitHelpFile(), HelpFilePath());
  EXPECT_EQ(ToolkitBitmap("MORE"), 0) << "the toolkit's bitmaps are released";
  SetToolkitHelpFile("");
}

}  // namespace
}  // namespace vez
