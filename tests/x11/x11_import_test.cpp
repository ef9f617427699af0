// Imports as a person at an X desktop sees them: the reference host starts
// vez on a private X server; the dialogs appear there, are photographed,
// and are answered with XTest's mouse and keyboard.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "platform/gdi/png_file.h"
#include "resources/import_subset_dialog.h"
#include "resources/toolkit_resources.h"
#include "tests/support/child_process.h"
#include "tests/x11/dialog_layout.h"
#include "tests/x11/x_person.h"
#include "tests/x11/xvfb_server.h"

namespace vez::test {
namespace {

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kSubsetTitle = "Select Subset to Import";
constexpr int kWindowTimeoutMs = 30000;
constexpr int kImportTimeoutMs = 60000;
constexpr int kPollUs = 20000;
constexpr COLORREF kSelectedItem = RGB(0, 0, 128);
constexpr unsigned kLatin1Last = 0xFF;
constexpr int kMessageText = 200;

bool WaitFor(const std::function<bool()>& done, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    usleep(kPollUs);
  }
  return true;
}

POINT OriginOf(const RECT& r) { return POINT{r.left, r.top}; }

std::set<unsigned> UnicodeValuesIn(const std::string& dump) {
  static const std::regex unicode(R"(: unicode U\+([0-9A-F]{4,6}))");
  std::set<unsigned> values;
  for (auto it = std::sregex_iterator(dump.begin(), dump.end(), unicode); it != std::sregex_iterator(); ++it) {
    values.insert(static_cast<unsigned>(std::stoul((*it)[1].str(), nullptr, 16)));
  }
  return values;
}

// The text field of two pictures of the same dialog holds the same pixels.
bool SameText(const Raster& a, const Raster& b, const RECT& field) {
  for (int y = field.top; y < field.bottom; ++y) {
    for (int x = field.left; x < field.right; ++x) {
      if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
    }
  }
  return true;
}

// A field holds some ink: its text has been drawn.
bool HasInk(const Raster& picture, const RECT& field) {
  for (int y = field.top; y < field.bottom; ++y) {
    for (int x = field.left; x < field.right; ++x) {
      if (picture.GetPixel(x, y) == RGB(0, 0, 0)) return true;
    }
  }
  return false;
}

int ZodFilesIn(const std::string& dir) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind("ZOD", 0) == 0) ++count;
  }
  return count;
}

class X11Import : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"vez", "vez-host", "vez-dump", "vez-render"}) {
      if (access(BinPath(program).c_str(), X_OK) != 0) {
        GTEST_SKIP() << "the import pipeline is not built yet (" << program << " is missing)";
      }
    }
    std::string why;
    server_ = XvfbServer::Start(&why);
    if (!server_) GTEST_SKIP() << why;
    person_ = XPerson::Connect(server_->display());
    ASSERT_TRUE(person_);
    std::filesystem::create_directory(temp_dir());
  }

  // A test that stopped early may leave vez waiting for a person who is
  // gone: it is ended as a stop signal ends it (its temporary file and its
  // rendezvous entries go with it) before the scratch space is removed.
  void TearDown() override {
    const auto running_vez = [&] {
      std::vector<pid_t> pids;
      for (pid_t pid : LinkedProcesses()) {
        if (pid != host_.pid() && kill(pid, 0) == 0) pids.push_back(pid);
      }
      return pids;
    };
    for (pid_t pid : running_vez()) kill(pid, SIGTERM);
    WaitFor([&] { return running_vez().empty(); }, kWindowTimeoutMs);
    host_.Wait(kImportTimeoutMs);
  }

  // vez-host with the display, temporary files and the rendezvous in the
  // scratch space.
  bool StartHost(const std::vector<std::string>& args) {
    std::vector<std::string> argv{BinPath("vez-host")};
    argv.insert(argv.end(), args.begin(), args.end());
    mkdir(runtime_dir().c_str(), 0700);
    return host_.Start(argv, EnvChanges{{"DISPLAY", server_->display()}, {"TMPDIR", temp_dir()},
                                        {"XDG_RUNTIME_DIR", runtime_dir()}});
  }
  std::string temp_dir() const { return scratch_.file("tmp"); }
  std::string runtime_dir() const { return scratch_.file("run"); }

  // The processes in the rendezvous, by the pids in their endpoint names.
  std::vector<pid_t> LinkedProcesses() const {
    static const std::regex endpoint(R"(p([0-9]+)-[0-9a-f]{8}\.socket)");
    std::vector<pid_t> pids;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(runtime_dir() + "/vez", ec)) {
      std::smatch m;
      const std::string name = entry.path().filename().string();
      if (std::regex_match(name, m, endpoint)) pids.push_back(static_cast<pid_t>(std::stol(m[1])));
    }
    return pids;
  }

  ScratchSpace scratch_;
  std::unique_ptr<XvfbServer> server_;
  std::unique_ptr<XPerson> person_;
  ChildProcess host_;
};

