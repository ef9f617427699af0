// One import run and its error report.
#include "shell/import_run.h"

#include <memory>
#include <string>
#include <string_view>

#include "convert/native_writer.h"
#include "convert/subset_answer.h"
#include "convert/true_type_file.h"
#include "platform/kernel/temp_file.h"
#include "platform/owl/application.h"
#include "shell/error_texts.h"
#include "hostlib/file_ops.h"
#include "shell/host_link.h"
#include "shell/import_request.h"
#include "shell/options_block.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "shell/status_window.h"
#include "shell/stop_request.h"
#include "shell/subset_dialog.h"
#include "truetype/error_state.h"
#include "ui/message_dialogs.h"

namespace vez {
namespace {

constexpr const char* kTempPrefix = "ZOD";
constexpr const char* kMessageTemplate = "D_MSG";
constexpr const char* kReportProgram = "vez: ";

constexpr const char* kTempPathTooLong = "The temporary folder's path is too long";

// A uniquely named empty file in the temporary directory, its path in
// ResultPath; empty when none could be made (the writer then cannot create
// its file and says so). False, with nothing made, when the path could not
// travel in the result block: the host would be handed a cut name.
bool ReserveResultFile() {
  ResultPath.clear();
  std::string formed;
  GetTempFileName(0, kTempPrefix, 1, formed);  // forms a name, makes nothing
  if (formed.size() >= kResultBlockSize) {
    SetGlobalError(kErrCreateNative, kTempPathTooLong);
    return false;
  }
  if (GetTempFileName(0, kTempPrefix, 0, ResultPath) == 0) ResultPath.clear();
  return true;
}

// One import of a request, from the status window to the result.
bool ImportRequested(const ImportRequest& request);

// Tells the user why the import of path failed, at most once; a log
// without a screen says which font it was.
void ReportError(const std::string& path) {
  if (StopRequested()) return;  // ended from outside: as Cancel, without a word
  if (!ComposeErrorReport()) return;
  TWindowsObject* owner = Application != nullptr ? Application->MainWindow : nullptr;
  SetReportPrefix(std::string(kReportProgram) + path + ": ");
  ShowMessage(owner, kMessageTemplate, ErrorMessage.c_str());
  SetReportPrefix("");
}

}  // namespace

bool RunImport(const char* text) {
  if (text == nullptr) return false;
  DispatchMainWindowMessages();
  const ImportRequest request = SplitImportText(text);
  if (request.options != 0) TakeOptionsBlock(request.options);
  return ImportRequested(request);
}

bool RunImportOfPath(const std::string& path) {
  DispatchMainWindowMessages();
  return ImportRequested(ImportRequest{path, 0});
}

bool RunImportOfUnendedText(const std::string& text) {
  DispatchMainWindowMessages();
  return ImportRequested(ImportRequest{.path = text, .ended = false});
}

namespace {

// Opens the font of the request; a text without its end opens nothing and
// fails as a file that cannot be read.
void OpenFont(TTrueTypeFile& font, const ImportRequest& request) {
  if (request.ended) {
    font.Open(MainWindowHandle(), request.path);
  } else {
    font.SetError(kErrOpenFile, "");
  }
}

bool ImportRequested(const ImportRequest& request) {
  SetSubsetChooser(AskSubsetOverStatusWindow);
  OpenStatusWindow();  // also clears the error state of any earlier run
  if (StopRequested()) ErrorCode = kErrCancelled;
  SetStatusText(LabelComposites, "Composites");
  SetStatusText(LabelKern, "Kern");

  const bool reserved = ReserveResultFile();

  auto font = std::make_unique<TTrueTypeFile>();
  if (reserved) OpenFont(*font, request);
  if (reserved && font->ErrorCode == kErrNone && font->ConvertFont() &&
      WriteNativeFile(*font, ResultPath.c_str()) && !StopRequested()) {
    font->Done();  // closes the status window
    font.reset();
    WRITEPROFILEDIR(kImportSection, request.path.c_str());
    return true;
  }
  font->Done();
  font.reset();
  ReportError(request.path);
  if (!ResultPath.empty()) ERF(ResultPath.c_str());
  ResultPath.clear();
  return false;
}

}  // namespace

}  // namespace vez
