// The host link between real processes: vez started by vez-host (and by a
// host inside the test), the message sequences of the three modes, the flag
// words, the options block reaching the import, the silent ends, and a main
// window that never shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "platform/user/user.h"
#include "shell/host_link.h"
#include "tests/shell/host_link_programs.h"

namespace vez {
namespace {

using test::InProcessHost;
using test::Lines;
using test::LinesStarting;
using test::ProgramSandbox;

// A font path that never exists, so the sequences stay the same once the
// import does its work: every import here fails and reports no file.
constexpr const char* kNoFont = "/nonexistent/vez-test/a.ttf";

// Pads to four upper-case digits, so 0x1a2 becomes "0x01A2"; a larger value would print longer.
// The buffer holds the widest 32-bit result, two characters of prefix, eight digits and the
// terminator.
std::string Hex(unsigned v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%04X", v);
  return buf;
}

// Each test runs vez-host to its end in a sandbox of its own and judges the run from outside: the
// exit code, the "FM_" lines it printed, and the trace vez left behind. Tests that loop over cases
// make a further sandbox for each, so that a trace holds the lines of one run only.
class HostLinkProcess : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sandbox_.ok()) << "vez and vez-host must be built"; }

  // The received-message lines of vez-host's output.
  static std::vector<std::string> Messages(const test::ProcessResult& r) {
    return LinesStarting(Lines(r.out), "FM_");
  }

  // Every window vez showed was off the screen, and its main window was shown.
  void ExpectNothingOnScreen() {
    // The first window line has to be the main window's, with left -10, top -100, right 0 and
    // bottom -90. A trace without window lines stops the test here, before front() is called on an
    // empty list.
    std::vector<std::string> windows = LinesStarting(sandbox_.Trace(), "window ");
    ASSERT_FALSE(windows.empty());
    EXPECT_EQ(windows.front().rfind("window KRVTrueTypeImport visible -10,-100,0,-90 off-screen", 0),
              0u)
        << windows.front();
    for (const std::string& w : windows) {
      // Only lines that name the main window's class are held to this, and each of them is, so a
      // later showing at another place fails too.
      if (w.find("KRVTrueTypeImport") != std::string::npos) {
        EXPECT_NE(w.find("off-screen"), std::string::npos) << w;
      }
    }
  }

  ProgramSandbox sandbox_;
};

// With no --mode, vez-host runs one-shot. The import fails, yet the whole sequence still has to
// come: a start, a reply without a result, and a normal exit of vez.
TEST_F(HostLinkProcess, OneShotStartsImportsRepliesWithTheFlagWordAndEnds) {
  auto r = sandbox_.RunHost({kNoFont});
  ASSERT_FALSE(r.timed_out) << r.err;
  std::vector<std::string> messages = Messages(r);
  ASSERT_EQ(messages.size(), 2u) << r.out << r.err;
  // The window handle differs from run to run, so the line is matched by its shape: four
  // hexadecimal digits and the fixed lParam.
  EXPECT_TRUE(std::regex_match(messages[0], std::regex("FM_STARTED wParam=0x[0-9A-F]{4} lParam=3")))
      << messages[0];
  // The word is 0x0004 for optimize plus 0x0008 for autohint, here from the defaults alone.
  EXPECT_EQ(messages[1], "FM_RESULT wParam=0x000C no result") << "Optimize and Autohint default to yes";
  // Exit code 1 is vez-host's own verdict on the missing file; vez itself ended with 0, as the
  // closing line of the output says.
  EXPECT_EQ(r.exit_code, 1) << "no file arrived";
  // Nobody at a screen: the message box's text goes to the log, naming
  // the program and the font.
  EXPECT_NE(r.err.find(std::string("vez: ") + kNoFont + ": Can not Read File\n"), std::string::npos) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "vez-host: failed: 0 of 1 replies brought a file; vez exited with status 0");
  ExpectNothingOnScreen();
}

