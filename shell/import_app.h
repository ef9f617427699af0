// The filter's application object "VEZApp": its main window is the hidden
// TImportWindow, and it runs the dialogs whose templates the host family's
// library holds.
#pragma once

#include <memory>

#include "platform/owl/application.h"
#include "platform/owl/dialog.h"

namespace vez {

constexpr const char* kApplicationName = "VEZApp";

class TImportApp : public TApplication {
 public:
  explicit TImportApp(int command_show);

  void InitMainWindow() override;

  // Runs a dialog object whose template is a dialog resource of the host
  // family's library and gives its result; the object is destroyed in
  // every case. An object that is not sound gives 2 (Cancel) and nothing
  // runs.
  virtual int ExecLibraryDialog(std::unique_ptr<TDialog> dialog);
};

}  // namespace vez
