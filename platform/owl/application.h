// The application object: its name, its main window and the message loop,
// which ends when the main window is destroyed (the main window's
// WM_DESTROY posts the quit message).
//
// Start-up is in two steps, since a constructor cannot reach a derived
// class's virtual functions: construct, then Start (InitApplication,
// InitInstance: InitMainWindow, create and show the main window), then
// MessageLoop. Run does Start and MessageLoop in one.
#pragma once

#include <memory>
#include <string>

#include "platform/owl/windows_object.h"

namespace vez {

class TApplication {
 public:
  explicit TApplication(const char* name, int command_show = SW_SHOWNORMAL);
  virtual ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  std::string Name;
  int CmdShow;
  // 0 while all is well; non-zero stops the start and the loop.
  int Status = 0;
  // The main window object (owned).
  TWindowsObject* MainWindow = nullptr;
  // A window whose keyboard the dialog manager handles (modeless
  // dialogs), or 0.
  HWND KBHandlerWnd = 0;
  // The quit message's code, once the loop has ended.
  int ExitCode = 0;

  bool Start();
  void Run();
  virtual void MessageLoop();

  virtual void InitApplication() {}
  virtual void InitInstance();
  virtual void InitMainWindow();
  // Lets a message be handled before it is dispatched (dialog keyboard
  // handling); true when it was.
  virtual bool ProcessAppMsg(MSG& msg);
  virtual bool CanClose();
  // Reports a failure of a window or dialog object (a negative status);
  // here on standard error.
  virtual void Error(int code);

  // Replaces the main window object.
  void SetMainWindow(std::unique_ptr<TWindowsObject> window);

 private:
  std::unique_ptr<TWindowsObject> main_window_;
  bool started_ = false;
};

// The process's application object while one exists.
extern TApplication* Application;

}  // namespace vez
