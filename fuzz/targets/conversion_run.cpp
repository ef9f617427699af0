#include "fuzz/targets/conversion_run.h"

#include <unistd.h>

#include <sstream>

#include "convert/import_options.h"
#include "convert/native_writer.h"
#include "convert/subset_selection.h"
#include "convert/true_type_file.h"
#include "fuzz/targets/fuzz_targets.h"
#include "fuzz/targets/scratch_dir.h"
#include "nativefile/native_dump.h"
#include "truetype/error_state.h"
#include "truetype/truetype_reader.h"

namespace vez::fuzz {

namespace {

constexpr std::uint8_t kSkipEmpty = 0x01;
constexpr std::uint8_t kPasteComposites = 0x02;
constexpr std::uint8_t kTranslateMac = 0x04;
constexpr std::uint8_t kLargeTables = 0x08;

// A failed conversion leaves a reason, unless it stopped by itself; nobody
// pressed Cancel here.
void CheckFailure() {
  FuzzCheck(ErrorCode >= 0, "error codes are not negative");
  FuzzCheck(ErrorCode != kErrCancelled, "nobody cancelled");
  FuzzCheck(ErrorMessage.size() <= kMaxErrorMessage, "an error message fits its field");
}

// A written file is a whole native file, every record as it should be.
void CheckWrittenFile(const std::string& path) {
  FuzzCheck(ErrorCode == 0, "a written file leaves no error");
  std::ostringstream listing;
  std::string error;
  FuzzCheck(DumpNativeFile(path, {}, listing, error), "a written native file reads to its end record");
  FuzzCheck(listing.str().find("[!]") == std::string::npos, "every record of a written file holds what it should");
}

}  // namespace

ConversionOptions TakeConversionOptions(ByteTaker& input) {
  const std::uint8_t bits = input.U8();
  return {.skipEmpty = (bits & kSkipEmpty) != 0,
          .pasteComposites = (bits & kPasteComposites) != 0,
          .translateMac = (bits & kTranslateMac) != 0,
          .largeTables = (bits & kLargeTables) != 0};
}

void ConvertAndCheck(const std::string& fontPath, const ConversionOptions& options) {
  SetGlobalError(kErrNone, "");
  ImportOptions = TImportOptions{static_cast<std::uint8_t>(options.skipEmpty),
                                 static_cast<std::uint8_t>(options.pasteComposites),
                                 static_cast<std::uint8_t>(options.translateMac), 1, 1};
  SetLargeTables(options.largeTables);
  ClearSubsetPreselection();  // the subset is answered as without a person

  const std::string nativePath = ScratchPath("import.zod");
  unlink(nativePath.c_str());
  {
    TTrueTypeFile font;
    font.Open(kNoHandle, fontPath);
    if (font.ErrorCode != 0 || ErrorCode != 0) {
      CheckFailure();
    } else if (!font.ConvertFont()) {
      CheckFailure();
    } else if (WriteNativeFile(font, nativePath.c_str())) {
      CheckWrittenFile(nativePath);
    } else {
      // The cut file is removed below, by the one who chose its name (the
      // import run's own check: no file is left after a failure).
      FuzzCheck(ErrorCode == kErrCreateNative, "a failed write says so");
    }
  }
  unlink(nativePath.c_str());

  ImportOptions = TImportOptions{};
  SetLargeTables(false);
  SetGlobalError(kErrNone, "");
}

}  // namespace vez::fuzz
