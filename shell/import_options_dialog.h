// The import options dialog on the host library's template
// "TT_IMPORT_OPTIONS": five check boxes showing ImportOptions, Ok taking
// them for the imports to come, Save (888) taking them and writing them to
// the settings file while the dialog stays open, Defaults (889) ticking
// the usual choice, and quick help for every control on a right-button
// press (on the help sign -9 also on a left one).
#pragma once

#include <span>

#include "platform/owl/dialog.h"
#include "ui/base_dialog.h"

namespace vez {

constexpr int kPasteCompositesBox = 200;
constexpr int kTranslateMacBox = 201;
constexpr int kSkipEmptyBox = 202;
constexpr int kOptimizeBox = 203;
constexpr int kAutohintBox = 204;
constexpr int kSaveOptionsButton = 888;
constexpr int kDefaultOptionsButton = 889;
constexpr int kHelpSignControl = -9;

// A control and the quick-help text a right-button press over it shows.
struct OptionHelp {
  int control;
  UINT text;
};
// In the order the controls are tested: the first one under the pointer
// gives its text.
std::span<const OptionHelp> ImportOptionsHelp();
constexpr UINT kHelpSignText = 30040;

class TImportOptionsDialog : public TBaseDialog {
 public:
  explicit TImportOptionsDialog(TWindowsObject* parent, const char* template_name = nullptr);

  void SetupWindow() override;
  void Ok(TMessage& msg) override;

 private:
  void ShowOptions();
  void TakeOptions();
  void Defaults(TMessage& msg);
  void Save(TMessage& msg);
  void RightButtonDown(TMessage& msg);
  void LeftButtonDown(TMessage& msg);
  void ParentNotify(TMessage& msg);
  // Quick help for the control under a point of the dialog's client area:
  // right: by the table; left: only over the help sign.
  void HelpAt(LPARAM client_point, bool right);
};

// Runs the dialog modally through the application's ExecLibraryDialog,
// with parent as its parent; its result (1 Ok, 2 Cancel, negative when it
// could not run).
int RunImportOptionsDialog(TWindowsObject* parent);

}  // namespace vez
