// The file dialog's life: construction from the request, the set-up of
// its lists and fields, the notifications of its controls, and closing.
#include "ui/file_dialog.h"

#include <strings.h>

#include "platform/gdi/gdi.h"
#include "platform/kernel/dos_paths.h"
#include "platform/kernel/drives.h"
#include "platform/kernel/module.h"
#include "platform/user/control_styles.h"
#include "platform/user/dialog_box.h"
#include "ui/file_history.h"
#include "ui/file_names.h"
#include "ui/message_dialogs.h"
#include "ui/window_placement.h"

namespace vez {
namespace {

constexpr int kDriveImages = 5;
constexpr int kFolderImages = 3;
constexpr UINT kCaptionOpen = 32000;
constexpr UINT kCaptionSave = 32001;
constexpr UINT kCaptionDirectory = 32002;
constexpr std::size_t kNameLimit = 80;
inline constexpr const char* kDefaultPattern = "*.*";

const char* TemplateOf(const FileDialogRequest& r) {
  if (r.Flags & fdCustomTemplate) return r.TemplateName.c_str();
  return (r.Flags & fdChooseDirectory) ? "CHOOSEDIRECTORY" : "FILEDIALOG";
}

// Drops flags that lack the one they depend on: asking before overwriting needs fdSave, and the
// filter's extension needs fdFilterList. Directory mode has no history, so its name field is the
// plain edit control.
DWORD ClearedFlags(DWORD f) {
  if (!(f & fdSave)) f &= ~fdConfirmOverwrite;
  if (!(f & fdFilterList)) f &= ~fdAddFilterExt;
  if (f & fdChooseDirectory) f &= ~fdHistory;
  return f;
}

// The name part of a request's FileName: after its last separator.
std::string NamePart(const std::string& path) {
  // Without a separator the whole text is the name, so "c:a.txt" keeps its drive prefix.
  const std::size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// A root keeps its separator, since "c:" alone would mean the current directory of that drive:
// "c:\a.txt" gives "c:\", but "c:\dir\a.txt" gives "c:\dir". "c:a.txt" gives "c:" and "a.txt"
// gives an empty text.
std::string DirectoryPart(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/");
  if (cut == std::string::npos) {
    return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : std::string();
  }
  return cut == 0 || (cut == 2 && path[1] == ':') ? path.substr(0, cut + 1) : path.substr(0, cut);
}

}  // namespace

DriveKind DriveKindOf(int drive) {
  switch (GetDriveType(drive)) {
    case dtNone: return dkNone;
    case dtRemote: return dkNetwork;
    default: break;
  }
  // CD-ROM and RAM drives have no type of their own in GetDriveType, so they are asked for
  // separately, before the plain removable or fixed answer.
  if (IsCdRomDrive(drive)) return dkCDROM;
  if (GetDriveType(drive) == dtFixed && IsRamDisk(drive)) return dkRamDisk;
  return GetDriveType(drive) == dtRemovable ? dkRemovable : dkFixed;
}

TFileDialog::TFileDialog(FileDialogRequest& request)
    : TBaseDialog(request.Parent, TemplateOf(request)), Request(request) {
  drives_ = MakeStrip("FILEDIALOG_DRIVES", kDriveImages);
  folders_ = MakeStrip("FILEDIALOG_FOLDERS", kFolderImages);
  // Keeps the system's own critical error boxes away while the dialog lives; Close puts the old
  // mode back.
  saved_error_mode_ = SetErrorMode(semFailCriticalErrors);
  // This changes the caller's request itself. It must come before the choice of the name control,
  // which depends on fdHistory still being set after the clearing.
  Request.Flags = ClearedFlags(Request.Flags);
  name_is_combo_ = (Request.Flags & fdHistory) != 0;
  name_id_ = name_is_combo_ ? kFileNameCombo : kFileNameEdit;
  for (int id : {kFileList, kFolderList, kFilterCombo, kDriveCombo, kExtraTextCheck}) {
    // The id is captured by value, as the loop variable is gone by the time a notification comes.
    RespondToCommand(id, [this, id](TMessage& m) { Notify(id, m); });
  }
  RespondTo(WM_MEASUREITEM, [this](TMessage& m) { MeasureItem(m); });
  RespondTo(WM_DRAWITEM, [this](TMessage& m) { DrawItem(m); });
  // The name field takes the focus: the template cannot say so, as the
  // field is hidden until the set-up shows the one in use. Posted, since
  // the dialog's creation gives the focus to its first tab stop once the
  // set-up returns.
  RespondTo(WM_INITDIALOG, [this](TMessage& m) {
    SetupWindow();
    PostMessage(HWindow, WM_NEXTDLGCTL, GetDlgItem(HWindow, name_id_), 1);
    m.Result = 0;
  });
}

TFileDialog::~TFileDialog() { Close(); }

void TFileDialog::WMDestroy(TMessage& msg) {
  Close();
  TBaseDialog::WMDestroy(msg);
}

// Reached from both WMDestroy and the destructor; closed_ makes the second call do nothing, so the
// bitmaps are deleted and the error mode restored once.
void TFileDialog::Close() {
  if (closed_) return;
  closed_ = true;
  for (Strip* s : {&drives_, &folders_}) {
    if (s->bitmap != 0) DeleteObject(s->bitmap);
    s->bitmap = 0;
  }
  SetErrorMode(saved_error_mode_);
  // After a cancel the process returns to the directory it started in. After an acceptance it
  // stays in the chosen one, unless fdOwnTemplates is set. The start directory is empty if the
  // set-up never came that far.
  if ((!accepted_ || (Request.Flags & fdOwnTemplates)) && !start_directory_.empty()) {
    ChangeDirectory(start_directory_);
  }
}

// The order counts: the drive list must be filled before ChooseStartDirectory looks up positions
// in it, and pattern_ must be set before it goes into the name field and before the first Refresh.
void TFileDialog::SetupWindow() {
  TBaseDialog::SetupWindow();
  ShowWindow(GetDlgItem(HWindow, name_id_), SW_SHOWNA);
  if (Request.Caption) {
    SetWindowText(HWindow, Request.Caption->c_str());
  } else {
    const UINT id = (Request.Flags & fdSave) ? kCaptionSave : DirectoryMode() ? kCaptionDirectory : kCaptionOpen;
    SetWindowText(HWindow, LoadText(id));
  }
  if (name_is_combo_ && FileHistory != nullptr) {
    for (const std::string& entry : FileHistory->Entries()) {
      SendDlgItemMessage(HWindow, kFileNameCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
  }
  FillDriveList();
  if (Request.Flags & fdFilterList) {
    FillFilterList();
  } else {
    pattern_ = Request.Pattern.value_or(kDefaultPattern);
  }
  // The limit holds for typing only; text set by the program may be longer, which is why NameText
  // asks for the length.
  SendDlgItemMessage(HWindow, name_id_, name_is_combo_ ? static_cast<UINT>(CB_LIMITTEXT) : static_cast<UINT>(EM_LIMITTEXT), kNameLimit, 0);
  const std::string name = NamePart(Request.FileName);
  SetNameText(name.empty() ? pattern_ : name);
  // Remembered before ChooseStartDirectory moves away from it, so that Close can return there.
  start_directory_ = GetCurrentDirectoryDos();
  ChooseStartDirectory();
  if (Request.ExtraText != nullptr) Request.ExtraText->clear();
  // The box starts checked only if the template has it and the request can supply the text.
  const bool extra = GetDlgItem(HWindow, kExtraTextCheck) != 0 && Request.ExtraTextCallback;
  CheckDlgButton(HWindow, kExtraTextCheck, extra ? 1 : 0);
  CentreOnScreen(HWindow);
}

// The directory of FileName, else InitialDir, else the current one; a
// directory that cannot be entered falls back to the first fixed drive.
void TFileDialog::ChooseStartDirectory() {
  std::string dir = DirectoryPart(Request.FileName);
  if (!dir.empty() && dir.front() == '/') dir = ToDosPath(dir);
  if (dir.empty() && Request.InitialDir) dir = *Request.InitialDir;
  // An empty directory counts as entered: the dialog then starts where the process already is.
  const bool entered = dir.empty() || ChangeDirectory(dir);
  // If there is no fixed drive to fall back on, the code below shows whatever drive is current.
  if (!entered && first_fixed_drive_ >= 0) {
    SetCurrentDrive(first_fixed_drive_);
    SendDlgItemMessage(HWindow, kDriveCombo, CB_SETCURSEL, static_cast<WPARAM>(first_fixed_position_), 0);
    shown_drive_ = last_good_drive_ = first_fixed_drive_;
    Refresh(-1);
    return;
  }
  shown_drive_ = last_good_drive_ = GetCurrentDrive();
  const int position = DrivePosition(shown_drive_);
  if (position >= 0) SendDlgItemMessage(HWindow, kDriveCombo, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
  Refresh(-1);
}

// Each item's data holds the drive number in the low word, which DrivePosition searches for, and
// the kind in the high word. Position and number differ because absent drives are skipped: with a,
// c and d present, c is drive 2 at position 1.
void TFileDialog::FillDriveList() {
  const HWND list = GetDlgItem(HWindow, kDriveCombo);
  SendMessage(list, CB_RESETCONTENT, 0, 0);
  RefreshDrives();
  first_fixed_drive_ = first_fixed_position_ = -1;
  const int current = GetCurrentDrive();
  for (int drive = 0; drive < kDriveCount; ++drive) {
    const DriveKind kind = DriveKindOf(drive);
    if (kind == dkNone) continue;
    std::string text = std::string(1, static_cast<char>('a' + drive)) + ":";
    // Labels are read from fixed and RAM disks only; asking a removable or CD drive would need a
    // disk in it.
    const std::string label = (kind == dkFixed || kind == dkRamDisk) ? GetVolumeLabel(drive) : std::string();
    if (!label.empty()) text += " [" + ToLower(label) + "]";
    if (kind == dkNetwork && !GetNetworkName(drive).empty()) text += " " + ToLower(GetNetworkName(drive));
    const LRESULT at = SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // A negative reply means the item was not added, so there is no position to attach data to.
    if (at < 0) continue;
    SendMessage(list, CB_SETITEMDATA, static_cast<WPARAM>(at), MAKELONG(drive, kind));
    if (kind == dkFixed && first_fixed_drive_ < 0) {
      first_fixed_drive_ = drive;
      first_fixed_position_ = static_cast<int>(at);
    }
    if (drive == current) SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
  }
}

// Splits the zero-separated pairs, keeping filters_ in step with the combo's positions.
// "Fonts\0*.fon\0\0" yields the description "Fonts" and the pattern "*.fon", then stops at the
// empty description. A description without its closing zero is dropped, but the last pattern may
// lack one.
void TFileDialog::FillFilterList() {
  const HWND combo = GetDlgItem(HWindow, kFilterCombo);
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  std::string_view rest = Request.FilterList;
  int count = 0;
  while (!rest.empty()) {
    const std::size_t end_description = rest.find('\0');
    const std::string description(rest.substr(0, end_description));
    if (description.empty() || end_description == std::string_view::npos) break;
    rest.remove_prefix(end_description + 1);
    const std::size_t end_pattern = rest.find('\0');
    const std::string pattern(rest.substr(0, end_pattern));
    rest.remove_prefix(end_pattern == std::string_view::npos ? rest.size() : end_pattern + 1);
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(description.c_str()));
    filters_.push_back(pattern);
    ++count;
  }
  // With no usable pair the dialog works as if it had no filter list.
  if (count == 0) {
    pattern_ = Request.Pattern.value_or(kDefaultPattern);
    return;
  }
  // FilterIndex counts from 1, so 2 of 3 selects position 1. Zero or a number past the end selects
  // the last filter.
  const int chosen = Request.FilterIndex >= 1 && Request.FilterIndex <= count ? Request.FilterIndex - 1 : count - 1;
  SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
  pattern_ = filters_[static_cast<std::size_t>(chosen)];
}

// A position outside the list, such as the -1 of a combo without a selection, gives the pattern in
// use.
std::string TFileDialog::FilterPattern(int position) const {
  if (position < 0 || position >= static_cast<int>(filters_.size())) return pattern_;
  return filters_[static_cast<std::size_t>(position)];
}

int TFileDialog::DrivePosition(int drive) const {
  const HWND list = GetDlgItem(HWindow, kDriveCombo);
  const int count = static_cast<int>(SendMessage(list, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    if (LOWORD(SendMessage(list, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == drive) return i;
  }
  return -1;
}

std::string TFileDialog::NameText() const {
  const HWND control = GetDlgItem(HWindow, name_id_);
  const int n = GetWindowTextLength(control);
  // One byte more than the text, as GetWindowText also writes a closing zero; the resize below
  // removes it.
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  GetWindowText(control, text.data(), n + 1);
  text.resize(static_cast<std::size_t>(n));
  return text;
}

void TFileDialog::SetNameText(const std::string& text) { SetDlgItemText(HWindow, name_id_, text.c_str()); }

void TFileDialog::ChangeDrive() {
  const int position = static_cast<int>(SendDlgItemMessage(HWindow, kDriveCombo, CB_GETCURSEL, 0, 0));
  // The lists are read again only if the drive was really taken.
  if (SelectDrive(position, true)) Refresh(-1);
}

void TFileDialog::Notify(int id, TMessage& msg) {
  // The notification code is in the high word of LParam, as in 16-bit Windows.
  const WORD code = HIWORD(msg.LParam);
  switch (id) {
    case kFileList: FileListNotify(code); break;
    case kFolderList: FolderListNotify(code); break;
    case kFilterCombo: FilterNotify(code); break;
    case kDriveCombo: DriveNotify(code); break;
    case kExtraTextCheck: {
      const HWND field = GetDlgItem(HWindow, kExtraTextField);
      // Unchecking blanks the field, but an edit control keeps its text.
      if (!IsDlgButtonChecked(HWindow, kExtraTextCheck) && field != 0 && !IsClass(field, kEditClass)) {
        SetWindowText(field, "");
      }
      break;
    }
    default: break;
  }
}

void TFileDialog::FileListNotify(WORD code) {
  if (DirectoryMode()) return;
  switch (code) {
    case LBN_SELCHANGE: FileSelected(); break;
    case LBN_DBLCLK:
      // Without an argument AcceptFile takes the list's selected entry. If it refuses, the dialog
      // stays open.
      if (AcceptFile()) CloseDialog(IDOK);
      break;
    case LBN_KILLFOCUS: SendDlgItemMessage(HWindow, kFileList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0); break;
    default: break;
  }
}

void TFileDialog::FolderListNotify(WORD code) {
  switch (code) {
    case LBN_SETFOCUS:
      // Moving to the folders replaces a file name in the field with the pattern.
      if (!DirectoryMode()) SetNameText(pattern_);
      break;
    case LBN_KILLFOCUS: SendDlgItemMessage(HWindow, kFolderList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0); break;
    case LBN_DBLCLK: OpenSelectedFolder(); break;
    default: break;
  }
}

// While the list is dropped, moving through it reports each entry, so the files are read again
// only when it closes. With the list closed a change is applied at once. The field gets the old
// pattern first, which is what ApplyFilter compares the new choice with.
void TFileDialog::FilterNotify(WORD code) {
  if (DirectoryMode()) return;
  const bool dropped = SendDlgItemMessage(HWindow, kFilterCombo, CB_GETDROPPEDSTATE, 0, 0) != 0;
  if (code == CBN_SELCHANGE) {
    SetNameText(pattern_);
    if (!dropped) ApplyFilter();
  } else if (code == CBN_CLOSEUP) {
    ApplyFilter();
  }
}

// As with the filters, a dropped list waits for its closing, so passing over a drive does not read
// it.
void TFileDialog::DriveNotify(WORD code) {
  const bool dropped = SendDlgItemMessage(HWindow, kDriveCombo, CB_GETDROPPEDSTATE, 0, 0) != 0;
  if (code == CBN_SELCHANGE) {
    if (!DirectoryMode()) SetNameText(pattern_);
    if (!dropped) ChangeDrive();
  } else if (code == CBN_CLOSEUP) {
    ChangeDrive();
  }
}

void TFileDialog::ApplyFilter() {
  if (!(Request.Flags & fdFilterList)) return;
  const int chosen = static_cast<int>(SendDlgItemMessage(HWindow, kFilterCombo, CB_GETCURSEL, 0, 0));
  if (chosen < 0) return;
  // The caller learns of the choice even when the pattern turns out to be the same; position 0 is
  // reported as 1.
  Request.FilterIndex = static_cast<WORD>(chosen + 1);
  const std::string pattern = FilterPattern(chosen);
  // The comparison is with the name field, not pattern_, and ignores case. A field that already
  // shows the chosen pattern needs no new reading, but one with a file name in it is replaced.
  if (strcasecmp(pattern.c_str(), NameText().c_str()) == 0) return;
  SetNameText(pattern);
  pattern_ = pattern;
  Refresh(-1);
}

void TFileDialog::ShowMessageText(TextRef text) {
  // The request's flag selects between two message templates.
  ShowMessage(this, (Request.Flags & fdOwnTemplates) ? "D_SIMPLE" : "SIMPLE", text);
}

}  // namespace vez
