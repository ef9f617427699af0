// A file dialog with an information panel about the selected file that
// folds away: "Browse >>" unfolds it, "Browse <<" folds it again. What the
// panel shows comes from hooks that a descendant fills in for its kind of
// file; this class decides when they run (a changed selection, a changed
// folder, folding).
//
// At the simple user level the dialog opens with its template's own size,
// the panel shown, and never folds.
#pragma once

#include <optional>
#include <string>

#include "ui/file_dialog.h"

namespace vez {

constexpr int kOptionsButton = 300;
constexpr int kBrowseButton = 301;
constexpr int kFoldMarkControl = 1000;  // the dialog folds to this control's left edge + 2
inline constexpr const char* kBrowseUnfold = "Browse >>";
inline constexpr const char* kBrowseFold = "Browse <<";

class TBrowseFileDialog : public TFileDialog {
 public:
  TBrowseFileDialog(FileDialogRequest& request, bool simple_level);

  // The hooks, in their order.
  virtual void ShowNotAFont() = 0;
  virtual std::string NameOfFile(const std::string& path) = 0;
  virtual bool OpenForInfo(const std::string& path) = 0;
  virtual std::optional<std::string> FullName() = 0;
  virtual void ShowInfo() = 0;
  virtual void ClearInfo() = 0;
  virtual void CloseInfo() = 0;

  void SetupWindow() override;
  void FileSelected() override;
  bool Refresh(int select) override;

  void Fold();
  void Unfold();
  bool Expanded() const { return expanded_; }
  bool SimpleLevel() const { return simple_level_; }

 private:
  void BrowseClicked(TMessage& msg);
  // The name field's text as a full path of this file system.
  std::string SelectedPath() const;

  bool simple_level_;
  bool expanded_;
  int collapsed_width_ = 0, full_width_ = 0, height_ = 0;
  int collapsed_left_ = 0, expanded_left_ = 0, top_ = 0;
};

}  // namespace vez
