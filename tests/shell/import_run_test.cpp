// One import through the real shell (the application object with its
// hidden main window, the status window, the message dialog answered by
// the headless backend): the one message each failure shows, the empty
// ResultPath, and no temporary file left behind.
#include "shell/import_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "convert/import_options.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/dialog_box.h"
#include "platform/user/user.h"
#include "platform/user/window_hooks.h"
#include "hostlib/file_ops.h"
#include "shell/import_app.h"
#include "shell/shell_state.h"
#include "shell/status_window.h"
#include "tests/support/child_process.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/sample_font.h"
#include "tests/support/temp_file.h"
#include "truetype/error_state.h"
#include "truetype/truetype_reader.h"
#include "ui/toolkit_setup.h"

namespace vez {
namespace {

using test::Bytes;
using test::FontBuilder;

// The user at the status window: presses Cancel the first time the
// conversion looks for input (the status pump looks outside the process
// at most every half millisecond, so a small font may be through its
// outlines before a second look).
class CancellingUser : public EventSource {
 public:
  explicit CancellingUser(HeadlessBackend& backend) : backend_(backend) {}
  bool Pump() override {
    if (pressed_ || StatusWindow == nullptr || StatusWindow->HWindow == 0) return false;
    pressed_ = true;
    backend_.Click(GetDlgItem(StatusWindow->HWindow, kStatusCancelId));
    return true;
  }
  bool pressed() const { return pressed_; }

 private:
  HeadlessBackend& backend_;
  bool pressed_ = false;
};

// Reads the labels of the status window's second and third counters the
// first time it sees the window open, while the conversion runs.
class LabelReader : public EventSource {
 public:
  bool Pump() override {
    if (!labels.empty() || StatusWindow == nullptr || StatusWindow->HWindow == 0) return false;
    labels = WindowText(LabelComposites) + "|" + WindowText(LabelKern);
    return false;
  }
  std::string labels;
};

// Six square glyphs for A to F, names, metrics and a kerning pair.
FontBuilder GoodFont() {
  test::SampleFontSpec recipe;
  for (int g = 0; g < 6; ++g)
    recipe.glyphs.push_back({.contours = {test::Square(static_cast<std::int16_t>(g * 10), 0, 200)},
                           .unicodes = {static_cast<std::uint16_t>(0x41 + g)}});
  recipe.kernPairs = {{1, 2, -100}};
  return test::SampleFont(recipe);
}

struct Outcome {
  bool result = false;
  std::string shown;  // what the message dialogs wrote (one line each), without "vez: FONT: "
  std::string result_path;
  std::vector<std::string> temp_files;  // ZOD files left in the temporary directory
  int prefixed_lines = 0;
};

class ImportRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitDialogToolkit());
    const char* tmp = std::getenv("TMPDIR");
    if (tmp != nullptr) saved_tmpdir_ = tmp;
    setenv("TMPDIR", temp_dir_.path().c_str(), 1);
    SetSettingsFilePath(temp_dir_.file("krv.ini"));
    ImportOptions = TImportOptions{};
    SetLargeTables(false);
    app_ = std::make_unique<TImportApp>(SW_SHOWNORMAL);
    ASSERT_TRUE(app_->Start());
  }
  void TearDown() override {
    app_.reset();
    SetSettingsFilePath("");
    if (saved_tmpdir_.empty()) {
      unsetenv("TMPDIR");
    } else {
      setenv("TMPDIR", saved_tmpdir_.c_str(), 1);
    }
    ResultPath.clear();
    SetGlobalError(kErrNone, "");
  }

  Outcome Run(const std::string& text) {
    ResultPath = "left over";
    Outcome outcome;
    ::testing::internal::CaptureStderr();
    outcome.result = RunImport(text.c_str());
    outcome.shown = ::testing::internal::GetCapturedStderr();
    // Each line names the program and the font first, as a log needs it.
    const std::string prefix = "vez: " + text.substr(0, text.find(' ')) + ": ";
    for (std::size_t at = 0; (at = outcome.shown.find(prefix, at)) != std::string::npos;) {
      outcome.shown.erase(at, prefix.size());
      outcome.prefixed_lines++;
    }
    outcome.result_path = ResultPath;
    for (const auto& entry : std::filesystem::directory_iterator(temp_dir_.path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("ZOD", 0) == 0) outcome.temp_files.push_back(name);
    }
    return outcome;
  }

  // A font file that lives as long as the test.
  std::string FontFile(const Bytes& bytes) {
    fonts_.push_back(std::make_unique<test::TempFile>(bytes));
    return fonts_.back()->path();
  }

  HeadlessBackend backend_{HeadlessBackend::Options{.unattended = true}};
  test::ScratchSpace temp_dir_;
  std::string saved_tmpdir_;
  std::unique_ptr<TImportApp> app_;
  std::vector<std::unique_ptr<test::TempFile>> fonts_;
};

