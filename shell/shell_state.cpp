#include "shell/shell_state.h"

#include "platform/kernel/module.h"
#include "platform/owl/application.h"

namespace vez {

HWND HostWindow = 0;
std::string ResultPath;
BYTE UserLevel = 0;
char FileDialogName[kFileNameBufferSize] = {};

HWND MainWindowHandle() {
  if (Application == nullptr || Application->MainWindow == nullptr) return 0;
  return Application->MainWindow->HWindow;
}

std::string HelpFilePath() {
  std::string exe = ModuleFileName();
  std::size_t slash = exe.find_last_of('/');
  std::string dir = slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
  return dir + "krv.hlp";
}

}  // namespace vez