TEST_F(HostLinkProcess, TheOptionsBlockOnTheCommandLineReachesTheImport) {
  // The five digits become the five options in the same order. Only the fourth and fifth reach the
  // flag word: "10110" has the fourth set and gives 0x0004, "01001" has the fifth and gives
  // 0x0008, while the first three leave the word alone.
  const struct {
    const char* digits;
    const char* flags;
    const char* options;
    const char* named;  // the flag word as vez-host explains it
  } cases[] = {
      {"00000", "0x0000", "0,0,0,0,0", "neither optimize nor autohint"},
      {"10110", "0x0004", "1,0,1,1,0", "optimize"},
      {"01001", "0x0008", "0,1,0,0,1", "autohint"},
      {"11111", "0x000C", "1,1,1,1,1", "optimize, autohint"},
  };
  for (const auto& c : cases) {
    ProgramSandbox sandbox;
    auto r = sandbox.RunHost({std::string("--options=") + c.digits, kNoFont});
    std::vector<std::string> messages = Messages(r);
    ASSERT_EQ(messages.size(), 2u) << c.digits << r.err;
    EXPECT_EQ(messages[1], std::string("FM_RESULT wParam=") + c.flags + " no result") << c.digits;
    // The newlines at both ends make this a match of the whole line; without the last one
    // "optimize" would also be found in "optimize, autohint".
    EXPECT_NE(r.out.find(std::string("\n  wParam: flags ") + c.flags + ": " + c.named + "\n"), std::string::npos) << r.out;
    auto replies = LinesStarting(sandbox.Trace(), "reply ");
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], std::string("reply ") + c.flags + " - sent options " + c.options);
  }
}

// Four paths are given and one is empty. The empty one gets neither FM_STARTED nor FM_RESULT, so
// three pairs arrive, six messages in all, and the path after it is still imported.
TEST_F(HostLinkProcess, ResidentAnswersEveryImportWithItsWindowUntilClosed) {
  auto r = sandbox_.RunHost({"--mode=resident", "--options=00000", kNoFont, "/nonexistent/b.ttf",
                             "", "/nonexistent/c.ttf"});
  ASSERT_FALSE(r.timed_out) << r.err;
  std::vector<std::string> messages = Messages(r);
  ASSERT_EQ(messages.size(), 6u) << r.out << r.err;
  std::smatch m;
  ASSERT_TRUE(std::regex_match(messages[0], m, std::regex("FM_STARTED wParam=(0x[0-9A-F]{4}) lParam=3")));
  // Copied out of the match, which only points into messages[0]. The handle from the first message
  // is then the one that the other messages must repeat.
  const std::string window = m[1];
  // Steps by two, since each import contributes FM_STARTED and then FM_RESULT.
  for (std::size_t i = 0; i < messages.size(); i += 2) {
    EXPECT_EQ(messages[i], "FM_STARTED wParam=" + window + " lParam=3");
    EXPECT_EQ(messages[i + 1], "FM_RESULT wParam=" + window + " no result")
        << "a resident reply carries the window, whatever the options";
  }
  EXPECT_NE(r.out.find("\n  wParam: vez's window " + window + "\n"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("no reply to that FM_IMPORT"), std::string::npos)
      << "the empty path was answered by nothing";
  EXPECT_EQ(r.exit_code, 1);
  ExpectNothingOnScreen();
}

// The first font travels on vez's command line, without an options block, and is imported with the
// defaults 1,0,1,1,1. The block comes with the request for the second font, whose reply then shows
// 0,1,0,1,0.
TEST_F(HostLinkProcess, OptionsSentWithImportRequestsLastForTheLaterImports) {
  auto r = sandbox_.RunHost({"--mode=resident", "--options-via=message", "--options=01010", kNoFont,
                             "/nonexistent/b.ttf"});
  ASSERT_EQ(Messages(r).size(), 4u) << r.out << r.err;
  auto replies = LinesStarting(sandbox_.Trace(), "reply ");
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_NE(replies[0].find("options 1,0,1,1,1"), std::string::npos) << "the settings' defaults";
  EXPECT_NE(replies[1].find("options 0,1,0,1,0"), std::string::npos) << replies[1];
}

TEST_F(HostLinkProcess, DialogModeEndsWithACancelledReply) {
  auto r = sandbox_.RunHost({"--mode=dialog"});
  std::vector<std::string> messages = Messages(r);
  ASSERT_EQ(messages.size(), 1u) << r.out << r.err;
  // The pattern accepts any four digits, because the handle is not known here; the check below
  // then rules out the default flag word, which would mean a reply in the one-shot form.
  EXPECT_TRUE(std::regex_match(messages[0], std::regex("FM_RESULT wParam=0x[0-9A-F]{4} no result")))
      << "the window's handle and no path, no FM_STARTED: " << messages[0];
  EXPECT_NE(messages[0], "FM_RESULT wParam=0x000C no result");
  ExpectNothingOnScreen();
  EXPECT_TRUE(std::filesystem::is_empty(sandbox_.tmp_dir())) << "no temporary file is left";
}

// The file chosen in the dialog is compared with what vez-convert makes of the same font, so the
// test needs no stored copy of the expected bytes.
TEST_F(HostLinkProcess, DialogModeImportsTheFileChosenInTheDialog) {
  const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(font)) GTEST_SKIP() << font << " is not installed";
  // A scratch space apart from the sandbox, so the outputs do not count when the sandbox's
  // temporary directory is checked for being empty.
  test::ScratchSpace out;
  auto r = sandbox_.RunHost({"--mode=dialog", "--choose=" + font, "-o", out.file("dialog.zod")});
  std::vector<std::string> messages = Messages(r);
  ASSERT_EQ(messages.size(), 1u) << r.out << r.err;
  EXPECT_TRUE(std::regex_match(messages[0], std::regex("FM_RESULT wParam=0x000C path=.*ZOD[0-9A-F]{4}\\.TMP")))
      << "the flag word and the file, no FM_STARTED: " << messages[0];
  EXPECT_EQ(r.exit_code, 0);
  // Run from the build's bin directory, since the sandbox holds only vez and vez-host.
  const test::ProcessResult batch =
      test::RunProcess({std::string(VEZ_BIN_DIR) + "/vez-convert", font, "-o", out.file("batch.zod")});
  ASSERT_EQ(batch.exit_code, 0) << batch.err;
  std::ifstream a(out.file("dialog.zod"), std::ios::binary), b(out.file("batch.zod"), std::ios::binary);
  // The extra parentheses keep the line from being read as a function declaration; {} is the end
  // of the stream.
  const std::string dialog_bytes((std::istreambuf_iterator<char>(a)), {}), batch_bytes((std::istreambuf_iterator<char>(b)), {});
  // Two files that could not be opened would both read as empty and compare equal.
  EXPECT_FALSE(dialog_bytes.empty());
  // Compared inside EXPECT_TRUE so that a difference prints the message and not two binary files.
  EXPECT_TRUE(dialog_bytes == batch_bytes) << "the dialog's import writes what vez-convert writes";
  EXPECT_TRUE(std::filesystem::is_empty(sandbox_.tmp_dir()));
}