Bytes Long(Bytes bytes, std::size_t length) {
  bytes.resize(length, 0);
  return bytes;
}

struct FailureCase {
  const char* name;
  std::function<FontBuilder()> font;  // nullptr: a path where no file is
  const char* shown;                  // the message line, "" for none
};

class ImportFailureTest : public ImportRunTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ImportFailureTest, ShowsOneMessageAndLeavesNoFile) {
  const FailureCase& c = GetParam();
  const std::string path = c.font ? FontFile(c.font().Build()) : test::MissingFilePath();
  const Outcome outcome = Run(path);
  EXPECT_FALSE(outcome.result);
  EXPECT_EQ(outcome.shown, c.shown[0] != '\0' ? std::string(c.shown) + "\n" : std::string());
  EXPECT_EQ(outcome.prefixed_lines, c.shown[0] != '\0' ? 1 : 0) << "the line names vez and the font";
  EXPECT_EQ(outcome.result_path, "");
  EXPECT_TRUE(outcome.temp_files.empty()) << outcome.temp_files.front();
  EXPECT_EQ(StatusWindow, nullptr) << "the status window closes with the font object";
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ImportFailureTest,
    ::testing::Values(
        FailureCase{"FileMissing", nullptr, "Can not Read File"},
        FailureCase{"NoTables", [] { return GoodFont().NumTables(0); }, "Invalid Font Header"},
        FailureCase{"TooManyTables", [] { return GoodFont().NumTables(51); }, "Invalid Font Header"},
        FailureCase{"NoHead", [] { return GoodFont().Remove("head"); }, "Missing table: \"head\""},
        FailureCase{"NoCmap", [] { return GoodFont().Remove("cmap"); }, "Missing table: \"cmap\""},
        FailureCase{"NoName", [] { return GoodFont().Remove("name"); }, "Missing table: \"name\""},
        FailureCase{"LongKern",
                    [] { return GoodFont().Replace("kern", Long(test::KernTable({}), 70000)); },
                    "kern 11170"},
        FailureCase{"LongLoca", [] { return GoodFont().Replace("loca", Bytes(70000, 0)); }, "loca 11170"},
        FailureCase{"UnitsPerEmZero",
                    [] { return GoodFont().Replace("head", test::HeadTable({.unitsPerEm = 0})); },
                    "Invalid Font Header: unitsPerEm is 0"},
        FailureCase{"PostFormat4",
                    [] { return GoodFont().Replace("post", test::PostTable({.formatType = 0x00040000})); },
                    "Usupported PS Names Format"},
        // The conversion stops by itself: nothing to say.
        FailureCase{"NoGlyf", [] { return GoodFont().Remove("glyf"); }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImportRunTest, ASuccessfulImportLeavesTheNativeFileAndRecordsTheDirectory) {
  const std::string path = FontFile(GoodFont().Build());
  const Outcome outcome = Run(path);
  ASSERT_TRUE(outcome.result);
  EXPECT_EQ(outcome.shown, "");
  ASSERT_EQ(outcome.temp_files.size(), 1u);
  EXPECT_EQ(outcome.result_path, temp_dir_.file(outcome.temp_files[0]));
  EXPECT_GT(std::filesystem::file_size(outcome.result_path), 16u);
  EXPECT_EQ(StatusWindow, nullptr);
  std::ifstream settings(temp_dir_.file("krv.ini"));
  std::string text((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
  const std::string dir = std::filesystem::path(path).parent_path().string();
  EXPECT_NE(text.find("directory=" + dir + "/*.ttf"), std::string::npos) << text;
}

TEST_F(ImportRunTest, CancelShowsNothingEvenAfterAnEarlierFailure) {
  ASSERT_EQ(Run(test::MissingFilePath()).shown, "Can not Read File\n");
  CancellingUser user(backend_);
  AddEventSource(&user);
  const Outcome outcome = Run(FontFile(GoodFont().Build()));
  RemoveEventSource(&user);
  ASSERT_TRUE(user.pressed());
  EXPECT_FALSE(outcome.result);
  EXPECT_EQ(outcome.shown, "");
  EXPECT_EQ(outcome.result_path, "");
  EXPECT_TRUE(outcome.temp_files.empty());
  EXPECT_EQ(ErrorCode, kErrCancelled);
}

TEST_F(ImportRunTest, TheStatusWindowCountsCompositesAndKerningPairs) {
  LabelReader reader;
  AddEventSource(&reader);
  const Outcome outcome = Run(FontFile(GoodFont().Build()));
  RemoveEventSource(&reader);
  EXPECT_TRUE(outcome.result) << outcome.shown;
  EXPECT_EQ(reader.labels, "Composites|Kern") << "the template's own labels are Subrs and Hints";
}

TEST_F(ImportRunTest, AnOptionsBlockAfterThePathReplacesTheOptions) {
  const TImportOptions wanted{1, 1, 0, 1, 0};
  HGLOBAL block = GlobalAlloc(gmShare | gmMoveable | gmZeroInit, sizeof wanted);
  std::memcpy(GlobalLock(block), &wanted, sizeof wanted);
  GlobalUnlock(block);
  const Outcome outcome = Run(FontFile(GoodFont().Build()) + " " + std::to_string(block));
  EXPECT_TRUE(outcome.result) << outcome.shown;
  EXPECT_EQ(std::memcmp(&ImportOptions, &wanted, sizeof wanted), 0);
}

// The keyboard goes to another program while the font converts: the
// subset dialog still opens over the status window.
class KeyboardElsewhere : public EventSource {
 public:
  bool Pump() override {
    if (StatusWindow == nullptr || StatusWindow->HWindow == 0) return false;
    if (!moved_away) {
      moved_away = true;
      SetActiveWindow(0);
    }
    if (const HWND dialog = CurrentModalDialog(); dialog != 0 && owner == 0) {
      owner = GetParent(dialog);
      status = StatusWindow->HWindow;
    }
    return false;
  }
  bool moved_away = false;
  HWND owner = 0;
  HWND status = 0;
};

TEST_F(ImportRunTest, TheSubsetDialogOpensOverTheStatusWindowWhereverTheKeyboardIs) {
  test::SampleFontSpec recipe;
  for (int g = 0; g < 700; ++g) {
    recipe.glyphs.push_back({.contours = {test::Square(0, 0, 100)},
                             .unicodes = {static_cast<std::uint16_t>(0x0100 + g)}});
  }
  KeyboardElsewhere person;
  AddEventSource(&person);
  const Outcome outcome = Run(FontFile(test::SampleFont(recipe).Build()));
  RemoveEventSource(&person);
  EXPECT_TRUE(outcome.result) << outcome.shown;
  ASSERT_TRUE(person.moved_away);
  EXPECT_NE(person.owner, 0) << "the dialog has an owner";
  EXPECT_EQ(person.owner, person.status);
}

// The native file's path travels to the host in a block of 256 bytes: a
// temporary folder that leaves no room for it ends the import before the
// font is read, and nothing is made.
TEST_F(ImportRunTest, ATemporaryFolderWhosePathCannotReachTheHostIsNoPlaceForTheFile) {
  const std::string font = FontFile(GoodFont().Build());
  const std::size_t kName = std::string("/ZOD0000.TMP").size();
  const struct {
    std::size_t name_length;  // the native file's path
    bool imports;
  } cases[] = {{255, true}, {256, false}, {400, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name_length);
    const std::string dir = test::DirectoryOfLength(temp_dir_.path(), c.name_length - kName);
    setenv("TMPDIR", dir.c_str(), 1);
    const Outcome outcome = Run(font);
    setenv("TMPDIR", temp_dir_.path().c_str(), 1);
    EXPECT_EQ(outcome.result, c.imports);
    if (c.imports) {
      EXPECT_EQ(outcome.shown, "");
      EXPECT_EQ(outcome.result_path.size(), c.name_length);
      std::filesystem::remove(outcome.result_path);
    } else {
      EXPECT_EQ(outcome.shown, "The temporary folder's path is too long\n");
      EXPECT_EQ(outcome.result_path, "");
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir)) << "nothing is left";
    EXPECT_EQ(StatusWindow, nullptr);
  }
}

// Another program that makes its temporary files with the same names: it
// takes the import's name, if the name is free, while the message of the
// failed import is up (the status window closed, the file not yet removed).
class NameTaker : public EventSource {
 public:
  bool Pump() override {
    if (tried || CurrentModalDialog() == 0 || StatusWindow != nullptr || ResultPath.empty()) return false;
    tried = true;
    name = ResultPath;
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      taken = true;
      close(fd);
    }
    return false;
  }
  bool tried = false;
  bool taken = false;
  std::string name;
};

TEST_F(ImportRunTest, AFileCutShortIsRemovedOnceAndNeverAnotherProgramsFile) {
  const std::string font = FontFile(GoodFont().Build());
  NameTaker other;
  AddEventSource(&other);
  Outcome outcome;
  {
    test::FileSizeLimit disk_full(1000);  // the native file is larger
    outcome = Run(font);
  }
  RemoveEventSource(&other);
  EXPECT_FALSE(outcome.result);
  EXPECT_EQ(outcome.shown, "Font Error 8437\n");
  EXPECT_EQ(outcome.result_path, "");
  ASSERT_TRUE(other.tried) << "the message was up";
  if (other.taken) {
    EXPECT_TRUE(std::filesystem::exists(other.name)) << "the import removed the other program's file";
    std::filesystem::remove(other.name);
  } else {
    EXPECT_TRUE(outcome.temp_files.empty()) << outcome.temp_files.front();
  }
}

TEST_F(ImportRunTest, NoTextIsNoImport) {
  EXPECT_FALSE(RunImport(nullptr));
}

}  // namespace
}  // namespace vez
