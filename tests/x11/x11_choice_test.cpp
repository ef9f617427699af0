// Which backend the program gets: the X display when one is reachable,
// headless otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/x11/x11_backend.h"
#include "platform/user/user.h"
#include "tests/x11/xvfb_server.h"

namespace vez::test {
namespace {

// Sets DISPLAY for one test and puts the old value back.
class DisplayVariable {
 public:
  explicit DisplayVariable(const std::optional<std::string>& value) {
    // Copied at once, because the setenv below may invalidate the pointer that getenv gave.
    if (const char* old = std::getenv("DISPLAY")) old_ = old;
    if (value) {
      setenv("DISPLAY", value->c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
  }
  ~DisplayVariable() {
    // No value in old_ means the variable was not set at all, which is not the same as set to an
    // empty string, so it is removed again.
    if (old_) {
      setenv("DISPLAY", old_->c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
  }

 private:
  std::optional<std::string> old_;
};

TEST(X11Choice, WithoutAReachableDisplayTheProgramRunsHeadless) {
  const std::optional<std::string> cases[] = {std::nullopt, std::string(""), std::string(":9999")};
  for (const std::optional<std::string>& display : cases) {
    // Lives for one round of the loop, so the old DISPLAY is back before the next case is set.
    DisplayVariable set(display);
    EXPECT_EQ(X11Backend::Connect(), nullptr) << display.value_or("unset");
    std::unique_ptr<Backend> backend = StartBackend();
    ASSERT_TRUE(backend);
    EXPECT_STREQ(backend->Name(), "headless") << display.value_or("unset");
  }
}

TEST(X11Choice, ReachableDisplayIsUsedAndItsSizeIsTheScreen) {
  std::string why;
  std::unique_ptr<XvfbServer> server = XvfbServer::Start(&why, 1024, 768);
  if (!server) GTEST_SKIP() << why;
  DisplayVariable set(server->display());
  std::unique_ptr<Backend> backend = StartBackend();
  ASSERT_TRUE(backend);
  EXPECT_STREQ(backend->Name(), "x11");
  // The size asked of Xvfb above must come through the backend to the system metrics.
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  // The X connection is closed before another backend starts. DISPLAY still names the running
  // server, so headless here can only come from the explicit choice.
  backend.reset();
  EXPECT_STREQ(StartBackend(BackendChoice::Headless)->Name(), "headless") << "when asked for";
}

}  // namespace
}  // namespace vez::test
