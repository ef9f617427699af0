#include "platform/owl/application.h"

#include "platform/owl/window.h"

namespace vez {

TApplication* Application = nullptr;

TApplication::TApplication(const char* name, int command_show)
    : Name(name ? name : ""), CmdShow(command_show) {
  Application = this;
}

TApplication::~TApplication() {
  main_window_.reset();
  MainWindow = nullptr;
  if (Application == this) Application = nullptr;
}

bool TApplication::Start() {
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
  ExitCode = static_cast<int>(msg.wParam);
}

// FIXME: keyboard handling of modeless dialogs (KBHandlerWnd) comes with
// the dialog manager.
bool TApplication::ProcessAppMsg(MSG&) { return false; }

bool TApplication::CanClose() { return MainWindow == nullptr || MainWindow->CanClose(); }

}  // namespace vez
