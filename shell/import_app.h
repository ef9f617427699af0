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
#include <memory>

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

class TImportWindow : public THiddenWindow {
 public:
  TImportWindow(TWindowsObject* parent, const char* title);

  const char* GetClassName() override { return kImportWindowClass; }
  void GetWindowClass(WNDCLASS& wc) override;

  void FMImport(TMessage& msg);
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
