// The dialog toolkit's resources: dialog templates in their text form,
// 16-colour pictures and string table entries. Plain data; the toolkit
// compiles and registers them at start-up.
#pragma once

#include <span>
#include <string_view>

namespace vez {

struct NamedResourceText {
  std::string_view name;
  std::string_view text;
};

struct StringResource {
  unsigned id;
  std::string_view utf8;  // stored in the program as Windows-1251
};

// One script holding the dialogs "STATUSC", "D_MSG", "D_SIMPLE", "YES_NO".
std::string_view ToolkitDialogScript();
// "BMP_CHECKBOX", "BMP_RADIOBUTTON", "SCR_BMPT", "SCR_BMPB", "MORE", "SAVE",
// "SE", "QH".
std::span<const NamedResourceText> ToolkitPictures();
// "FILEDIALOG_DRIVES", "FILEDIALOG_FOLDERS": loaded by the file dialog itself.
std::span<const NamedResourceText> FileDialogPictures();
// The file dialog's own templates "FILEDIALOG" and "CHOOSEDIRECTORY".
std::string_view FileDialogScript();
std::span<const StringResource> ToolkitStrings();

}  // namespace vez