TEST_F(HostLinkProcess, TheSettingsFileBesideTheProgramIsRead) {
  // Against the defaults 1,0,1,1,1 the first file turns off the first and fourth options, leaving
  // only autohint in the word, 0x0008. In the second, UserLevel=yes overrules Optimize=no: the
  // fourth option stays 1 and the word is 0x000C.
  const struct {
    const char* settings;
    const char* flags;
    const char* options;
  } cases[] = {
      {"[TrueTypeImport]\nOptimize=no\nAutohint=on\nSkipEmpty=off\n", "0x0008", "0,0,1,0,1"},
      {"[Pref]\nUserLevel=yes\n[TrueTypeImport]\nOptimize=no\nTranslateMac=no\n", "0x000C",
       "0,0,1,1,1"},
  };
  for (const auto& c : cases) {
    ProgramSandbox sandbox;
    // Written before the run, as vez reads the file from the directory it was started in the
    // sandbox.
    sandbox.WriteSettings(c.settings);
    auto r = sandbox.RunHost({kNoFont});
    std::vector<std::string> messages = Messages(r);
    ASSERT_EQ(messages.size(), 2u) << r.err;
    EXPECT_EQ(messages[1], std::string("FM_RESULT wParam=") + c.flags + " no result");
    auto replies = LinesStarting(sandbox.Trace(), "reply ");
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_NE(replies[0].find(std::string("options ") + c.options), std::string::npos) << replies[0];
  }
}