TEST_F(X11Import, LargeUnicodeFontAsksForTheSubsetOverTheStatusWindow) {
  if (access(kDejaVuSans, R_OK) != 0) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  const std::optional<DialogLayout> layout =
      LayoutOf(ImportSubsetDialogScript(), kImportSubsetDialog, kSubsetBlockList);
  ASSERT_TRUE(layout);
  const std::optional<DialogLayout> status_layout = LayoutOf(ToolkitDialogScript(), "STATUSC");
  ASSERT_TRUE(status_layout);
  const std::string out = scratch_.file("dejavu.zod");
  ASSERT_TRUE(StartHost({"-o", out, kDejaVuSans}));

  unsigned long subset = 0;
  ASSERT_TRUE(WaitFor([&] { return (subset = person_->FindWindowNamed(kSubsetTitle)) != 0; },
                      kWindowTimeoutMs))
      << "the subset dialog never appeared";
  const std::vector<unsigned long> mapped = person_->MappedWindows();
  ASSERT_EQ(mapped.size(), 2u) << "the status window and the subset dialog";
  EXPECT_EQ(mapped[1], subset) << "the dialog is over the status window";
  const RECT status = person_->Geometry(mapped[0]);
  EXPECT_EQ(status.width(), status_layout->window.cx) << "the status window";
  EXPECT_EQ(status.height(), status_layout->window.cy);
  const RECT where = person_->Geometry(subset);
  EXPECT_EQ(where.width(), layout->window.cx);
  EXPECT_EQ(where.height(), layout->window.cy);
  EXPECT_EQ(where.left, (800 - where.width()) / 2) << "centred on the X screen";
  // The list's rows are drawn after the dialog's frame and the bar.
  EXPECT_TRUE(WaitFor([&] { return HasInk(person_->Screenshot(subset), layout->first_list_item); },
                      kWindowTimeoutMs)) << "the list shows its first block";
  EXPECT_FALSE(person_->KeepScreenshot(subset, "import_subset").empty());

  // "ASCII,Latin1" is the first block listed.
  const RECT item = layout->first_list_item;
  person_->Click(POINT{where.left + item.left + 8, where.top + (item.top + item.bottom) / 2});
  EXPECT_TRUE(WaitFor([&] {
    return person_->Screenshot(subset).GetPixel(item.left + 2, (item.top + item.bottom) / 2) == kSelectedItem;
  }, kWindowTimeoutMs)) << "the block shows as selected";
  person_->KeepScreenshot(subset, "import_subset_selected");
  person_->Click(CentreOf(layout->controls.at(kSubsetContinue), OriginOf(where)));

  const ProcessResult result = host_.Wait(kImportTimeoutMs);
  ASSERT_FALSE(result.timed_out) << result.out << result.err;
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("FM_RESULT"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("no result"), std::string::npos) << result.out;

  const ProcessResult dump = RunProcess({BinPath("vez-dump"), out});
  ASSERT_EQ(dump.exit_code, 0) << dump.err;
  const std::set<unsigned> values = UnicodeValuesIn(dump.out);
  ASSERT_FALSE(values.empty()) << "the native file holds glyphs";
  EXPECT_LE(*values.rbegin(), kLatin1Last) << "only the chosen block";
  for (unsigned u : {0x41u, 0x7Au, 0xE9u, 0xFFu}) EXPECT_TRUE(values.count(u)) << std::hex << u;
  EXPECT_TRUE(person_->MappedWindows().empty()) << "nothing is left on the screen";
}

