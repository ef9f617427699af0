#include "shell/start_up.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/backend.h"
#include "platform/ipc/process_link.h"
#include "platform/user/stop_signals.h"
#include "platform/user/user.h"
#include "shell/command_line.h"
#include "shell/diagnostics.h"
#include "shell/font_file_dialog.h"
#include "shell/host_link.h"
#include "shell/import_app.h"
#include "shell/import_run.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "shell/stop_request.h"
#include "ui/help_request.h"
#include "ui/toolkit_setup.h"

namespace vez {
namespace {

constexpr int kDialogOk = 1;

// The program's modules, from the start to the end of the process: the
// dialog toolkit's classes, bitmaps and resources, and the help file its
// dialogs open. (The settings file's place follows from the executable's
// path when it is used.)
class Modules {
 public:
  Modules() {
    SetToolkitHelpFile(HelpFilePath());
    InitDialogToolkit();
  }
  ~Modules() { DoneDialogToolkit(); }
  Modules(const Modules&) = delete;
  Modules& operator=(const Modules&) = delete;
};

constexpr DWORD kFontDialogFlags = fdOwnTemplates | fdCustomTemplate | fdAddFilterExt;  // 0x0610
inline constexpr const char* kFontDialogCaption = "TrueType Import";
inline constexpr const char* kFontPattern = "*.ttf";
inline constexpr const char* kFontExtension = "ttf";

// The file dialog with the font information panel; on Ok the chosen path.
std::optional<std::string> RunFileDialog(TImportApp& app) {
  FileDialogRequest request;
  request.Flags = kFontDialogFlags;
  request.Parent = app.MainWindow;
  request.TemplateName = UserLevel ? kSimpleFontDialogTemplate : kFontDialogTemplate;
  request.Caption = kFontDialogCaption;
  request.FileName = FileDialogName[0] != 0 ? FileDialogName : kFontPattern;
  request.Pattern = kFontPattern;
  request.DefaultExt = kFontExtension;
  if (app.ExecLibraryDialog(std::make_unique<TFontFileDialog>(request, UserLevel != 0)) != kDialogOk)
    return std::nullopt;
  return request.FileName;
}

void DestroyMainWindow(TImportApp& app) {
  if (app.MainWindow) app.MainWindow->Destroy();
}

void RunActions(TImportApp& app, const CommandLine& cl, Backend& backend) {
  if (cl.has_rest) {
    SendStarted();
    RunImport(cl.rest.c_str());
    if (cl.one_shot) {
      SendResultFlags();
      DestroyMainWindow(app);
    } else {
      SendResult();
    }
    return;
  }
  // Without a display a host may name the file for the dialog to accept.
  if (const char* choose = std::getenv(kChooseVariable); choose != nullptr && *choose != 0)
    backend.ScriptTyping(choose);
  if (const std::optional<std::string> path = RunFileDialog(app)) {
    // The accepted path carries no options handle: a blank in it is part of
    // the name.
    RunImportOfPath(*path);
    SendResultFlags();
  } else {
    SendResult();
  }
  DestroyMainWindow(app);
}

// The run of the command line is one request of the host's: what the host
// sends meanwhile (FM_CLOSE from its FM_STARTED handler, say) waits for it.
void RunStartupActions(TImportApp& app, const CommandLine& cl, Backend& backend) {
  ReadStartupSettings();
  // The shared editor settings of the host family are not set here: the
  // import does not use them.
  auto* window = dynamic_cast<TImportWindow*>(app.MainWindow);
  if (window == nullptr) {
    RunActions(app, cl, backend);
    return;
  }
  window->Serve([&] { RunActions(app, cl, backend); });
}

// The process's run; *stop_signal the signal that ended it early, if any.
int RunVez(std::string_view command_line, int show_command, int* stop_signal) {
  Modules modules;
  if (command_line.empty()) return 0;
  CommandLine cl = ParseCommandLine(command_line);
  if (!cl.host_window) return 0;

  ipc::ProcessLink link;
  std::string error;
  if (!link.Start(&error)) {
    // No way to reach any host; nothing is shown, as for a bad host window.
    std::fprintf(stderr, "vez: %s\n", error.c_str());
    return 0;
  }
  if (!IsWindow(*cl.host_window)) return 0;
  HostWindow = *cl.host_window;
  StopSignals signals([](int) { RequestStop(); });

  // Before the first window: an X display when one can be reached,
  // windows in memory otherwise (where dialogs answer themselves).
  std::unique_ptr<Backend> backend = StartBackend();
  StartTrace();
  {
    TImportApp app(show_command);
    if (app.Start()) {
      // A host that is gone will send no FM_CLOSE: its end is one.
      link.WatchWindow(HostWindow, [] {
        if (const HWND main = MainWindowHandle()) PostMessage(main, FM_CLOSE, 0, 0);
      });
      RunStartupActions(app, cl, *backend);
      app.MessageLoop();
    }
  }
  StopTrace();
  *stop_signal = signals.caught();
  return 0;
}

}  // namespace

int VezMain(std::string_view command_line, int show_command) {
  int stop_signal = 0;
  const int code = RunVez(command_line, show_command, &stop_signal);
  // Everything is cleaned up; the sender learns that its signal ended vez.
  if (stop_signal != 0) EndBySignal(stop_signal);
  return code;
}

}  // namespace vez
