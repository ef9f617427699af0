// The dialog templates of the status window and the message dialogs, in
// dialog units. None names a class or a font: the dialog base class adds
// "KRVDIALOG" and the System font at 10 points.
#include "resources/toolkit_resources.h"

namespace vez {

// All four templates give number 200 to a centred text field, so one number reaches the main text
// whichever dialog is up. The three captioned dialogs have "Ok" as button 1, and YES_NO has
// "Cancel" as button 2, the standard Windows numbers for these answers; the status window's
// "Cancel" is 700 instead, so code waiting for 2 does not see it.
std::string_view ToolkitDialogScript() {
  // In each dialog the raised plates fill the height exactly: 68 + 17 = 85 for STATUSC, 23 + 16 =
  // 39 for D_MSG, 17 + 18 = 35 for D_SIMPLE and 14 + 16 = 30 for YES_NO. Resizing a dialog
  // therefore means resizing its plates too. The lines beginning with two slashes are part of the
  // script text, not C++ comments.
  return R"(
// The progress status window: no caption.
STATUSC DIALOG 29, 30, 146, 85
STYLE WS_POPUP | WS_VISIBLE | WS_BORDER | DS_MODALFRAME
BEGIN
  CONTROL "", -1, "UpPlate", 0, 0, 0, 146, 68
  CONTROL "", -1, "DownPlate", 0, 4, 4, 138, 14
  CONTROL "", -1, "DownPlate", 0, 4, 20, 138, 14
  CONTROL "", -1, "DownPlate", 0, 4, 36, 138, 28
  CONTROL "", -1, "UpPlate", 0, 0, 68, 146, 17
  CONTROL "", 200, "Static", SS_CENTER, 9, 6, 129, 10
  CONTROL "", 201, "Static", SS_CENTER, 9, 22, 129, 10
  CONTROL "Chars", -1, "Static", SS_CENTER, 24, 40, 26, 9
  CONTROL "", 110, "Static", SS_CENTER, 24, 50, 26, 10
  CONTROL "Subrs", 300, "Static", SS_LEFT, 51, 40, 43, 9
  CONTROL "", 113, "Static", SS_CENTER, 60, 50, 26, 10
  CONTROL "Hints", 301, "Static", SS_LEFT, 96, 40, 24, 9
  CONTROL "", 223, "Static", SS_CENTER, 96, 50, 24, 10
  CONTROL "Cancel", 700, "Button", BS_PUSHBUTTON | WS_TABSTOP, 50, 70, 51, 13
  CONTROL "", 400, "Static", SS_RIGHT, 104, 72, 34, 9
END

// A message of up to two lines.
D_MSG DIALOG 48, 33, 128, 39
STYLE WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME
CAPTION ""
BEGIN
  CONTROL "", -1, "UpPlate", 0, 0, 0, 128, 23
  CONTROL "", -1, "UpPlate", 0, 0, 23, 128, 16
  CONTROL "", 200, "Static", SS_CENTER | WS_GROUP, 2, 3, 123, 18
  CONTROL "Ok", 1, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 45, 25, 38, 12
END

// A message of one line.
D_SIMPLE DIALOG 22, 53, 120, 35
STYLE WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME
CAPTION ""
BEGIN
  CONTROL "", 100, "UpPlate", 0, 0, 0, 120, 17
  CONTROL "", 202, "UpPlate", 0, 0, 17, 120, 18
  CONTROL "", 200, "Static", SS_CENTER, 4, 4, 112, 10
  CONTROL "Ok", 1, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, 41, 20, 38, 12
END

// A question with two answers and an explanation that unfolds.
YES_NO DIALOG 70, 66, 122, 30
STYLE WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME
CAPTION ""
BEGIN
  CONTROL "", -4, "UpPlate", WS_DISABLED, 0, 0, 122, 14
  CONTROL "", -3, "UpPlate", WS_DISABLED, 0, 14, 122, 16
  CONTROL "", 200, "Static", SS_CENTER, 6, 3, 102, 8
  CONTROL "Ok", 1, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 8, 16, 40, 12
  CONTROL "Cancel", 2, "Button", BS_PUSHBUTTON | WS_TABSTOP, 56, 16, 40, 12
  CONTROL "@MORE", 500, "Button", BS_PUSHBUTTON | WS_TABSTOP, 104, 16, 16, 12
END
)";
}

}  // namespace vez
