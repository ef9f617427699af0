// The file dialog's own templates: "FILEDIALOG" (open and save) and
// "CHOOSEDIRECTORY" (the directory chooser), in the look of the other
// dialogs: a raised face, sunken frames round the lists. The name field is
// edit 107 or, for a dialog with a history, combo box 100 in the same
// place; the set-up shows the one it uses.
#include "resources/toolkit_resources.h"

namespace vez {

std::string_view FileDialogScript() {
  return R"(
FILEDIALOG DIALOG 20, 20, 262, 156
STYLE WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME
CAPTION ""
BEGIN
  CONTROL "", -1, "UpPlate", 0, 0, 0, 262, 156
  CONTROL "File &name:", -1, "Static", SS_LEFT, 6, 5, 100, 9
  CONTROL "", 107, "Edit", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP | NOT WS_VISIBLE, 6, 15, 100, 12
  CONTROL "", 100, "ComboBox", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP | NOT WS_VISIBLE, 6, 15, 100, 80
  CONTROL "", 102, "ListBox", LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 6, 31, 100, 90
  CONTROL "&Directories:", -1, "Static", SS_LEFT, 114, 5, 100, 9
  CONTROL "", 101, "Static", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 114, 17, 100, 9
  CONTROL "", 103, "ListBox", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 114, 31, 100, 90
  CONTROL "List files of &type:", -1, "Static", SS_LEFT, 6, 125, 100, 9
  CONTROL "", 104, "ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 6, 135, 100, 60
  CONTROL "Dri&ves:", -1, "Static", SS_LEFT, 114, 125, 100, 9
  CONTROL "", 105, "ComboBox", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP, 114, 135, 100, 80
  CONTROL "Ok", 1, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 222, 15, 34, 14
  CONTROL "Cancel", 2, "Button", BS_PUSHBUTTON | WS_TABSTOP, 222, 33, 34, 14
END

CHOOSEDIRECTORY DIALOG 20, 20, 206, 156
STYLE WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME
CAPTION ""
BEGIN
  CONTROL "", -1, "UpPlate", 0, 0, 0, 206, 156
  CONTROL "Directory &name:", -1, "Static", SS_LEFT, 6, 5, 150, 9
  CONTROL "", 107, "Edit", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP | NOT WS_VISIBLE, 6, 15, 150, 12
  CONTROL "", 101, "Static", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 6, 31, 150, 9
  CONTROL "", 103, "ListBox", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 6, 43, 150, 78
  CONTROL "Dri&ves:", -1, "Static", SS_LEFT, 6, 125, 150, 9
  CONTROL "", 105, "ComboBox", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP, 6, 135, 150, 80
  CONTROL "Ok", 1, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 164, 15, 36, 14
  CONTROL "Cancel", 2, "Button", BS_PUSHBUTTON | WS_TABSTOP, 164, 33, 36, 14
END
)";
}

}  // namespace vez
