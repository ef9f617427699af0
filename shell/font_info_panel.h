// The information panel of the font file dialog: its fields filled from a
// font's information or cleared, and the quick-help texts of its fields
// found by the point a person right-clicks.
#pragma once

#include <optional>
#include <string>

#include "platform/user/user_types.h"
#include "truetype/font_info.h"

namespace vez {

// Controls of the panel (templates "I_TT" and "I_TT_B").
enum FontPanelControl : int {
  kPanelPostScript = 200,
  kPanelWeight = 201,
  kPanelStyle = 202,
  kPanelItalicAngle = 203,
  kPanelVersion = 204,
  kPanelVendor = 205,
  kPanelFixedPitch = 206,
  kPanelItalic = 207,
  kPanelBold = 208,
  kPanelUnitsPerEm = 211,
  kPanelPanose = 212,
  kPanelFamilyClass = 213,
  kPanelFamilySubclass = 214,
  kPanelUnicodeMap = 215,
  kPanelXMin = 220,
  kPanelYMin = 221,
  kPanelXMax = 222,
  kPanelYMax = 223,
  kPanelOptionsButton = 300,
  kPanelBrowseButton = 301,
  kPanelShowFullName = 302,
  kPanelFullName = 777,
  kPanelFoldMark = 1000,
  kPanelHelpSign = 65527,
};

// ShowInfo's writes into the dialog's controls.
void ShowInfoInPanel(HWND dialog, const TFontInfo& info);
// ClearInfo: the style boxes cleared, every text field a blank.
void ClearInfoPanel(HWND dialog);

// The dialog's control with this id lies under the screen point.
bool PointOverControl(HWND dialog, int id, POINT screenPoint);

// A quick help the panel gives for a point.
struct PanelHelp {
  int textNumber;     // in the host library's string table
  std::string title;  // the title control's text without its colon; empty: no title
};
// The first panel field that the screen point hits, in the panel's order
// (a field marked as having companions is hit in its controls id + 200
// and id + 300 too), or nothing.
std::optional<PanelHelp> PanelHelpAt(HWND dialog, POINT screenPoint);

}  // namespace vez