// The block list of a large font scrolls as a person expects: the thumb
// dragged to the end of the track shows the last blocks, and the wheel
// turned back shows the first ones again.
TEST_F(X11Import, BlockListScrollsByItsThumbAndTheWheel) {
  if (access(kDejaVuSans, R_OK) != 0) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  const std::optional<DialogLayout> layout =
      LayoutOf(ImportSubsetDialogScript(), kImportSubsetDialog, kSubsetBlockList);
  ASSERT_TRUE(layout);
  ASSERT_TRUE(StartHost({"-o", scratch_.file("dejavu.zod"), kDejaVuSans}));
  unsigned long subset = 0;
  ASSERT_TRUE(WaitFor([&] { return (subset = person_->FindWindowNamed(kSubsetTitle)) != 0; },
                      kWindowTimeoutMs))
      << "the subset dialog never appeared";
  const RECT where = person_->Geometry(subset);
  // The bar lies inside the list's border, right of the items; its arrows
  // and thumb are squares as wide as the bar.
  const RECT list = layout->controls.at(kSubsetBlockList);
  constexpr int kBar = 16;
  const int bar_x = list.right - 1 - kBar / 2;
  const int track_top = list.top + 1 + kBar, track_bottom = list.bottom - 1 - kBar;
  const RECT first_item = layout->first_list_item;
  auto on_screen = [&](int x, int y) { return POINT{where.left + x, where.top + y}; };
  auto thumb_at = [&](int top) {  // the thumb's white top edge
    return person_->Screenshot(subset).GetPixel(bar_x, top) == kColorWhite;
  };
  ASSERT_TRUE(WaitFor([&] { return thumb_at(track_top); }, kWindowTimeoutMs)) << "the thumb starts at the top";
  // The bar can be on the screen before the rows are: the picture to come
  // back to is taken once the first row has its text.
  Raster at_start;
  ASSERT_TRUE(WaitFor([&] { return HasInk(at_start = person_->Screenshot(subset), first_item); }, kWindowTimeoutMs))
      << "the list shows its first block";

  person_->Press(on_screen(bar_x, track_top + kBar / 2));
  for (int y = track_top + kBar / 2; y <= track_bottom + kBar; y += 6) person_->MoveTo(on_screen(bar_x, y));
  EXPECT_TRUE(WaitFor([&] { return thumb_at(track_bottom - kBar); }, kWindowTimeoutMs))
      << "the thumb follows the pointer to the end of the track";
  person_->Release(on_screen(bar_x, track_bottom + kBar));
  EXPECT_TRUE(WaitFor([&] { return !SameText(person_->Screenshot(subset), at_start, first_item); },
                      kWindowTimeoutMs))
      << "the list shows its last blocks";
  EXPECT_FALSE(person_->KeepScreenshot(subset, "import_subset_list_end").empty());

  const POINT over_items = on_screen(first_item.left + 20, (list.top + list.bottom) / 2);
  for (int notch = 0; notch < 20; ++notch) person_->Click(over_items, 4);
  EXPECT_TRUE(WaitFor([&] { return thumb_at(track_top); }, kWindowTimeoutMs)) << "the wheel scrolls back up";
  // The item's text, inside the dotted frame the list draws round its
  // focus item once it has the focus.
  const RECT first_text{first_item.left + 1, first_item.top + 1, first_item.right - 1, first_item.bottom - 1};
  EXPECT_TRUE(WaitFor([&] { return SameText(person_->Screenshot(subset), at_start, first_text); },
                      kWindowTimeoutMs))
      << "the first block shows again";
  EXPECT_FALSE(person_->KeepScreenshot(subset, "import_subset_list_wheeled_back").empty());

  person_->Click(on_screen(first_item.left + 8, (first_item.top + first_item.bottom) / 2));
  person_->Click(CentreOf(layout->controls.at(kSubsetContinue), OriginOf(where)));
  const ProcessResult result = host_.Wait(kImportTimeoutMs);
  ASSERT_FALSE(result.timed_out) << result.out << result.err;
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
}

