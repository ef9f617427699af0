/*
 * Holds the shell's shared globals; the main window's handle is not stored but looked up through
 * Application on each call, giving 0 while either pointer is null.
 */
#include "shell/shell_state.h"

#include "platform/kernel/module.h"
#include "platform/owl/application.h"

namespace vez {
namespace {

constexpr const char* kHelpFileName = "krv.hlp";

}  // namespace

HWND HostWindow = 0;
std::string ResultPath;
BYTE UserLevel = 0;
char FileDialogName[kFileNameBufferSize] = {};

HWND MainWindowHandle() {
  if (Application == nullptr || Application->MainWindow == nullptr) return 0;
  return Application->MainWindow->HWindow;
}

std::string HelpFilePath() { return FileBesideExecutable(kHelpFileName); }

}  // namespace vez
