/*
 * Shows a file dialog at two widths and drives an information panel through hooks. SetupWindow
 * measures the full window, narrows it to the left edge of a marker control and stores both
 * positions, which Fold and Unfold reuse without measuring again. A new selection is turned into a
 * full path; while unfolded it goes through OpenForInfo, then ShowInfo or ShowNotAFont, and
 * CloseInfo at the end. While folded, only the short name is asked for. At the simple level
 * nothing is measured and the Browse button does nothing.
 */
#include "ui/browse_file_dialog.h"

#include <algorithm>
#include <cctype>

#include "platform/kernel/dos_paths.h"
#include "platform/user/dialog_box.h"
#include "platform/user/user.h"
#include "ui/window_placement.h"

namespace vez {
namespace {

constexpr int kFoldMargin = 2;
constexpr int kMaxNameField = 128;
inline constexpr const char* kBlank = " ";

std::string LowerCase(std::string text) {
  // The cast matters: tolower is undefined for the negative values that letters above 127 can have
  // as plain char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

TBrowseFileDialog::TBrowseFileDialog(FileDialogRequest& request, bool simple_level)
    : TFileDialog(request), simple_level_(simple_level), expanded_(simple_level) {
  RespondToCommand(kBrowseButton, [this](TMessage& m) { BrowseClicked(m); });
}

void TBrowseFileDialog::SetupWindow() {
  TFileDialog::SetupWindow();
  // The base set-up clears this box when the request has no ExtraTextCallback; here the hooks
  // supply the name, so it is checked again.
  CheckDlgButton(HWindow, kExtraTextCheck, 1);
  if (simple_level_) {
    CentreOnScreen(HWindow);
    return;
  }
  RECT window{};
  GetWindowRect(HWindow, &window);
  full_width_ = window.width();
  height_ = window.height();
  RECT mark{};
  const HWND fold_mark = GetDlgItem(HWindow, kFoldMarkControl);
  if (fold_mark != kNoHandle && GetWindowRect(fold_mark, &mark)) {
    POINT corner{mark.left, mark.top};
    ScreenToClient(HWindow, &corner);
    // A mark at client x 300 gives a width of 302, held between 1 and the full width.
    collapsed_width_ = std::clamp(corner.x + kFoldMargin, 1, full_width_);
  } else {
    collapsed_width_ = full_width_;
  }
  MoveWindow(HWindow, window.left, window.top, collapsed_width_, height_, false);
  CentreOnScreen(HWindow);
  // Centring has moved the window, so its position is read again.
  GetWindowRect(HWindow, &window);
  collapsed_left_ = window.left;
  top_ = window.top;
  // Unfolding grows the window to the right of where it stands folded, as
  // far as the screen lets it.
  const int screen_width = GetSystemMetrics(SM_CXSCREEN);
  // On a screen 640 wide, a window 500 wide that stands folded at 200 unfolds at 140. One wider
  // than the screen starts at 0.
  expanded_left_ = std::max(0, std::min(collapsed_left_, screen_width - full_width_));
  expanded_ = false;
}

void TBrowseFileDialog::Fold() {
  MoveWindow(HWindow, collapsed_left_, top_, collapsed_width_, height_, true);
  SetDlgItemText(HWindow, kBrowseButton, kBrowseUnfold);
  expanded_ = false;
}

void TBrowseFileDialog::Unfold() {
  MoveWindow(HWindow, expanded_left_, top_, full_width_, height_, true);
  SetDlgItemText(HWindow, kBrowseButton, kBrowseFold);
  expanded_ = true;
}

void TBrowseFileDialog::BrowseClicked(TMessage&) {
  if (simple_level_) return;
  ClearInfo();
  SetDlgItemText(HWindow, kExtraTextField, kBlank);
  SetNameText(LowerCase(Request.Pattern.value_or("")));
  if (expanded_) Fold();
  else Unfold();
}

std::string TBrowseFileDialog::SelectedPath() const {
  std::string name = NameText();
  if (name.size() > kMaxNameField) name.resize(kMaxNameField);
  // A text that does not convert is tried as an absolute path with forward slashes, then joined to
  // the current directory.
  if (std::optional<std::string> posix = ToPosixPath(name)) return *posix;
  std::replace(name.begin(), name.end(), '\\', '/');
  if (!name.empty() && name.front() == '/') return name;
  const std::optional<std::string> here = ToPosixPath(GetCurrentDirectoryDos());
  if (!here) return name;
  return *here == "/" ? "/" + name : *here + "/" + name;
}

void TBrowseFileDialog::FileSelected() {
  // The base puts the selected name into the name field, which SelectedPath reads, so it must run
  // first.
  TFileDialog::FileSelected();
  const std::string path = SelectedPath();
  const bool show_name = IsDlgButtonChecked(HWindow, kExtraTextCheck) == 1;
  if (expanded_) {
    if (OpenForInfo(path)) {
      if (show_name) {
        const std::optional<std::string> name = FullName();
        SetDlgItemText(HWindow, kExtraTextField, name && !name->empty() ? name->c_str() : kBlank);
      }
      ShowInfo();
    } else {
      ClearInfo();
      ShowNotAFont();
    }
    // Runs after a failed OpenForInfo too.
    CloseInfo();
    SetFocus(GetDlgItem(HWindow, kFileList));
  } else if (show_name) {
    SetDlgItemText(HWindow, kExtraTextField, NameOfFile(path).c_str());
  }
}

bool TBrowseFileDialog::Refresh(int select) {
  const bool whole = TFileDialog::Refresh(select);
  if (HWindow == kNoHandle) return whole;
  SetDlgItemText(HWindow, kExtraTextField, "");
  if (expanded_) ClearInfo();
  return whole;
}

}  // namespace vez
