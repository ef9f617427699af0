/*
 * Prepares an import by splitting its text into path and options handle and by handling messages
 * already queued for the main window.
 */
#include "shell/import_request.h"

#include "platform/user/user.h"
#include "shell/command_line.h"
#include "shell/shell_state.h"

namespace vez {

ImportRequest SplitImportText(const char* text) {
  ImportRequest request;
  if (!text) return request;
  std::string all = text;
  std::size_t blank = all.find(' ');
  // Without a blank the whole text is the path; "A.TTF 40" gives "A.TTF" and passes "40" to
  // ConvertNumber.
  request.path = all.substr(0, blank);
  if (blank != std::string::npos) {
    if (std::optional<std::int64_t> n = ConvertNumber(std::string_view(all).substr(blank + 1))) {
      request.options = NumberToHandle(*n);
    }
  }
  return request;
}

void DispatchMainWindowMessages() {
  HWND main = MainWindowHandle();
  // A zero handle would make PeekMessage take messages for every window of the thread.
  if (main == 0) return;
  MSG msg;
  while (PeekMessage(&msg, main, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {  // taken whatever the filter; it is the message loop's
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

}  // namespace vez
