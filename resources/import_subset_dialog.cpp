// The template of the Import Subset dialog, in dialog units. It names no
// class or font: the dialog base class adds them. The texts stand as the
// program has always shown them.
#include "resources/import_subset_dialog.h"

namespace vez {

// The script is one string literal, so the view stays valid for the whole run. The control numbers
// stand in it as plain digits and are repeated as the kSubset constants in the header; a number
// changed in one place must be changed in the other, or the code addresses a control that is not
// there.
std::string_view ImportSubsetDialogScript() {
  // Positions are x, y, width, height. The four full-width raised plates stack without a gap to
  // the dialog's height: 46 + 20 + 101 + 20 = 187, so a taller band means moving what lies below
  // it. The block list sits one unit inside its sunken plate on each side: 5, 78, 118, 56 within
  // 4, 77, 120, 58. In a raw string a closing parenthesis directly followed by a quote ends the
  // literal, so no control text may end in one.
  return R"(
IMPORT_SUBSET DIALOG 56, 18, 128, 187
STYLE WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME
CAPTION "Select Subset to Import"
BEGIN
  CONTROL "", -1, "UpPlate", WS_VISIBLE, 0, 66, 128, 101
  CONTROL "", -1, "UpPlate", WS_VISIBLE | WS_DISABLED, 0, 167, 128, 20
  CONTROL "", -1, "DownPlate", WS_VISIBLE, 4, 77, 120, 58
  CONTROL "", -1, "UpPlate", WS_VISIBLE, 0, 46, 128, 20
  CONTROL "", -1, "DownPlate", WS_VISIBLE, 4, 48, 120, 16
  CONTROL "", -1, "UpPlate", WS_VISIBLE, 0, 0, 128, 46
  CONTROL "There is no enough code space to get all of the symbols presented in this font.", -1, "Static", SS_LEFT | WS_GROUP, 4, 2, 112, 26
  CONTROL "Please, select subset of symbols you want to import.", -1, "Static", SS_LEFT | WS_GROUP, 4, 26, 115, 17
  CONTROL "UNICODE Range:", -1, "Static", SS_LEFT | WS_GROUP, 4, 139, 60, 8
  CONTROL "UNICODE Symbols &Block Names", 302, "Static", SS_LEFT | WS_GROUP, 4, 68, 116, 8
  CONTROL "", 202, "ListBox", LBS_NOTIFY | LBS_MULTIPLESEL | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 5, 78, 118, 56
  CONTROL "Continue", 1, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, 39, 171, 49, 12
  CONTROL "Beep", 300, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 95, 172, 28, 10
  CONTROL "Free:", -1, "Static", SS_LEFT | WS_GROUP, 8, 52, 18, 10
  CONTROL "Selected:", -1, "Static", SS_LEFT | WS_GROUP, 56, 52, 32, 10
  CONTROL "", -1, "TCONTROL", 6, 26, 50, 24, 12
  CONTROL "", 200, "TCONTROL", 12, 29, 51, 20, 10
  CONTROL "", -1, "TCONTROL", 6, 90, 50, 26, 12
  CONTROL "", 201, "TCONTROL", 12, 93, 51, 20, 10
  CONTROL "", -1, "TCONTROL", 6, 67, 137, 28, 12
  CONTROL "", 203, "TCONTROL", 12, 70, 138, 23, 10
  CONTROL "", -1, "TCONTROL", 6, 95, 137, 28, 12
  CONTROL "", 204, "TCONTROL", 12, 98, 138, 23, 10
  CONTROL "Number of Symbols:", -1, "Static", SS_LEFT | WS_GROUP, 4, 153, 70, 10
  CONTROL "", -1, "TCONTROL", 6, 83, 152, 40, 12
  CONTROL "", 205, "TCONTROL", 12, 85, 153, 35, 10
  CONTROL "", -1, "DownPlate", WS_VISIBLE, 66, 136, 58, 14
  CONTROL "", -1, "DownPlate", WS_VISIBLE, 82, 151, 42, 14
END
)";
}

}  // namespace vez
