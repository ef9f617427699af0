// How a resident vez's life ends, between real processes: FM_IMPORT and
// FM_CLOSE sent or posted in any order and at any moment of a run, every
// reply naming vez's window and vez ending once its window is gone.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/kernel/global_memory.h"
#include "platform/user/user.h"
#include "shell/host_link.h"
#include "tests/shell/host_link_programs.h"

namespace vez {
namespace {

using test::InProcessHost;
using test::ProgramSandbox;

// Every import fails at once: the sequences are what is tested.
constexpr const char* kNoFont = "/nonexistent/vez-test/a.ttf";
constexpr int kEndTimeoutMs = 20000;

class HostLinkLifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sandbox_.ok()) << "vez and vez-host must be built";
    host_ = std::make_unique<InProcessHost>(sandbox_);
    ASSERT_TRUE(host_->ok());
  }
  void TearDown() override {
    host_.reset();
    for (HGLOBAL block : blocks_) GlobalFree(block);
  }

  // A resident vez on a font that fails.
  bool StartResident(test::ChildProcess& vez) {
    return vez.Start({sandbox_.bin("vez"), std::to_string(host_->window()), kNoFont},
                      sandbox_.Environment());
  }

  // The path in a shareable block, kept until the test ends: a posted
  // request is read when vez takes it from its queue.
  LPARAM PathBlock(const std::string& path) {
    HGLOBAL block = GlobalAlloc(gmShare | gmMoveable | gmZeroInit, 256);
    auto* text = static_cast<char*>(GlobalLock(block));
    std::strncpy(text, path.c_str(), 255);
    blocks_.push_back(block);
    return reinterpret_cast<LPARAM>(text);
  }

  int Count(UINT message) const {
    int n = 0;
    for (const auto& m : host_->received()) n += m.message == message ? 1 : 0;
    return n;
  }

  HWND VezWindow() const {
    for (const auto& m : host_->received()) {
      if (m.message == FM_STARTED) return m.wParam;
    }
    return 0;
  }

  bool PumpUntil(const std::function<bool()>& done, int timeout_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      MSG msg;
      while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
      usleep(2000);
    }
    return true;
  }

  ProgramSandbox sandbox_;
  std::unique_ptr<InProcessHost> host_;
  std::vector<HGLOBAL> blocks_;
};

enum class Step { PostImport, SendImport, PostClose, SendClose };
enum class When { InFirstStarted, InFirstResult, AfterFirstResult };

TEST_F(HostLinkLifecycle, EveryReplyNamesTheWindowAndVezEndsWhenItIsClosed) {
  const struct {
    const char* name;
    When when;
    std::vector<Step> steps;
    int replies;
  } cases[] = {
      {"an import and FM_CLOSE posted", When::AfterFirstResult, {Step::PostImport, Step::PostClose}, 2},
      {"two imports and FM_CLOSE posted", When::AfterFirstResult,
       {Step::PostImport, Step::PostImport, Step::PostClose}, 3},
      {"FM_CLOSE posted before an import", When::AfterFirstResult, {Step::PostClose, Step::PostImport}, 1},
      {"FM_CLOSE sent from FM_STARTED", When::InFirstStarted, {Step::SendClose}, 1},
      {"FM_CLOSE posted from FM_STARTED", When::InFirstStarted, {Step::PostClose}, 1},
      {"an import sent from FM_STARTED, then FM_CLOSE", When::InFirstStarted,
       {Step::SendImport, Step::PostClose}, 2},
      {"an import and FM_CLOSE sent from FM_RESULT", When::InFirstResult,
       {Step::SendImport, Step::SendClose}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host_.reset();
    host_ = std::make_unique<InProcessHost>(sandbox_);
    ASSERT_TRUE(host_->ok());
    bool done = false;
    auto take_steps = [&] {
      done = true;
      const HWND vez = VezWindow();
      for (Step step : c.steps) {
        switch (step) {
          case Step::PostImport: PostMessage(vez, FM_IMPORT, 0, PathBlock(kNoFont)); break;
          case Step::SendImport: SendMessage(vez, FM_IMPORT, 0, PathBlock(kNoFont)); break;
          case Step::PostClose: PostMessage(vez, FM_CLOSE, 0, 0); break;
          case Step::SendClose: SendMessage(vez, FM_CLOSE, 0, 0); break;
        }
      }
    };
    host_->SetReaction([&](const InProcessHost::Message& m) {
      if (done) return;
      if ((c.when == When::InFirstStarted && m.message == FM_STARTED) ||
          (c.when == When::InFirstResult && m.message == FM_RESULT)) {
        take_steps();
      }
    });
    test::ChildProcess vez_process;
    ASSERT_TRUE(StartResident(vez_process));
    if (c.when == When::AfterFirstResult) {
      ASSERT_TRUE(PumpUntil([&] { return Count(FM_RESULT) == 1; }, kEndTimeoutMs));
      take_steps();
    }
    const test::ProcessResult r = host_->PumpUntilEnd(vez_process, kEndTimeoutMs);
    EXPECT_FALSE(r.timed_out) << "vez ends once its window is gone";
    EXPECT_EQ(r.exit_code, 0);
    const HWND vez = VezWindow();
    EXPECT_NE(vez, 0);
    EXPECT_EQ(Count(FM_STARTED), c.replies);
    EXPECT_EQ(Count(FM_RESULT), c.replies);
    for (const auto& m : host_->received()) {
      if (m.message == FM_RESULT) {
        EXPECT_EQ(m.wParam, vez) << "the reply names vez's window";
      }
    }
    EXPECT_FALSE(IsWindow(vez));
  }
}

TEST_F(HostLinkLifecycle, AResidentVezWhoseHostLeavesEndsAsAfterFMClose) {
  test::ChildProcess vez;
  ASSERT_TRUE(StartResident(vez));
  ASSERT_TRUE(PumpUntil([&] { return Count(FM_RESULT) == 1; }, kEndTimeoutMs));
  host_.reset();  // its window and its link go; no FM_CLOSE is sent
  const test::ProcessResult r = vez.Wait(kEndTimeoutMs);
  EXPECT_FALSE(r.timed_out) << "vez does not wait for a host that is gone";
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.signal, 0);
}

