// One import through the real shell, as the host asks for it: the
// application object with its hidden main window, the status window, the
// message dialog answered by the headless backend. The first byte gives the
// import options (bit 0 SkipEmpty, bit 1 PasteComposites, bit 2
// TranslateMac); the rest is the font file.
//
// What must hold after any import: a success leaves in ResultPath a native
// file that reads to its end, and shows no message; a failure shows one
// message at most, leaves ResultPath empty and no ZOD file behind, and the
// next import of a sound font succeeds (the filter stays resident).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string_view>

#include "convert/import_options.h"
#include "fuzz/targets/fuzz_bytes.h"
#include "fuzz/targets/fuzz_targets.h"
#include "fuzz/targets/scratch_dir.h"
#include "fuzz/targets/stderr_capture.h"
#include "nativefile/native_dump.h"
#include "platform/backend/headless/headless_backend.h"
#include "hostlib/file_ops.h"
#include "shell/import_app.h"
#include "shell/import_run.h"
#include "shell/shell_state.h"
#include "tests/support/sample_font.h"
#include "tests/support/temp_file.h"
#include "truetype/error_state.h"
#include "truetype/truetype_reader.h"
#include "ui/toolkit_setup.h"

namespace vez::fuzz {

namespace {

constexpr std::uint8_t kSkipEmpty = 0x01;
constexpr std::uint8_t kPasteComposites = 0x02;
constexpr std::uint8_t kTranslateMac = 0x04;

// The running filter, made once per process: imports follow one another in
// it as they do in resident mode. Its temporary directory holds only what
// the imports make.
class ResidentFilter {
 public:
  ResidentFilter() : tempDir_(ScratchPath("tmp")) {
    std::filesystem::create_directories(tempDir_);
    setenv("TMPDIR", tempDir_.c_str(), 1);
    FuzzCheck(InitDialogToolkit(), "the dialog toolkit starts");
    SetSettingsFilePath(ScratchPath("krv.ini"));
    app_ = std::make_unique<TImportApp>(SW_SHOWNORMAL);
    FuzzCheck(app_->Start(), "the application starts");
  }

  const std::string& tempDir() const { return tempDir_; }

 private:
  // As vez runs for a host without a display: unattended, and painting
  // nothing that nobody reads. (Drawing text would load the font library's
  // configuration, whose element arrays it reaches by offsets that the leak
  // checker cannot follow while the process lives.)
  HeadlessBackend backend_{HeadlessBackend::Options{.unattended = true, .defer_painting = true}};
  std::string tempDir_;
  std::unique_ptr<TImportApp> app_;
};

ResidentFilter& Filter() {
  static ResidentFilter filter;
  return filter;
}

bool NoZodFileIn(const std::string& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind("ZOD", 0) == 0) return false;
  }
  return true;
}

// The subset question writes its answer on a line of its own; it is no
// message.
constexpr std::string_view kSubsetAnswer = "Select Subset to Import:";

// The subset rules kept no block: nobody could continue the dialog, so the
// import stops as a Cancel would (no message, no file).
bool SubsetKeptNothing(const std::string& text) {
  const std::string kept_nothing = std::string(kSubsetAnswer) + " kept nothing";
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(kept_nothing)) return true;
  }
  return false;
}

std::size_t MessageLines(const std::string& text) {
  std::size_t count = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(kSubsetAnswer)) ++count;
  }
  return count;
}

// Runs one import of the font bytes; true when it succeeded.
bool ImportAndCheck(const test::Bytes& font) {
  test::TempFile file(font);
  ResultPath.clear();
  StderrCapture capture(ScratchPath("messages.txt"));
  const bool imported = RunImport(file.path().c_str());
  const std::string messages = capture.Stop();
  FuzzCheck(ErrorCode != kErrCancelled || SubsetKeptNothing(messages), "nobody cancelled but an empty subset");
  if (imported) {
    FuzzCheck(!ResultPath.empty(), "a success names its native file");
    FuzzCheck(MessageLines(messages) == 0, "a success shows no message");
    std::ostringstream listing;
    std::string error;
    FuzzCheck(DumpNativeFile(ResultPath, {}, listing, error), "the native file reads to its end record");
    FuzzCheck(listing.str().find("[!]") == std::string::npos, "every record of the native file is as it should be");
    unlink(ResultPath.c_str());  // the host's file from here on
  } else {
    FuzzCheck(ResultPath.empty(), "a failure leaves ResultPath empty");
    FuzzCheck(MessageLines(messages) <= 1, "a failure shows one message at most");
    FuzzCheck(NoZodFileIn(Filter().tempDir()), "a failure leaves no native file behind");
  }
  ResultPath.clear();
  return imported;
}

test::Bytes SoundFont() {
  test::SampleFontSpec recipe;
  recipe.glyphs = {{{test::Square(0, 0, 500)}, {}, 500}, {{test::Square(0, 0, 600)}, {0x41}, 650}};
  return test::SampleFont(recipe).Build();
}

}  // namespace

void FuzzImportRun(FuzzInput data) {
  Filter();
  ByteTaker input(data);
  const std::uint8_t options = input.U8();
  ImportOptions = TImportOptions{static_cast<std::uint8_t>((options & kSkipEmpty) != 0),
                                 static_cast<std::uint8_t>((options & kPasteComposites) != 0),
                                 static_cast<std::uint8_t>((options & kTranslateMac) != 0), 1, 1};
  const FuzzInput font = input.Rest();
  if (!ImportAndCheck(test::Bytes(font.begin(), font.end()))) {
    ImportOptions = TImportOptions{};
    FuzzCheck(ImportAndCheck(SoundFont()), "after a failure the next sound font imports");
  }
  ImportOptions = TImportOptions{};
  SetGlobalError(kErrNone, "");
}

}  // namespace vez::fuzz
