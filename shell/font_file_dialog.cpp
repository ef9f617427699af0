/*
 * Extends the browsing file dialog with a panel of font facts, an options button and quick help on
 * mouse clicks. The panel methods share info_reader_: OpenForInfo creates it, FullName and
 * ShowInfo read from it, and CloseInfo finishes and drops it. Mouse messages arrive either
 * directly or through WM_PARENTNOTIFY, and their client points are turned into screen points
 * before the panel is asked what lies there.
 */
#include "shell/font_file_dialog.h"

#include <cstdint>

#include "hostlib/library_module.h"
#include "platform/user/dialog_box.h"
#include "platform/user/user.h"
#include "shell/font_info_panel.h"
#include "shell/import_options_dialog.h"
#include "truetype/font_info.h"
#include "ui/bitmap_buttons.h"
#include "ui/quick_help.h"
#include "ui/toolkit_classes.h"

namespace vez {
namespace {

constexpr int kCancelButton = 2;
inline constexpr const char* kCancelText = "Cancel";

POINT ScreenPointOf(HWND dialog, LPARAM client_point) {
  // The cast to 16 signed bits keeps points left of or above the client area negative: a low word
  // of 0xFFFB becomes -5, not 65531.
  POINT p{static_cast<std::int16_t>(LOWORD(client_point)), static_cast<std::int16_t>(HIWORD(client_point))};
  ClientToScreen(dialog, &p);
  return p;
}

}  // namespace

TFontFileDialog::TFontFileDialog(FileDialogRequest& request, bool simple_level)
    : TBrowseFileDialog(request, simple_level) {
  Module = HostLibraryModule();
  RespondToCommand(kOptionsButton, [this](TMessage& m) { OptionsClicked(m); });
  RespondTo(WM_RBUTTONDOWN, [this](TMessage& m) { RightButtonDown(m); });
  RespondTo(WM_LBUTTONDOWN, [this](TMessage& m) { LeftButtonDown(m); });
  RespondTo(WM_PARENTNOTIFY, [this](TMessage& m) { ParentNotify(m); });
}

void TFontFileDialog::SetupWindow() {
  // The base set-up comes first, as the steps after it work on the finished window and its
  // controls.
  TBrowseFileDialog::SetupWindow();
  PutOnDialogGrey(HWindow, kPanelHelpSign);
  // At the simple level the style boxes are not touched.
  if (SimpleLevel()) return;
  // The style boxes show the font's flags; a click must not change them.
  for (int id : {kPanelFixedPitch, kPanelBold, kPanelItalic, kPanelUnicodeMap}) {
    const HWND box = GetDlgItem(HWindow, id);
    if (box != kNoHandle) SetProp(box, kClickProperty, 1);
  }
}

void TFontFileDialog::ShowNotAFont() { SetDlgItemText(HWindow, kPanelFullName, kNotATrueTypeFont); }

// The vez:: is needed: without it the name would find this member again and recurse without end.
std::string TFontFileDialog::NameOfFile(const std::string& path) { return vez::NameOfFile(path); }

// Starts each file with a fresh reader and no remembered name. The reader stays in place even when
// opening fails, so a non-null info_reader_ does not mean a readable font; CloseInfo drops it in
// both cases.
bool TFontFileDialog::OpenForInfo(const std::string& path) {
  full_name_text_.reset();
  info_reader_ = std::make_unique<TTrueTypeReader>();
  return vez::OpenForInfo(*info_reader_, path);
}

std::optional<std::string> TFontFileDialog::FullName() {
  if (info_reader_ == nullptr) return std::nullopt;
  full_name_text_ = FullNameOf(*info_reader_);
  return full_name_text_;
}

void TFontFileDialog::ShowInfo() {
  if (info_reader_ != nullptr) ShowInfoInPanel(HWindow, ReadFontInfo(*info_reader_));
}

void TFontFileDialog::ClearInfo() { ClearInfoPanel(HWindow); }

void TFontFileDialog::CloseInfo() {
  // Done must come before reset, which destroys the reader. A second call finds null and does
  // nothing.
  if (info_reader_ != nullptr) info_reader_->Done();
  info_reader_.reset();
  full_name_text_.reset();
}

void TFontFileDialog::OptionsClicked(TMessage&) { RunImportOptionsDialog(this); }

// Does nothing where the panel has no help for the point. Callers must pass coordinates relative
// to this dialog's client area, not to a child control.
void TFontFileDialog::HelpAtClientPoint(LPARAM client_point) {
  const std::optional<PanelHelp> help = PanelHelpAt(HWindow, ScreenPointOf(HWindow, client_point));
  if (!help) return;
  ShowQuickHelp(HWindow, static_cast<UINT>(help->textNumber), HostLibraryModule(),
                help->title.empty() ? nullptr : help->title.c_str());
}

void TFontFileDialog::RightButtonDown(TMessage& msg) {
  HelpAtClientPoint(msg.LParam);
  DefWndProc(msg);
}

void TFontFileDialog::LeftButtonDown(TMessage& msg) {
  if (PointOverControl(HWindow, kPanelHelpSign, ScreenPointOf(HWindow, msg.LParam)))
    ShowQuickHelp(HWindow, kHelpSignText, HostLibraryModule());
  // The default handling runs whether or not help was shown.
  DefWndProc(msg);
}

// A click on a child control goes to that control, and the dialog hears of it only through this
// message. WParam then holds the button message and LParam the point in the dialog's own client
// area, so the help code can be shared with direct clicks.
void TFontFileDialog::ParentNotify(TMessage& msg) {
  // Any left click on a child control sets the button's text back to "Cancel", whatever it showed
  // before.
  if (msg.WParam == WM_LBUTTONDOWN) SetDlgItemText(HWindow, kCancelButton, kCancelText);
  if (msg.WParam == WM_RBUTTONDOWN) HelpAtClientPoint(msg.LParam);
  DefWndProc(msg);
}

}  // namespace vez