// A stop signal ends the run as Cancel does: the import stops, nothing is
// said, the temporary file goes, the reply has no result, and vez ends by
// the signal, with nothing left in the rendezvous.
TEST_F(HostLinkLifecycle, AStopSignalEndsTheRunAsCancelDoes) {
  const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (access(font.c_str(), R_OK) != 0) GTEST_SKIP() << font << " is not installed";
  const struct {
    const char* name;
    int signal_number;
    bool one_shot;
    int at_started;  // the FM_STARTED whose handler sends the signal; 0: once vez waits
    int replies;
  } cases[] = {
      {"SIGTERM as a one-shot import starts", SIGTERM, true, 1, 1},
      {"SIGINT as a resident import starts", SIGINT, false, 1, 1},
      {"SIGHUP as a requested import starts", SIGHUP, false, 2, 2},
      {"SIGTERM to a resident vez that waits", SIGTERM, false, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host_.reset();
    host_ = std::make_unique<InProcessHost>(sandbox_);
    ASSERT_TRUE(host_->ok());
    test::ChildProcess vez;
    const std::string path = (c.one_shot ? "@" : "") + font;
    host_->SetReaction([&](const InProcessHost::Message& m) {
      if (m.message == FM_STARTED && Count(FM_STARTED) == c.at_started) kill(vez.pid(), c.signal_number);
    });
    ASSERT_TRUE(vez.Start({sandbox_.bin("vez"), std::to_string(host_->window()), path},
                          sandbox_.Environment()));
    if (c.at_started != 1) {
      ASSERT_TRUE(PumpUntil([&] { return Count(FM_RESULT) == 1; }, kEndTimeoutMs));
      if (c.at_started == 0) kill(vez.pid(), c.signal_number);
      else PostMessage(VezWindow(), FM_IMPORT, 0, PathBlock(font));
    }
    const test::ProcessResult r = host_->PumpUntilEnd(vez, kEndTimeoutMs);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.signal, c.signal_number) << "ended by the signal, once cleaned up";
    EXPECT_EQ(Count(FM_RESULT), c.replies);
    const InProcessHost::Message& reply = host_->received().back();
    if (c.at_started != 0) {
      EXPECT_EQ(reply.message, FM_RESULT);
      EXPECT_EQ(reply.lParam, 0) << "no result";
      EXPECT_EQ(reply.wParam, c.one_shot ? WPARAM{0x000C} : VezWindow());
      // Without a display the earlier, whole import logged its subset answer.
      EXPECT_EQ(test::Lines(r.err).size(), static_cast<std::size_t>(c.replies - 1))
          << "the stopped import says nothing: " << r.err;
    }
    // What is left is the files of the replies, which are the host's.
    std::vector<std::string> left, replied;
    for (const auto& e : std::filesystem::directory_iterator(sandbox_.tmp_dir())) left.push_back(e.path());
    for (const auto& m : host_->received()) {
      if (m.message == FM_RESULT && !m.path.empty()) replied.push_back(m.path);
    }
    EXPECT_EQ(left, replied) << "no temporary file of the stopped run is left";
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(sandbox_.runtime_dir() + "/vez")) {
      (void)e;
      ++entries;
    }
    EXPECT_EQ(entries, 2) << "only the host's socket and window";
    for (const auto& e : std::filesystem::directory_iterator(sandbox_.tmp_dir())) {
      std::filesystem::remove(e.path());
    }
  }
}

}  // namespace
}  // namespace vez
