/*
 * Turns a dialog resource into a dialog with the toolkit's look. BuildToolkitTemplate edits the
 * template bytes before the window exists; once it exists, SetupWindow walks the child controls,
 * wraps buttons and edit fields in toolkit controls that controls_ owns, and reads special
 * settings from controls with negative ids. The help topic found during set-up is what HelpRequest
 * later opens; without one the request travels to a popup parent or the main window.
 */
#include "ui/base_dialog.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/owl/application.h"
#include "platform/user/control_styles.h"
#include "platform/user/dialog_box.h"
#include "platform/user/dialog_template.h"
#include "ui/bitmap_buttons.h"
#include "ui/help_request.h"
#include "ui/spin_button.h"
#include "ui/toolkit_classes.h"

namespace vez {
namespace {

constexpr std::size_t kTemplateRoom = 1024;
constexpr std::size_t kHeaderFixed = 4 + 1 + 8;  // style, item count, x, y, cx, cy
constexpr BYTE kOrdinalMark = 0xFF;
constexpr int kMaxHelpText = 15;

// The end of the zero-terminated text (or ordinal) starting at pos, or 0.
std::size_t SkipNameOrOrdinal(std::span<const BYTE> b, std::size_t pos, bool ordinal_allowed) {
  // 0 can stand for failure because a real end lies beyond the 13-byte header.
  if (pos >= b.size()) return 0;
  if (ordinal_allowed && b[pos] == kOrdinalMark) return b.size() - pos >= 3 ? pos + 3 : 0;
  while (pos < b.size() && b[pos] != 0) ++pos;
  return pos < b.size() ? pos + 1 : 0;
}

void InsertText(std::vector<BYTE>* out, std::size_t at, const char* text) {
  std::vector<BYTE> piece(text, text + std::char_traits<char>::length(text) + 1);
  out->insert(out->begin() + static_cast<std::ptrdiff_t>(at), piece.begin(), piece.end());
}

// Narrowing to 16 bits makes an id of 0xFFFF compare as -1, in line with the negative ids of the
// special controls.
int SignedId(HWND hwnd) { return static_cast<std::int16_t>(GetDlgCtrlID(hwnd)); }

}  // namespace

// Offsets are taken from the untouched resource and the edits go from back to front, so the font
// inserted at caption_end does not move menu_end. With no menu, no class and the caption "Hi",
// menu_end is 14, class_end 15 and caption_end 18: the point size goes in at 18 and the face name
// at 20, then the zero byte at 14 gives way to the class name. A resource cut off inside these
// fields gives an empty result.
std::vector<BYTE> BuildToolkitTemplate(std::span<const BYTE> r) {
  if (r.size() < kHeaderFixed) return {};
  const std::size_t menu_end = SkipNameOrOrdinal(r, kHeaderFixed, true);
  const std::size_t class_end = menu_end == 0 ? 0 : SkipNameOrOrdinal(r, menu_end, false);
  const std::size_t caption_end = class_end == 0 ? 0 : SkipNameOrOrdinal(r, class_end, false);
  if (caption_end == 0) return {};
  std::vector<BYTE> out;
  out.reserve(r.size() + kTemplateRoom);
  out.assign(r.begin(), r.end());
  const DWORD style = r[0] | (r[1] << 8) | (r[2] << 16) | (static_cast<DWORD>(r[3]) << 24);
  if (!(style & DS_SETFONT)) {
    // The style bit must be set along with the font, because it tells the reader of the template
    // that a point size and face follow the caption.
    out[0] = static_cast<BYTE>(out[0] | DS_SETFONT);
    std::vector<BYTE> font{static_cast<BYTE>(kDialogFontPoints & 0xFF),
                           static_cast<BYTE>(kDialogFontPoints >> 8)};
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(caption_end), font.begin(), font.end());
    InsertText(&out, caption_end + font.size(), kDialogFontFace);
  }
  if (class_end == menu_end + 1) {  // an empty class name
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(menu_end));
    InsertText(&out, menu_end, kToolkitDialogClass);
  }
  return out;
}

TBaseDialog::TBaseDialog(TWindowsObject* parent, const char* template_name)
    : TDialog(parent, template_name) {
  RespondTo(WM_HELPREQUEST, [this](TMessage& m) { HelpRequest(m); });
}

