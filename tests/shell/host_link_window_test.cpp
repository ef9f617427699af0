// The filter's hidden main window and its side of the host protocol, in
// one process: the host is a window of the test.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "convert/import_options.h"
#include "platform/backend/backend.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/module.h"
#include "platform/user/user.h"
#include "hostlib/file_ops.h"
#include "shell/host_link.h"
#include "shell/import_app.h"
#include "shell/shell_state.h"
#include "tests/support/child_process.h"
#include "tests/support/sample_font.h"
#include "tests/support/temp_file.h"
#include "ui/toolkit_setup.h"

namespace vez {
namespace {

// What the host saw of one message, copied during the send because the block is freed afterwards.
// The handle is kept only so that a test can ask later whether its block still exists.
struct Received {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::string path;             // FM_RESULT: the text in the block
  DWORD block_size = 0;         // FM_RESULT: the block's size
  bool zero_after_path = false; // FM_RESULT: every byte after the text is 0
  HGLOBAL block = 0;
};
std::vector<Received> g_received;

// Records the two replies of the protocol and leaves other messages to the default. With lParam 0,
// or an address in no block, the path stays empty and the block handle 0, which is how a reply
// without a result looks to the tests.
LRESULT TestHostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == FM_STARTED || message == FM_RESULT) {
    Received r;
    r.message = message;
    r.wParam = wParam;
    r.lParam = lParam;
    GlobalAddress where;
    if (message == FM_RESULT && lParam && GlobalAddressOf(reinterpret_cast<void*>(lParam), where)) {
      const char* text = reinterpret_cast<const char*>(lParam);
      r.block = where.handle;
      r.block_size = GlobalSize(where.handle);
      r.path = text;
      r.zero_after_path = true;
      // Starts at the text's terminator: for the 16 characters of "/tmp/ZOD1234.TMP" in a block of
      // 256 it looks at bytes 16 to 255.
      for (DWORD i = static_cast<DWORD>(r.path.size()); i < r.block_size; ++i) {
        if (text[i] != 0) r.zero_after_path = false;
      }
    }
    g_received.push_back(r);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Runs the filter's window and a host window in the test itself. A request sent to main_ is
// handled, and its replies recorded in g_received, before SendMessage returns, so the tests can
// check the outcome straight away without pumping messages.
class HostLinkWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The import tells the user of its failures; nobody is at this screen.
    backend_ = StartBackend(BackendChoice::Headless, /*unattended=*/true);
    // The class outlives a single test, and registering the name again would fail, so this is done
    // once per process.
    static const bool registered = [] {
      WNDCLASS wc;
      wc.lpfnWndProc = TestHostProc;
      wc.lpszClassName = "TestHost";
      return RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    host_ = CreateWindow("TestHost", "host", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
    // The replies go to the window named here, so it has to be set before a test makes a request.
    HostWindow = host_;
    app_ = std::make_unique<TImportApp>(SW_SHOWNORMAL);
    ASSERT_TRUE(app_->Start());
    main_ = MainWindowHandle();
    ASSERT_NE(main_, 0);
    // Options, result path and record are globals that outlast a test; each test starts from these
    // known values, in which the second option alone is off.
    ImportOptions = TImportOptions{1, 0, 1, 1, 1};
    ResultPath.clear();
    g_received.clear();
  }
  void TearDown() override {
    // The application goes first, while the host window and the backend are still there.
    app_.reset();
    DestroyWindow(host_);
    HostWindow = 0;
    ResultPath.clear();
    MSG msg;
    // Empties the queue, so that a WM_QUIT or other message left by this test does not reach the
    // next one.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    }
    backend_.reset();
  }

  // The capacity must be at least the size, or the copy would run past the block. What lies beyond
  // the copied bytes stays zero, which ends a text shorter than its block.
  static HGLOBAL Block(const void* bytes, DWORD size, DWORD capacity) {
    HGLOBAL block = GlobalAlloc(gmShare | gmMoveable | gmZeroInit, capacity);
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    return block;
  }
  // One byte for each option and nothing more, so a list of two makes a block that is too short.
  static HGLOBAL Options(std::vector<BYTE> bytes) {
    return Block(bytes.data(), static_cast<DWORD>(bytes.size()), static_cast<DWORD>(bytes.size()));
  }
  // The block stays locked, so the address in lParam remains good until the test frees the block.
  static LPARAM PathIn(HGLOBAL block) { return reinterpret_cast<LPARAM>(GlobalLock(block)); }

  std::vector<UINT> Messages() const {
    std::vector<UINT> out;
    for (const Received& r : g_received) out.push_back(r.message);
    return out;
  }

  std::unique_ptr<Backend> backend_;
  HWND host_ = 0;
  HWND main_ = 0;
  std::unique_ptr<TImportApp> app_;
};

TEST_F(HostLinkWindow, TheMainWindowIsShownAboveTheScreenAndStaysThere) {
  char name[64];
  GetClassName(main_, name, sizeof name);
  EXPECT_STREQ(name, "KRVTrueTypeImport");
  WNDCLASS info;
  ASSERT_TRUE(GetClassInfo(0, name, &info));
  EXPECT_NE(info.hIcon, 0) << "the program's icon is found";
  EXPECT_EQ(info.hIcon, LoadIcon(kProgramModule, "VEZ_ICO"));
  EXPECT_EQ(WindowText(main_), "TrueType Import");
  auto style = static_cast<DWORD>(GetWindowLongPtr(main_, GWL_STYLE));
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_EQ(style & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0u);
  EXPECT_TRUE(IsWindowVisible(main_));
  // Left, top, right, bottom: a square of 10 by 10 that ends 90 above the top of the screen.
  const RECT pinned{-10, -100, 0, -90};
  RECT r;
  GetWindowRect(main_, &r);
  EXPECT_EQ(r, pinned);
  // Three different ways to move or resize the window, each of which would bring it onto the
  // screen; the rectangle must be the same after them.
  MoveWindow(main_, 100, 100, 400, 300, true);
  ShowWindow(main_, SW_SHOWMAXIMIZED);
  SetWindowPos(main_, 0, 0, 0, 640, 480, SWP_NOZORDER);
  GetWindowRect(main_, &r);
  EXPECT_EQ(r, pinned);
}

TEST_F(HostLinkWindow, AnImportRequestIsAnsweredWithStartedAndResult) {
  // Thirteen bytes are the twelve characters of the path and its terminator.
  HGLOBAL path = Block("/fonts/a.ttf", 13, 256);
  SendMessage(main_, FM_IMPORT, 0, PathIn(path));
  ASSERT_EQ(Messages(), (std::vector<UINT>{FM_STARTED, FM_RESULT}));
  EXPECT_EQ(g_received[0].wParam, main_);
  EXPECT_EQ(g_received[0].lParam, 3);
  EXPECT_EQ(g_received[1].wParam, main_) << "a resident reply names the window";
  EXPECT_EQ(g_received[1].lParam, 0) << "no native file yet";
  // The path's block still belongs to the sender after the request, unlike an options block, which
  // the filter frees.
  GlobalFree(path);
}

// A request without a path can be used to change the options alone: they are taken over and their
// block is freed, but no import starts and no reply is sent.
TEST_F(HostLinkWindow, WithoutAPathTheRequestOnlyTakesTheOptions) {
  HGLOBAL empty = Block("", 1, 256);
  const struct {
    const char* what;
    LPARAM path;
  } cases[] = {{"lParam 0", 0}, {"an empty path", PathIn(empty)}};
  for (const auto& c : cases) {
    g_received.clear();
    // The opposite of the fixture's values in both options checked below, PasteComposites going
    // from 0 to 1 and Autohint from 1 to 0.
    HGLOBAL options = Options({0, 1, 0, 1, 0});
    SendMessage(main_, FM_IMPORT, options, c.path);
    EXPECT_TRUE(g_received.empty()) << c.what;
    EXPECT_EQ(ImportOptions.PasteComposites, 1) << c.what;
    EXPECT_EQ(ImportOptions.Autohint, 0) << c.what;
    EXPECT_EQ(GlobalSize(options), 0u) << c.what << ": the block is freed";
    // Keeps the first case's options from carrying over, so the second has to set them itself.
    ImportOptions = TImportOptions{};
  }
  GlobalFree(empty);
}

// A freed handle, a number that was never allocated and a block of two bytes instead of five are
// all passed over, and the import goes ahead with the options in force. The blocks hold zeros, so
// a SkipEmpty that is still 1 shows that nothing was taken from them.
TEST_F(HostLinkWindow, AnOptionsHandleThatIsNoBlockIsNoBlock) {
  HGLOBAL gone = Options({0, 0, 0, 0, 0});
  GlobalFree(gone);
  HGLOBAL short_block = Options({0, 0});
  HGLOBAL path = Block("/fonts/a.ttf", 13, 256);
  for (HGLOBAL bad : {gone, HGLOBAL{0xFFFE}, short_block}) {
    g_received.clear();
    SendMessage(main_, FM_IMPORT, bad, PathIn(path));
    EXPECT_EQ(Messages(), (std::vector<UINT>{FM_STARTED, FM_RESULT})) << bad;
    EXPECT_EQ(ImportOptions.SkipEmpty, 1) << bad << ": the options stay";
  }
  EXPECT_EQ(GlobalSize(short_block), 0u) << "a short block is freed all the same";
  GlobalFree(path);
}

TEST_F(HostLinkWindow, APathOutsideAnyBlockIsNoPath) {
  // A host's text must be in a shareable block; an address elsewhere (in
  // another process it would mean nothing) is not read.
  static const char local_text[] = "/fonts/a.ttf";
  // The address is perfectly readable in this process, so only the check for a block can turn it
  // down. Like an empty path, it gets no reply.
  SendMessage(main_, FM_IMPORT, 0, reinterpret_cast<LPARAM>(local_text));
  EXPECT_TRUE(g_received.empty());
}

TEST_F(HostLinkWindow, APathIsReadNoFurtherThanItsBlock) {
  std::string full(300, 'p');
  // Forty bytes without a zero among them: reading has to stop at the block's size, as no
  // terminator will end the text. The request is still answered in full.
  HGLOBAL unterminated = Block(full.data(), 40, 40);
  SendMessage(main_, FM_IMPORT, 0, PathIn(unterminated));
  EXPECT_EQ(Messages(), (std::vector<UINT>{FM_STARTED, FM_RESULT}));
  GlobalFree(unterminated);
}

// A font whose path has 255 characters, and a host text that begins with
// that path and runs on: the filter reads 256 bytes, so the text is cut
// where the font's name ends.
class HostLinkLongPath : public HostLinkWindow {
 protected:
  void SetUp() override {
    HostLinkWindow::SetUp();
    ASSERT_TRUE(InitDialogToolkit());  // the message of a failure is shown
    // A settings file in the scratch directory keeps the test independent of any that lies beside
    // the program.
    SetSettingsFilePath(scratch_.file("krv.ini"));
    setenv("TMPDIR", scratch_.path().c_str(), 1);
    test::SampleFontSpec recipe;
    recipe.glyphs = {{{test::Square(0, 0, 500)}, {}, 500}, {{test::Square(0, 0, 600)}, {0x41}, 650}};
    // "/f.ttf" has six characters, so a directory of 249 gives a font path of exactly 255.
    const std::string dir = test::DirectoryOfLength(scratch_.path(), kMaxImportPath - 6);
    font_ = dir + "/f.ttf";
    test::WriteBytes(font_, test::SampleFont(recipe).Build());
  }
  void TearDown() override {
    SetSettingsFilePath("");
    setenv("TMPDIR", saved_tmpdir_.c_str(), 1);
    HostLinkWindow::TearDown();
  }

  test::ScratchSpace scratch_;
  // Read when the fixture is constructed, before SetUp changes the variable.
  std::string saved_tmpdir_ = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  std::string font_;
};

TEST_F(HostLinkLongPath, APathThatDoesNotEndWithinItsCharactersIsNoPath) {
  ASSERT_EQ(font_.size(), kMaxImportPath);
  const std::string runs_on = font_ + ".old/elsewhere.ttf";
  // In the first case the terminator is byte 256, the last one read, and the font is imported. In
  // the second the first 255 characters name an existing font, so a filter that merely cut the
  // text would import a file the host did not ask for. The third has no terminator at all. Both of
  // these must fail, yet are still answered with FM_STARTED and FM_RESULT.
  const struct {
    const char* what;
    std::string bytes;  // the block's bytes
    bool imports;
  } cases[] = {
      {"ends at its 255th character", font_ + std::string(1, '\0'), true},
      {"runs on", runs_on + std::string(1, '\0'), false},
      {"runs to the end of its block", font_, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_received.clear();
    HGLOBAL block = Block(c.bytes.data(), static_cast<DWORD>(c.bytes.size()), static_cast<DWORD>(c.bytes.size()));
    ::testing::internal::CaptureStderr();
    SendMessage(main_, FM_IMPORT, 0, PathIn(block));
    // With nobody at the screen the failure's message box becomes text on standard error, so an
    // import that worked must leave this empty.
    const std::string shown = ::testing::internal::GetCapturedStderr();
    GlobalFree(block);
    ASSERT_EQ(Messages(), (std::vector<UINT>{FM_STARTED, FM_RESULT}));
    EXPECT_EQ(g_received[1].lParam != 0, c.imports) << "[" << shown << "]";
    if (c.imports) {
      EXPECT_EQ(shown, "");
      // The file of a delivered result belongs to the host, whose part the test plays.
      std::filesystem::remove(g_received[1].path);
    } else {
      EXPECT_NE(shown.find(": Can not Read File\n"), std::string::npos) << "[" << shown << "]";
    }
  }
}

// The file of a result that cannot reach the host is nobody's: it goes.
TEST_F(HostLinkLongPath, AResultThatCannotTravelLeavesNoFile) {
  // A path of 255 characters and its terminator just fill the block of 256 bytes; one more
  // character does not fit. When the path cannot travel, the host still gets an FM_RESULT with
  // lParam 0, but a host that has gone gets no message. In each of the failing cases the file is
  // deleted and ResultPath cleared.
  const struct {
    const char* what;
    std::size_t path_length;  // 0: a short one
    bool blocks;              // result blocks can be made
    bool sent;    // the path arrives
    bool host_gone = false;   // the host's window went while vez worked
  } cases[] = {
      {"a path that fills the block", 255, true, true},
      {"a path longer than the block", 256, true, false},
      {"no block to be had", 0, false, false},
      {"a host that has gone", 0, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_received.clear();
    const HWND gone = CreateWindow("TestHost", "gone", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
    DestroyWindow(gone);
    HostWindow = c.host_gone ? gone : host_;
    const std::string name = "/ZOD0001.TMP";
    // The name takes 12 characters, so a path of 255 needs a directory of 243.
    const std::string dir =
        c.path_length == 0 ? scratch_.path() : test::DirectoryOfLength(scratch_.path(), c.path_length - name.size());
    ResultPath = dir + name;
    test::WriteBytes(ResultPath, {1, 2, 3});
    // Kept apart, because SendResult may clear ResultPath.
    const std::string path = ResultPath;
    {
      // Without a free descriptor no shared block can be made (the table
      // of block names is open by now).
      GlobalFree(GlobalAlloc(gmShare, 1));
      rlimit saved{};
      getrlimit(RLIMIT_NOFILE, &saved);
      rlimit none = saved;
      // A soft limit of 0 stops new descriptors while open ones keep working. The hard limit is
      // left as it was, so the old value can be restored right after the send.
      if (!c.blocks) none.rlim_cur = 0;
      setrlimit(RLIMIT_NOFILE, &none);
      SendResult();
      setrlimit(RLIMIT_NOFILE, &saved);
    }
    HostWindow = host_;
    ASSERT_EQ(Messages(), c.host_gone ? std::vector<UINT>{} : std::vector<UINT>{FM_RESULT});
    if (c.host_gone) {
      EXPECT_FALSE(std::filesystem::exists(path));
      EXPECT_EQ(ResultPath, "");
    } else if (c.sent) {
      EXPECT_EQ(g_received[0].path, path);
      EXPECT_TRUE(std::filesystem::exists(path)) << "the host's file";
    } else {
      EXPECT_EQ(g_received[0].lParam, 0);
      EXPECT_FALSE(std::filesystem::exists(path));
      EXPECT_EQ(ResultPath, "");
    }
    // Takes away the file of the case that was delivered; where it is already gone the call does
    // nothing.
    std::filesystem::remove(path);
  }
}

TEST_F(HostLinkWindow, TheResultBlockIs256ZeroFilledBytesFreedAfterTheSend) {
  ResultPath = "/tmp/ZOD1234.TMP";
  SendResult();
  ASSERT_EQ(Messages(), (std::vector<UINT>{FM_RESULT}));
  const Received& r = g_received[0];
  EXPECT_EQ(r.wParam, main_);
  EXPECT_EQ(r.path, "/tmp/ZOD1234.TMP");
  EXPECT_EQ(r.block_size, 256u);
  EXPECT_TRUE(r.zero_after_path);
  // The handle no longer names a block, so its size is 0.
  EXPECT_EQ(GlobalSize(r.block), 0u) << "freed once the send returned";
}

TEST_F(HostLinkWindow, TheFlagWordCarriesOptimizeAndAutohint) {
  ResultPath = "/tmp/ZOD1.TMP";
  const struct {
    BYTE optimize, autohint;
    WPARAM flags;
  } cases[] = {{0, 0, 0x0000}, {1, 0, 0x0004}, {0, 1, 0x0008}, {1, 1, 0x000C}};
  for (const auto& c : cases) {
    g_received.clear();
    // The first three options are on in every case, and the word is still 0x0000 when the last two
    // are off: they have no part in it.
    ImportOptions = TImportOptions{1, 1, 1, c.optimize, c.autohint};
    SendResultFlags();
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0].wParam, c.flags);
    // The same result sent the resident way has the window in wParam, where the flag word was.
    SendResult();
    EXPECT_EQ(g_received[1].wParam, main_) << "whatever the options";
  }
}

TEST_F(HostLinkWindow, NoResultGoesToAHostWindowThatIsGone) {
  // HostWindow still holds the old handle, so both functions must find out for themselves that the
  // window no longer exists.
  DestroyWindow(host_);
  ResultPath = "/tmp/ZOD1.TMP";
  SendResult();
  SendResultFlags();
  EXPECT_TRUE(g_received.empty());
}

// The window is destroyed during the send itself, and the WM_QUIT this leaves in the queue is what
// makes a message loop end.
TEST_F(HostLinkWindow, CloseDestroysTheMainWindowAndEndsTheLoop) {
  SendMessage(main_, FM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(main_));
  EXPECT_EQ(MainWindowHandle(), 0);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
}

}  // namespace
}  // namespace vez
