// The base of every dialog of the program: its template comes from the
// program's dialog resources with the class "KRVDIALOG" and the System font
// at 10 points added where the template names none, so every dialog gets
// the toolkit's look; its buttons become the toolkit's bitmap buttons, its
// numeric fields get spin buttons, and it answers the help request.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/owl/dialog.h"
#include "ui/toolkit_control.h"

namespace vez {

constexpr WORD kNoHelp = 0xFFFF;
constexpr int kHelpContextControl = -2;
constexpr int kTrackingSizeControl = -4;
constexpr int kSpinIdOffset = 1000;
constexpr int kLastBitmapButtonId = 4999;
inline constexpr const char* kDialogFontFace = "System";
constexpr int kDialogFontPoints = 10;

// The in-memory template: the resource's bytes with the class and font
// inserted when missing (control entries unchanged). Empty when the
// resource is malformed.
std::vector<BYTE> BuildToolkitTemplate(std::span<const BYTE> resource);

class TBaseDialog : public TDialog {
 public:
  TBaseDialog(TWindowsObject* parent, const char* template_name);

  // 0: pass the help request on; kNoHelp: no help; other: a help topic.
  WORD HelpContext = 0;

  void SetupWindow() override;

  // The controls the set-up attached (bitmap buttons, spin buttons).
  const std::vector<std::unique_ptr<TToolkitControl>>& Controls() const { return controls_; }

 protected:
  std::vector<BYTE> TemplateBytes() override;
  virtual void HelpRequest(TMessage& msg);

 private:
  void SendMinimumTrackingSize();
  void AttachControls();
  void ReadHelpContext();

  std::vector<std::unique_ptr<TToolkitControl>> controls_;
};

}  // namespace vez