std::vector<BYTE> TBaseDialog::TemplateBytes() {
  const std::vector<BYTE> resource = TDialog::TemplateBytes();
  if (resource.empty()) return {};
  return BuildToolkitTemplate(resource);
}

void TBaseDialog::SetupWindow() {
  SendMinimumTrackingSize();
  TDialog::SetupWindow();
  AttachControls();
  ReadHelpContext();
  RECT r;
  GetWindowRect(HWindow, &r);
  SetWindowPos(HWindow, 0, 0, 0, r.width(), r.height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The right edge of control -4 and twice its bottom, from the dialog's
// top left, plus the frame.
void TBaseDialog::SendMinimumTrackingSize() {
  const HWND marker = GetDlgItem(HWindow, kTrackingSizeControl);
  if (marker == 0) return;
  RECT dialog, control;
  GetWindowRect(HWindow, &dialog);
  GetWindowRect(marker, &control);
  const int width = control.right - dialog.left + GetSystemMetrics(SM_CXDLGFRAME);
  const int height = 2 * (control.bottom - dialog.top) + GetSystemMetrics(SM_CYDLGFRAME);
  SendMessage(HWindow, WM_SETMINTRACKSIZE, 0, MAKELONG(width, height));
}

void TBaseDialog::AttachControls() {
  controls_.clear();
  for (HWND c = GetWindow(HWindow, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
    const int id = SignedId(c);
    // A field with id 105 gets a spin button only if a control 1105 exists; fields from 1000 up
    // are passed over.
    if ((IsClass(c, kEditClass) || IsClass(c, kComboBoxClass)) && id < kSpinIdOffset) {
      const HWND sibling = GetDlgItem(HWindow, id + kSpinIdOffset);
      if (sibling != 0) controls_.push_back(std::make_unique<TSpinButton>(sibling, c));
      continue;
    }
    if (!IsClass(c, kButtonClass) || id > kLastBitmapButtonId) continue;
    switch (GetWindowLong(c, GWL_STYLE) & BS_KINDMASK) {
      case BS_PUSHBUTTON:
      case BS_DEFPUSHBUTTON: controls_.push_back(std::make_unique<TBitmapButton>(c)); break;
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX: controls_.push_back(std::make_unique<TBitmapCheck>(c, false)); break;
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON: controls_.push_back(std::make_unique<TBitmapCheck>(c, true)); break;
      // Other kinds, such as group boxes, are not wrapped.
      default: break;
    }
  }
}

// Control -2 holds "N" or "N,H"; a complete, non-zero H is the topic.
void TBaseDialog::ReadHelpContext() {
  const HWND holder = GetDlgItem(HWindow, kHelpContextControl);
  if (holder == 0) return;
  char text[kMaxHelpText + 1] = {};
  GetWindowText(holder, text, sizeof text);
  const char* comma = std::strchr(text, ',');
  if (text[0] == '\0' || comma == nullptr || comma[1] == '\0') return;
  char* end = nullptr;
  const long topic = std::strtol(comma + 1, &end, 10);
  // "3,120" gives topic 120, while "3,", "3,0", "3,12x" and "3,70000" leave HelpContext as it was.
  // 65535 is accepted and equals kNoHelp, which turns help off.
  if (*end == '\0' && topic > 0 && topic <= 0xFFFF) HelpContext = static_cast<WORD>(topic);
}

void TBaseDialog::HelpRequest(TMessage& msg) {
  if (HelpContext == kNoHelp) return;
  if (HelpContext != 0) {
    const HWND main = Application != nullptr && Application->MainWindow != nullptr
                          ? Application->MainWindow->HWindow
                          : 0;
    OpenHelpTopic(main, HelpContext);
    return;
  }
  const HWND parent = GetParent(HWindow);
  const bool popup_parent = parent != 0 && (GetWindowLong(parent, GWL_STYLE) & WS_POPUP);
  HWND target = popup_parent ? parent : 0;
  if (target == 0 && Application != nullptr && Application->MainWindow != nullptr) {
    target = Application->MainWindow->HWindow;
  }
  // The dialog itself is ruled out as target, since the message would come straight back here
  // without end.
  if (target != 0 && target != HWindow) SendMessage(target, WM_HELPREQUEST, msg.WParam, msg.LParam);
}

}  // namespace vez