// Help is a success and goes to standard output; a wrong command line ends with 2 and puts the
// usage on standard error. The option digits fail both by number, four in "0101", and by value,
// the 2 in "01012".
TEST_F(HostLinkProcess, VezHostExplainsItsCommandLine) {
  auto help = sandbox_.RunHost({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("--options-via=command-line|message"), std::string::npos);
  const std::vector<std::vector<std::string>> wrong = {
      {},                                      // one-shot needs a font
      {"--mode=sideways", kNoFont},
      {"--options=0101", kNoFont},
      {"--options=01012", kNoFont},
      {"--options-via=message", kNoFont},      // only resident requests carry blocks
      {"--mode=dialog", kNoFont},
      {"--choose=/a.ttf", kNoFont},            // only the dialog has a name to type
      {"-o"},
      {"--frobnicate", kNoFont},
  };
  for (const auto& args : wrong) {
    auto r = sandbox_.RunHost(args);
    // The label avoids front() on the case that has no arguments.
    EXPECT_EQ(r.exit_code, 2) << (args.empty() ? "(none)" : args.front());
    EXPECT_NE(r.err.find("usage: vez-host"), std::string::npos);
  }
}

// Here the test process is the host, so a test sees the messages themselves and can start vez with
// any command line. The base SetUp runs first because the host is built on a sandbox that is
// ready; TearDown ends the host while that sandbox still exists and puts the environment back.
class HostLinkInProcess : public HostLinkProcess {
 protected:
  void SetUp() override {
    HostLinkProcess::SetUp();
    host_ = std::make_unique<InProcessHost>(sandbox_);
    ASSERT_TRUE(host_->ok());
  }
  void TearDown() override { host_.reset(); }

  // Just the message numbers, so that a whole sequence can be compared in one expression.
  std::vector<UINT> Received() const {
    std::vector<UINT> out;
    for (const auto& m : host_->received()) out.push_back(m.message);
    return out;
  }

  std::unique_ptr<InProcessHost> host_;
};

TEST_F(HostLinkInProcess, ABadCommandLineEndsVezSilently) {
  // Creating a window and destroying it yields a well-formed handle that names no window. The
  // class exists by now because the host registered it.
  HWND gone = CreateWindow("InProcessHost", "gone", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
  DestroyWindow(gone);
  const std::string me = std::to_string(host_->window());
  const std::vector<std::vector<std::string>> silent = {
      {},                                      // empty command line
      {""},                                    // empty too, once joined
      {me + "x", std::string("@") + kNoFont},  // a letter before the blank
      {"abc"},
      {"$", std::string("@") + kNoFont},
      {"0", std::string("@") + kNoFont},
      {"99999", std::string("@") + kNoFont},   // no 16-bit handle
      {std::to_string(gone), std::string("@") + kNoFont},  // not a window
  };
  for (const auto& args : silent) {
    // One host serves all the cases, so a message from an earlier one must not count against the
    // next.
    host_->ClearReceived();
    auto r = host_->RunVez(args);
    std::string what = args.empty() ? "(nothing)" : args.front();
    EXPECT_FALSE(r.timed_out) << what;
    EXPECT_EQ(r.exit_code, 0) << what;
    EXPECT_TRUE(host_->received().empty()) << what;
    EXPECT_EQ(r.out + r.err, "") << what;
  }
}

TEST_F(HostLinkInProcess, TheWindowNumberMayBeWrittenInHexadecimal) {
  // Hex gives "0x" and four digits; dropping the first two characters and putting "$" in front
  // turns 0x01A2 into "$01A2".
  auto r = host_->RunVez({"$" + Hex(host_->window()).substr(2), std::string("@") + kNoFont});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(Received(), (std::vector<UINT>{FM_STARTED, FM_RESULT}));
}

TEST_F(HostLinkInProcess, ATrailingBlankImportsAnEmptyPathAndStaysResident) {
  test::ChildProcess vez;
  // The blank is part of the same argument: it ends the window's number and leaves an empty path
  // after it. The process is started directly, because RunVez would wait for an end that a
  // resident vez does not reach by itself.
  ASSERT_TRUE(vez.Start({sandbox_.bin("vez"), std::to_string(host_->window()) + " "},
                        sandbox_.Environment()));
  // Gives vez at least six seconds, 3000 rounds of 2 ms. Messages have to be dispatched meanwhile,
  // since vez waits for each send to return.
  for (int i = 0; i < 3000 && host_->received().size() < 2; ++i) {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    usleep(2000);
  }
  ASSERT_EQ(Received(), (std::vector<UINT>{FM_STARTED, FM_RESULT})) << "no file dialog";
  const auto& result = host_->received()[1];
  HWND vez_window = host_->received()[0].wParam;
  EXPECT_EQ(result.wParam, vez_window);
  EXPECT_EQ(result.lParam, 0);
  // The handle is known across processes, while IsLocalWindow tells that its window belongs to
  // another one.
  EXPECT_TRUE(IsWindow(vez_window)) << "resident: it waits for requests";
  EXPECT_FALSE(IsLocalWindow(vez_window));
  SendMessage(vez_window, FM_CLOSE, 0, 0);
  auto r = host_->PumpUntilEnd(vez, 20000);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_FALSE(IsWindow(vez_window)) << "gone with its process";
}

TEST_F(HostLinkInProcess, NothingOfVezIsLeftInTheRendezvousAfterItEnds) {
  auto r = host_->RunVez({std::to_string(host_->window()), std::string("@") + kNoFont});
  ASSERT_EQ(r.exit_code, 0);
  ASSERT_EQ(Received().size(), 2u);
  // Counted while the host still runs, so its own two entries are there; anything vez left would
  // raise the number.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(sandbox_.runtime_dir() + "/vez")) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 2) << "only this test's socket and window";
}

}  // namespace
}  // namespace vez
