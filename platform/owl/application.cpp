/*
 * Takes an application from start to quit: Start makes and shows the main window, then MessageLoop
 * dispatches until the quit message. A non-zero Status after start-up makes Run skip the loop.
 * main_window_ owns the window object; MainWindow is the plain pointer others compare with.
 */
#include "platform/owl/application.h"

#include <cstdio>

#include "platform/owl/windows_object.h"
#include "platform/user/dialog_box.h"

namespace vez {

TApplication* Application = nullptr;

TApplication::TApplication(const char* name, int command_show)
    : Name(name ? name : ""), CmdShow(command_show) {
  Application = this;
}

TApplication::~TApplication() {
  main_window_.reset();
  MainWindow = nullptr;
  // A later application object may have taken the pointer; then it is left alone.
  if (Application == this) Application = nullptr;
}

bool TApplication::Start() {
  // A second call repeats nothing and only reports the current status.
  if (started_) return Status == 0;
  started_ = true;
  InitApplication();
  if (Status == 0) InitInstance();
  return Status == 0;
}

void TApplication::Run() {
  if (Start()) MessageLoop();
}

void TApplication::InitInstance() {
  InitMainWindow();
  if (MainWindow == nullptr || !MainWindow->Create()) {
    Status = -1;
    return;
  }
  MainWindow->Show(CmdShow);
}

void TApplication::InitMainWindow() {
  SetMainWindow(std::make_unique<TWindow>(nullptr, Name.c_str()));
}

void TApplication::SetMainWindow(std::unique_ptr<TWindowsObject> window) {
  main_window_ = std::move(window);
  MainWindow = main_window_.get();
}

void TApplication::MessageLoop() {
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    if (ProcessAppMsg(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // GetMessage gives 0 for the quit message, whose wParam is the code given to PostQuitMessage.
  ExitCode = static_cast<int>(msg.wParam);
}

// Keys for a modeless dialog (the keyboard handler, else the dialog the
// message is for) run the dialog manager's keyboard interface.
bool TApplication::ProcessAppMsg(MSG& msg) {
  HWND dialog = KBHandlerWnd;
  if (dialog == 0 || !IsWindow(dialog)) {
    // Climbs from a control to the first window that is not a child, which is the dialog if there
    // is one.
    dialog = msg.hwnd;
    while (dialog != 0 && (GetWindowLong(dialog, GWL_STYLE) & WS_CHILD)) dialog = GetParent(dialog);
  }
  return dialog != 0 && IsDialogWindow(dialog) && IsDialogMessage(dialog, &msg);
}

void TApplication::Error(int code) { std::fprintf(stderr, "%s: window error %d\n", Name.c_str(), code); }

bool TApplication::CanClose() { return MainWindow == nullptr || MainWindow->CanClose(); }

}  // namespace vez
