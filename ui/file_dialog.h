// The toolkit's file selection dialog: a drive list with pictures of the
// drive kinds, a folder tree of the current path, the files matching a
// pattern, a name field and the shortened current directory; in save mode
// it may ask before replacing a file, in directory mode it chooses a
// directory instead. The caller describes what it wants in a request and
// runs the dialog modally; on Ok the chosen file's path is in the request.
//
// Paths are shown in drive-letter form (platform/kernel/dos_paths.h);
// FileName comes back as the real path of this file system, names in their
// own case. The dialog changes the process's working directory while it
// runs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "ui/base_dialog.h"
#include "ui/message_dialogs.h"

namespace vez {

// Request flags.
constexpr DWORD fdConfirmOverwrite = 0x0004;
constexpr DWORD fdAddDefaultExt = 0x0008;
constexpr DWORD fdAddFilterExt = 0x0010;
constexpr DWORD fdFilterList = 0x0020;
constexpr DWORD fdHistory = 0x0040;
constexpr DWORD fdSave = 0x0080;
constexpr DWORD fdChooseDirectory = 0x0100;
constexpr DWORD fdCustomTemplate = 0x0200;
constexpr DWORD fdOwnTemplates = 0x0400;

// Controls of the dialog's templates.
constexpr int kFileNameCombo = 100;
constexpr int kDirectoryLine = 101;
constexpr int kFileList = 102;
constexpr int kFolderList = 103;
constexpr int kFilterCombo = 104;
constexpr int kDriveCombo = 105;
constexpr int kFileNameEdit = 107;
constexpr int kExtraTextCheck = 302;
constexpr int kExtraTextField = 777;

// The kind of a drive letter.
enum DriveKind : int { dkNone = 0, dkRemovable = 1, dkFixed = 2, dkNetwork = 3, dkCDROM = 4, dkRamDisk = 5 };
DriveKind DriveKindOf(int drive);

constexpr std::size_t kMaxExtraText = 40;

struct FileDialogRequest {
  DWORD Flags = 0;
  TWindowsObject* Parent = nullptr;
  std::string TemplateName;  // with fdCustomTemplate
  std::optional<std::string> Caption;
  // In: a name, maybe with drive and directory, maybe with wildcards. Out:
  // the accepted file's path (in directory mode the chosen directory).
  std::string FileName;
  std::optional<std::string> Pattern;
  std::string DefaultExt;
  // With fdFilterList: description and pattern pairs, each zero-terminated,
  // ended by an empty description.
  std::string FilterList;
  // The filter to show first, counted from 1; out: the one last chosen.
  WORD FilterIndex = 0;
  std::optional<std::string> InitialDir;
  // Out: control 777's text on acceptance; cleared at set-up.
  std::string* ExtraText = nullptr;
  // The text control 777 shows for a selected file while 302 is checked.
  std::function<std::optional<std::string>(const std::string&)> ExtraTextCallback;
};

class TFileDialog : public TBaseDialog {
 public:
  explicit TFileDialog(FileDialogRequest& request);
  ~TFileDialog() override;

  FileDialogRequest& Request;

  // The selection of the file list changed.
  virtual void FileSelected();
  // Makes the folder selected in the folders list current.
  virtual void OpenSelectedFolder();
  // Re-reads the current directory into the lists; select: the folders
  // list's item to select, or -1. True when the folders were read whole.
  virtual bool Refresh(int select);

  void SetupWindow() override;
  bool CanClose() override;
  void WMDestroy(TMessage& msg) override;

  // Accepts a name (or the file list's selected entry): true when it is
  // taken into the request.
  bool AcceptFile(std::optional<std::string> name = std::nullopt);
  // Makes the drive at a drive list position current, asking again while
  // it cannot be read. False when the user gave up.
  bool SelectDrive(int position, bool restore_on_cancel);
  void ApplyFilter();

  bool DirectoryMode() const { return (Request.Flags & fdChooseDirectory) != 0; }
  int NameControlId() const { return name_id_; }
  bool Accepted() const { return accepted_; }
  const std::string& CurrentPattern() const { return pattern_; }
  int PathLevels() const { return path_levels_; }
  int ShownDrive() const { return shown_drive_; }

 protected:
  std::string NameText() const;
  void SetNameText(const std::string& text);
  // Shows the current directory in control 101, shortened to its width.
  void ShowDirectory();

 private:
  struct Strip {
    HBITMAP bitmap = 0;  // picture (blue made black) left, mask right
    int width = 0;
    int height = 0;
  };

  void FillDriveList();
  void FillFilterList();
  void ChooseStartDirectory();
  void ChangeDrive();
  int DrivePosition(int drive) const;
  bool SelectDriveByLetter(char letter);
  bool CheckName(std::string* text);
  bool OpenNamed(const std::string& text);
  std::string FilterPattern(int position) const;
  std::string FirstFilterExtension() const;
  void ShowMessageText(TextRef text);
  void Close();

  void Notify(int id, TMessage& msg);
  void FileListNotify(WORD code);
  void FolderListNotify(WORD code);
  void FilterNotify(WORD code);
  void DriveNotify(WORD code);
  void MeasureItem(TMessage& msg);
  void DrawItem(TMessage& msg);
  void DrawDriveItem(const DRAWITEMSTRUCT& di);
  void DrawFolderItem(const DRAWITEMSTRUCT& di);
  void DrawConnectors(HDC dc, const DRAWITEMSTRUCT& di, int level, int image_left, int image_top);
  int FolderLevel(int item) const;
  Strip MakeStrip(const char* name, int count);
  void DrawImage(HDC dc, const Strip& strip, int row, int x, int y);
  int FontHeight();

  int name_id_ = kFileNameEdit;
  bool name_is_combo_ = false;
  Strip drives_, folders_;
  int drive_margin_ = 0;
  int letter_column_ = 0;
  int folder_margin_ = 0;
  int shown_drive_ = -1;
  int last_good_drive_ = -1;
  int first_fixed_drive_ = -1;
  int first_fixed_position_ = -1;
  int path_levels_ = 0;
  int folder_items_ = 0;
  UINT saved_error_mode_ = 0;
  std::string start_directory_;
  std::string pattern_;
  std::vector<std::string> filters_;  // the filter list's patterns, by position
  bool accepted_ = false;
  bool closed_ = false;
};

}  // namespace vez
