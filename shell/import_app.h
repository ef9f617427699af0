// The filter's application object "VEZApp" and its main window.
//
// The main window, TImportWindow (class "KRVTrueTypeImport"), is the
// address hosts send FM_IMPORT and FM_CLOSE to. It is a THiddenWindow: a
// captioned overlapped window without system menu, minimize and maximize
// boxes or sizing frame, placed above the top edge of the screen at
// (-10, -100), 10 x 10, and kept there whatever moves or resizes it, so it
// is never seen.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/owl/application.h"
#include "platform/owl/dialog.h"
#include "platform/owl/windows_object.h"

namespace vez {

constexpr int kHiddenX = -10;
constexpr int kHiddenY = -100;
constexpr int kHiddenSize = 10;

// Never moved on-screen, never resized; FM_CLOSE ends it.
class THiddenWindow : public TWindow {
 public:
  THiddenWindow(TWindowsObject* parent, const char* title);

  void WMWindowPosChanging(TMessage& msg);
  void FMClose(TMessage& msg);
};

constexpr const char* kImportWindowClass = "KRVTrueTypeImport";
constexpr const char* kImportWindowTitle = "TrueType Import";

// The longest path text FM_IMPORT takes (a 256-byte buffer).
constexpr std::size_t kMaxImportPath = 255;

// One host request at a time: an import runs from its FM_STARTED to its
// FM_RESULT as one piece. FM_IMPORT and FM_CLOSE that arrive meanwhile
// (sent while vez waits on a send of its own, or taken from the queue by
// a dialog's loop) wait until it is over and then run in the order they
// came, so every reply names this window and FM_CLOSE ends the process
// after the replies it follows.
class TImportWindow : public THiddenWindow {
 public:
  TImportWindow(TWindowsObject* parent, const char* title);

  const char* GetClassName() override { return kImportWindowClass; }
  void GetWindowClass(WNDCLASS& wc) override;

  void FMImport(TMessage& msg);
  void FMCloseRequest(TMessage& msg);

  // Runs work as one request, then the requests that came meanwhile; what
  // is still waiting when the window is gone is dropped.
  void Serve(const std::function<void()>& work);

 private:
  struct Request {
    bool close = false;
    HGLOBAL options = 0;
    std::string path;
    bool ended = true;  // false: the host's text ran on past a path's characters
  };
  void RunRequest(const Request& request);
  void DropWaiting();

  std::deque<Request> waiting_;
  bool serving_ = false;
};

constexpr const char* kApplicationName = "VEZApp";

class TImportApp : public TApplication {
 public:
  explicit TImportApp(int command_show);

  void InitMainWindow() override;

  // Runs a dialog object modally on the template of the host family's
  // library that the object names and gives its result; the object is
  // destroyed in every case. An object that is not sound gives 2 (Cancel)
  // and nothing runs; a negative result (the dialog could not run) is
  // reported by Error.
  virtual int ExecLibraryDialog(std::unique_ptr<TDialog> dialog);

  // Tells the user that a dialog could not be shown.
  void Error(int code) override;

 private:
  int RunLibraryDialog(TDialog& dialog);
};

}  // namespace vez
