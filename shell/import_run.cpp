// The error report of a failed import: what the one message box says.
#include <string>
#include <string_view>

#include "shell/error_texts.h"
#include "shell/import_run.h"
#include "truetype/error_state.h"

namespace vez {
namespace {

constexpr std::string_view kMissingTablePrefix = "Missing table: \"";

}  // namespace

bool ComposeErrorReport() {
  if (!ErrorMessage.empty()) {
    if (ErrorCode == kErrMissingTable) {
      std::string text(kMissingTablePrefix);
      text += ErrorMessage;
      text += '"';
      SetGlobalError(ErrorCode, text);  // cut to the message's 50 characters
    }
    return true;
  }
  if (ErrorCode == kErrNone || ErrorCode == kErrCancelled) return false;
  SetGlobalError(ErrorCode, ErrorCodeText(ErrorCode));
  return true;
}

}  // namespace vez
