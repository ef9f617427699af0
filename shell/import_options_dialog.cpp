/*
 * Lets a person edit the five import switches held in the global ImportOptions. SetupWindow copies
 * them into the check boxes, and from then on the boxes are a working copy: TakeOptions, called by
 * Ok and Save, is the one path back. Save also writes the settings. Mouse presses, on the dialog
 * itself or reported by a child, all go through HelpAt, which looks the control up in kHelp.
 */
#include "shell/import_options_dialog.h"

#include <cstdint>
#include <memory>

#include "convert/import_options.h"
#include "hostlib/library_module.h"
#include "platform/owl/application.h"
#include "platform/user/dialog_box.h"
#include "platform/user/user.h"
#include "shell/font_info_panel.h"
#include "shell/import_app.h"
#include "shell/settings.h"
#include "ui/quick_help.h"
#include "ui/toolkit_classes.h"
#include "ui/window_placement.h"

namespace vez {
namespace {

// The help sign's id, -9, is 65527 when read as an unsigned 16-bit number, which is how the font
// panel writes it.
constexpr OptionHelp kHelp[] = {
    {kOptimizeBox, 30030},          {kAutohintBox, 30029},
    {kPasteCompositesBox, 30031},   {kSkipEmptyBox, 29891},
    {kTranslateMacBox, 30032},      {kSaveOptionsButton, 29850},
    {kDefaultOptionsButton, 29851}, {kHelpSignControl, kHelpSignText},
};

// Gives exactly 0 or 1: a box in the indeterminate state, 2, counts as not ticked.
std::uint8_t Ticked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == 1 ? 1 : 0; }

}  // namespace

std::span<const OptionHelp> ImportOptionsHelp() { return kHelp; }

// A null template name selects the standard template. The module is set here because the template
// and the help texts live in the host library.
TImportOptionsDialog::TImportOptionsDialog(TWindowsObject* parent, const char* template_name)
    : TBaseDialog(parent, template_name != nullptr ? template_name : kImportOptionsTemplate) {
  Module = HostLibraryModule();
  RespondToCommand(kDefaultOptionsButton, [this](TMessage& m) { Defaults(m); });
  RespondToCommand(kSaveOptionsButton, [this](TMessage& m) { Save(m); });
  RespondTo(WM_RBUTTONDOWN, [this](TMessage& m) { RightButtonDown(m); });
  RespondTo(WM_LBUTTONDOWN, [this](TMessage& m) { LeftButtonDown(m); });
  RespondTo(WM_PARENTNOTIFY, [this](TMessage& m) { ParentNotify(m); });
}

void TImportOptionsDialog::SetupWindow() {
  TBaseDialog::SetupWindow();
  ShowOptions();
  PutOnDialogGrey(HWindow, kHelpSignControl);
  CentreOnScreen(HWindow);
}

void TImportOptionsDialog::ShowOptions() {
  CheckDlgButton(HWindow, kPasteCompositesBox, ImportOptions.PasteComposites);
  CheckDlgButton(HWindow, kTranslateMacBox, ImportOptions.TranslateMac);
  CheckDlgButton(HWindow, kSkipEmptyBox, ImportOptions.SkipEmpty);
  CheckDlgButton(HWindow, kOptimizeBox, ImportOptions.Optimize);
  CheckDlgButton(HWindow, kAutohintBox, ImportOptions.Autohint);
}

// Reads the live controls, so it must run while the dialog's window still exists.
void TImportOptionsDialog::TakeOptions() {
  ImportOptions.PasteComposites = Ticked(HWindow, kPasteCompositesBox);
  ImportOptions.TranslateMac = Ticked(HWindow, kTranslateMacBox);
  ImportOptions.SkipEmpty = Ticked(HWindow, kSkipEmptyBox);
  ImportOptions.Optimize = Ticked(HWindow, kOptimizeBox);
  ImportOptions.Autohint = Ticked(HWindow, kAutohintBox);
}

// The boxes only: ImportOptions changes at Ok or Save.
void TImportOptionsDialog::Defaults(TMessage&) {
  CheckDlgButton(HWindow, kPasteCompositesBox, 0);
  for (int id : {kTranslateMacBox, kSkipEmptyBox, kOptimizeBox, kAutohintBox}) {
    CheckDlgButton(HWindow, id, 1);
  }
}

// All five keys, whatever changed; the dialog stays open.
void TImportOptionsDialog::Save(TMessage&) {
  TakeOptions();
  WriteYesNo(ImportOptions.PasteComposites, kPasteCompositesKey);
  WriteYesNo(ImportOptions.TranslateMac, kTranslateMacKey);
  WriteYesNo(ImportOptions.SkipEmpty, kSkipEmptyKey);
  WriteYesNo(ImportOptions.Optimize, kOptimizeKey);
  WriteYesNo(ImportOptions.Autohint, kAutohintKey);
}

void TImportOptionsDialog::Ok(TMessage& msg) {
  // The boxes are read before the base class handles Ok, since that may end the dialog and take
  // the controls with it.
  TakeOptions();
  TBaseDialog::Ok(msg);
}

void TImportOptionsDialog::HelpAt(LPARAM client_point, bool right) {
  // Each half is a signed 16-bit coordinate: 0xFFFF must become -1, not 65535, for a point left of
  // or above the client area.
  POINT p{static_cast<std::int16_t>(LOWORD(client_point)), static_cast<std::int16_t>(HIWORD(client_point))};
  // PointOverControl compares against screen rectangles, so the client point has to be converted
  // first.
  ClientToScreen(HWindow, &p);
  for (const OptionHelp& h : kHelp) {
    // A left press skips all entries but the help sign, so ordinary clicks on boxes and buttons
    // bring up no help.
    if (!right && h.control != kHelpSignControl) continue;
    if (PointOverControl(HWindow, h.control, p)) {
      ShowQuickHelp(HWindow, h.text, HostLibraryModule());
      return;
    }
  }
}

void TImportOptionsDialog::RightButtonDown(TMessage& msg) {
  HelpAt(msg.LParam, true);
  DefWndProc(msg);
}

void TImportOptionsDialog::LeftButtonDown(TMessage& msg) {
  HelpAt(msg.LParam, false);
  DefWndProc(msg);
}

// A press on a child comes with the point in the dialog's client area.
void TImportOptionsDialog::ParentNotify(TMessage& msg) {
  if (msg.WParam == WM_RBUTTONDOWN || msg.WParam == WM_LBUTTONDOWN) HelpAt(msg.LParam, msg.WParam == WM_RBUTTONDOWN);
  DefWndProc(msg);
}

int RunImportOptionsDialog(TWindowsObject* parent) {
  // The cast also fails when there is no application object; the caller then sees a Cancel and no
  // dialog is shown.
  auto* app = dynamic_cast<TImportApp*>(Application);
  if (app == nullptr) return IDCANCEL;
  return app->ExecLibraryDialog(std::make_unique<TImportOptionsDialog>(parent));
}

}  // namespace vez
