/*
 * Fills and clears the font dialog's information panel and works out which quick help belongs to a
 * point on it. ShowInfoInPanel and ClearInfoPanel write the same fourteen text fields and four
 * check boxes, so a field added to one belongs in the other too. PanelHelpAt walks kHelpFields,
 * FieldHit tests each entry through PointOverControl, and TitleOf reads the popup's title from the
 * dialog itself. Nothing is kept between calls.
 */
#include "shell/font_info_panel.h"

#include <initializer_list>

#include "platform/user/dialog_box.h"
#include "platform/user/user.h"

namespace vez {
namespace {

// Added to a field's id to reach the controls that go with it: weight, 201, is also hit at 401,
// which supplies its title, and at 501.
constexpr int kCompanionOffsets[] = {200, 300};
// Counts the closing null, so a title holds at most 127 characters.
constexpr int kMaxTitle = 128;
constexpr int kNoTitle = 0;

struct HelpField {
  std::initializer_list<int> fields;
  int textNumber;
  int titleControl;  // kNoTitle: the popup has no title
  bool companions;   // hit in id + 200 and id + 300 as well
};

// The panel's fields in the order they are tried.
const HelpField kHelpFields[] = {
    {{kPanelPostScript}, 29700, 400, true},
    {{kPanelStyle}, 29701, 402, true},
    {{kPanelWeight}, 29702, 401, true},
    {{kPanelItalicAngle}, 29602, 403, true},
    {{kPanelVersion}, 29703, 404, true},
    {{kPanelVendor}, 29705, 405, true},
    {{kPanelFixedPitch}, 29704, kPanelFixedPitch, false},
    {{kPanelUnitsPerEm}, 29708, 411, true},
    {{kPanelPanose}, 29707, 412, true},
    {{kPanelUnicodeMap}, 29709, kPanelUnicodeMap, false},
    {{kPanelFamilyClass}, 29706, 413, true},
    {{kPanelFamilySubclass}, 29706, 414, true},
    {{kPanelXMin, kPanelYMin, kPanelXMax, kPanelYMax}, 29613, 420, true},
    {{kPanelHelpSign}, 30040, kNoTitle, false},
};

bool FieldHit(HWND dialog, const HelpField& field, POINT screenPoint) {
  for (int id : field.fields) {
    if (PointOverControl(dialog, id, screenPoint)) return true;
    if (!field.companions) continue;
    for (int offset : kCompanionOffsets)
      if (PointOverControl(dialog, id + offset, screenPoint)) return true;
  }
  return false;
}

// Drops a single trailing colon, so a label "Weight:" gives "Weight". A control without text gives
// an empty title, just as kNoTitle does.
std::string TitleOf(HWND dialog, int titleControl) {
  if (titleControl == kNoTitle) return {};
  char text[kMaxTitle] = {};
  GetDlgItemText(dialog, titleControl, text, kMaxTitle);
  std::string title = text;
  if (!title.empty() && title.back() == ':') title.pop_back();
  return title;
}

void SetText(HWND dialog, int id, const std::string& text) { SetDlgItemText(dialog, id, text.c_str()); }

}  // namespace

// Works in screen coordinates, as GetWindowRect does. An id the dialog lacks is simply a miss, and
// PtInRect leaves out the right and bottom edges: a box from 10 to 50 is hit at 49 but not at 50.
bool PointOverControl(HWND dialog, int id, POINT screenPoint) {
  const HWND control = GetDlgItem(dialog, id);
  RECT box{};
  return control != kNoHandle && GetWindowRect(control, &box) && PtInRect(&box, screenPoint);
}

void ShowInfoInPanel(HWND dialog, const TFontInfo& info) {
  SetText(dialog, kPanelStyle, info.Style);
  SetText(dialog, kPanelPostScript, info.PostScriptName);
  SetText(dialog, kPanelVersion, info.Version);
  SetText(dialog, kPanelWeight, info.Weight);
  SetText(dialog, kPanelVendor, info.Vendor);
  SetText(dialog, kPanelPanose, info.Panose);
  SetText(dialog, kPanelFamilyClass, info.FamilyClass);
  SetText(dialog, kPanelFamilySubclass, info.FamilySubclass);
  SetText(dialog, kPanelXMin, info.XMin);
  SetText(dialog, kPanelYMin, info.YMin);
  SetText(dialog, kPanelXMax, info.XMax);
  SetText(dialog, kPanelYMax, info.YMax);
  SetText(dialog, kPanelUnitsPerEm, info.UnitsPerEm);
  SetText(dialog, kPanelItalicAngle, info.ItalicAngle);
  CheckDlgButton(dialog, kPanelFixedPitch, info.FixedPitch ? 1 : 0);
  CheckDlgButton(dialog, kPanelItalic, info.Italic ? 1 : 0);
  CheckDlgButton(dialog, kPanelBold, info.Bold ? 1 : 0);
  CheckDlgButton(dialog, kPanelUnicodeMap, info.HasUnicodeMap ? 1 : 0);
}

void ClearInfoPanel(HWND dialog) {
  for (int id : {kPanelFixedPitch, kPanelItalic, kPanelBold, kPanelUnicodeMap}) CheckDlgButton(dialog, id, 0);
  for (int id : {kPanelItalicAngle, kPanelPostScript, kPanelVersion, kPanelVendor, kPanelWeight, kPanelStyle,
                 kPanelXMin, kPanelYMin, kPanelXMax, kPanelYMax, kPanelUnitsPerEm, kPanelPanose,
                 kPanelFamilyClass, kPanelFamilySubclass})
    SetDlgItemText(dialog, id, kBlankField);
}

// The title is read only for the entry that was hit. Family class and subclass share text 29706
// and differ just in their titles, taken from 413 and 414.
std::optional<PanelHelp> PanelHelpAt(HWND dialog, POINT screenPoint) {
  for (const HelpField& field : kHelpFields)
    if (FieldHit(dialog, field, screenPoint)) return PanelHelp{field.textNumber, TitleOf(dialog, field.titleControl)};
  return std::nullopt;
}

}  // namespace vez
