// The file dialog of the filter's dialog mode: TrueType fonts, with the
// information panel filled from the selected font, a button that opens
// the import options, and quick help for the panel's fields.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "truetype/truetype_reader.h"
#include "ui/browse_file_dialog.h"

namespace vez {

inline constexpr const char* kFontDialogTemplate = "I_TT";
inline constexpr const char* kSimpleFontDialogTemplate = "I_TT_B";

class TFontFileDialog : public TBrowseFileDialog {
 public:
  TFontFileDialog(FileDialogRequest& request, bool simple_level);

  void ShowNotAFont() override;
  std::string NameOfFile(const std::string& path) override;
  bool OpenForInfo(const std::string& path) override;
  std::optional<std::string> FullName() override;
  void ShowInfo() override;
  void ClearInfo() override;
  void CloseInfo() override;

  void SetupWindow() override;

 private:
  void OptionsClicked(TMessage& msg);
  void RightButtonDown(TMessage& msg);
  void LeftButtonDown(TMessage& msg);
  void ParentNotify(TMessage& msg);
  void HelpAtClientPoint(LPARAM client_point);

  std::unique_ptr<TTrueTypeReader> info_reader_;
  std::optional<std::string> full_name_text_;
};

}  // namespace vez
