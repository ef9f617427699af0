#include "shell/import_app.h"

#include "shell/import_window.h"

namespace vez {

TImportApp::TImportApp(int command_show) : TApplication(kApplicationName, command_show) {}

void TImportApp::InitMainWindow() {
  SetMainWindow(std::make_unique<TImportWindow>(nullptr, kImportWindowTitle));
}

// FIXME: the library's dialog templates and their modal run come with the
// file dialog; until then no library dialog runs, as if it was cancelled.
int TImportApp::ExecLibraryDialog(std::unique_ptr<TDialog>) { return IDCANCEL; }

}  // namespace vez