TEST_F(X11Import, FileThatIsNoFontIsExplainedAndLeavesNothingBehind) {
  const std::optional<DialogLayout> layout = LayoutOf(ToolkitDialogScript(), "D_MSG");
  ASSERT_TRUE(layout);
  const std::string not_a_font = scratch_.file("note.ttf");
  std::ofstream(not_a_font) << "not a font\n";  // shorter than a font's first table
  ASSERT_TRUE(StartHost({not_a_font}));

  unsigned long message = 0;
  ASSERT_TRUE(WaitFor([&] {
    const std::vector<unsigned long> mapped = person_->MappedWindows();
    message = mapped.size() == 1 ? mapped[0] : 0;
    return message != 0 && person_->Geometry(message).width() == layout->window.cx;
  }, kWindowTimeoutMs)) << "the message never appeared";
  const RECT where = person_->Geometry(message);
  EXPECT_EQ(where.height(), layout->window.cy) << "the message dialog, alone on the screen";
  // What it says: the same as the program's own drawing of that message,
  // once vez has painted the window it mapped.
  const std::string expected_png = scratch_.file("expected.png");
  const ProcessResult render = RunProcess(
      {BinPath("vez-render"), "D_MSG", "--text", "Can not Read File", "-o", expected_png});
  Raster expected;
  if (render.exit_code == 0 && LoadPng(expected_png, &expected)) {
    EXPECT_TRUE(WaitFor([&] {
      return SameText(person_->Screenshot(message), expected, layout->controls.at(kMessageText));
    }, kWindowTimeoutMs)) << "the message reads \"Can not Read File\"";
  }
  EXPECT_FALSE(person_->KeepScreenshot(message, "not_a_font_message").empty());
  ASSERT_TRUE(WaitFor([&] { return person_->Focus() == message; }, kWindowTimeoutMs))
      << "the message has the keyboard";
  person_->Key("Return");

  const ProcessResult result = host_.Wait(kImportTimeoutMs);
  ASSERT_FALSE(result.timed_out) << result.out << result.err;
  EXPECT_EQ(result.exit_code, 1) << "a reply without a file" << result.out << result.err;
  EXPECT_NE(result.out.find("no result"), std::string::npos) << result.out;
  EXPECT_EQ(ZodFilesIn(temp_dir()), 0) << "the temporary file is gone";
  EXPECT_TRUE(person_->MappedWindows().empty());
}

// A stop signal while a dialog of the import waits for a person ends the
// run as Cancel does: the dialog goes, the host hears that there is no
// result, the temporary file is removed, and nothing of vez is left.
TEST_F(X11Import, AStopSignalWhileADialogWaitsEndsTheRunAsCancelDoes) {
  if (access(kDejaVuSans, R_OK) != 0) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  const std::string not_a_font = scratch_.file("note.ttf");
  std::ofstream(not_a_font) << "not a font\n";
  const std::optional<DialogLayout> message = LayoutOf(ToolkitDialogScript(), "D_MSG");
  ASSERT_TRUE(message);
  const auto one_window = [&] { return person_->MappedWindows().size() == 1; };
  const auto the_message = [&] {  // not the status window before it
    const std::vector<unsigned long> mapped = person_->MappedWindows();
    return mapped.size() == 1 && person_->Geometry(mapped[0]).width() == message->window.cx;
  };
  const struct {
    const char* name;
    std::vector<std::string> host_args;
    int signal_number;
    std::function<bool()> dialog_is_up;
    int temporary_files;  // while the dialog waits
    const char* reply;
  } cases[] = {
      {"the subset dialog, SIGTERM", {kDejaVuSans}, SIGTERM,
       [&] { return person_->FindWindowNamed(kSubsetTitle) != 0; }, 1, "FM_RESULT wParam=0x000C no result"},
      {"the failure's message, SIGHUP", {not_a_font}, SIGHUP, the_message, 1,
       "FM_RESULT wParam=0x000C no result"},
      {"the file dialog, SIGINT", {"--mode=dialog"}, SIGINT, one_window, 0,
       "  wParam: vez's window"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(StartHost(c.host_args));
    ASSERT_TRUE(WaitFor(c.dialog_is_up, kWindowTimeoutMs)) << "the dialog never appeared";
    pid_t vez = 0;
    for (pid_t pid : LinkedProcesses()) vez = pid != host_.pid() ? pid : vez;
    ASSERT_NE(vez, 0) << "vez is in the rendezvous";
    EXPECT_EQ(ZodFilesIn(temp_dir()), c.temporary_files) << "the import's temporary file";
    kill(vez, c.signal_number);

    const ProcessResult result = host_.Wait(kImportTimeoutMs);
    ASSERT_FALSE(result.timed_out) << result.out << result.err;
    EXPECT_EQ(result.exit_code, 1) << "a reply without a file" << result.out << result.err;
    EXPECT_NE(result.out.find("no result"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(c.reply), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("signal " + std::to_string(c.signal_number)), std::string::npos)
        << "vez ended by the signal: " << result.out;
    EXPECT_EQ(ZodFilesIn(temp_dir()), 0) << "the temporary file is gone";
    EXPECT_TRUE(person_->MappedWindows().empty()) << "the dialog and the status window are gone";
    EXPECT_TRUE(LinkedProcesses().empty()) << "nothing is left in the rendezvous";
  }
}

}  // namespace
}  // namespace vez::test
