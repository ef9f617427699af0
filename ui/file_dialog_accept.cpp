// What Ok does in the file dialog: the check of the typed name, drive
// prefixes, directories and patterns typed into the name field, and the
// acceptance of a file into the request and the history.
#include <cstdio>
#include <optional>
#include <string>

#include "platform/kernel/code_page.h"
#include "platform/kernel/dos_paths.h"
#include "platform/kernel/drives.h"
#include "platform/user/control_styles.h"
#include "platform/user/dialog_box.h"
#include "ui/file_dialog.h"
#include "ui/file_history.h"
#include "ui/file_names.h"
#include "ui/message_dialogs.h"

namespace vez {
namespace {

constexpr UINT kInvalidName = 32007;
constexpr UINT kNoSuchDrive = 32005;
constexpr UINT kReplaceQuestionOwn = 4419;
constexpr UINT kReplaceQuestion = 4309;
// "Replace the existing file?" in the program's own words.
constexpr const char* kReplaceTextUtf8 = "Заменить существующий файл?";

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

std::string PosixDirectory() {
  const std::optional<std::string> p = ToPosixPath(GetCurrentDirectoryDos());
  // An empty result makes Join return the bare name.
  return p ? *p : std::string();
}

std::string Join(const std::string& dir, const std::string& name) {
  // The root already ends in a slash: "/" and "a" give "/a", while "/home" and "a" give "/home/a".
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The name's file or folder, typed as a drive path, from the current
// drive's root, or from the current directory.
bool NamesAnEntry(const std::string& typed) {
  // Completes the typed text to a full drive path before looking: on drive c in c:\dir, "\a.txt"
  // becomes "c:\a.txt" and "a.txt" becomes "c:\dir\a.txt". A text with its own drive is taken as
  // it is.
  std::string dos = typed;
  if (dos.size() < 2 || dos[1] != ':') {
    const std::string drive = std::string(1, static_cast<char>('a' + GetCurrentDrive())) + ":";
    const bool from_root = !dos.empty() && (dos.front() == '\\' || dos.front() == '/');
    dos = from_root ? drive + dos : GetCurrentDirectoryDos() + "\\" + dos;
  }
  const std::optional<std::string> posix = ToPosixPath(dos);
  return posix && FileExists(*posix);
}

bool HasFocusIn(HWND dialog, int id) {
  const HWND control = GetDlgItem(dialog, id);
  const HWND focus = GetFocus();
  // The focus may be in a combo's inner edit field, so children of the control count too.
  return control != 0 && focus != 0 && (focus == control || IsChild(control, focus));
}

}  // namespace

// Blanks at the ends go; a path typed in this system's own form is taken
// in drive form. The rules refuse characters this system allows in names,
// so a name that exists, as the file list shows it, passes all the same.
bool TFileDialog::CheckName(std::string* text) {
  *text = TrimBlanks(NameText());
  if (!text->empty() && text->front() == '/') *text = ToDosPath(*text);
  if (!IsValidFileName(*text) && !NamesAnEntry(*text)) {
    ShowMessageText(static_cast<int>(kInvalidName));
    return false;
  }
  // The drive is made current and cut off, so callers get only the rest: "d:\dir\a" leaves
  // "\dir\a". The drive stays changed even if a later step refuses the name.
  if (text->size() >= 2 && (*text)[1] == ':') {
    if (!SelectDriveByLetter((*text)[0])) return false;
    text->erase(0, 2);
  }
  return true;
}

bool TFileDialog::SelectDriveByLetter(char letter) {
  // Letters of either case count from 0, so 'C' is drive 2. Another character gives a number that
  // no list item carries and ends in the message below.
  const int drive = std::tolower(static_cast<unsigned char>(letter)) - 'a';
  const int position = DrivePosition(drive);
  if (position < 0) {
    char text[64];
    const std::string name = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))) + ":";
    std::snprintf(text, sizeof text, LoadText(kNoSuchDrive), name.c_str());
    const std::string message = text;
    ShowMessageText(message.c_str());
    return false;
  }
  // The list is moved to the drive first, so that it agrees with the position handed to
  // SelectDrive.
  SendDlgItemMessage(HWindow, kDriveCombo, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
  if (!SelectDrive(position, true)) return false;
  return true;
}

// Ok acts on the control that has the focus. In the folder, drive or filter list it applies the
// selection there and keeps the dialog open; otherwise the name field decides. True is returned
// only once the request has been filled.
bool TFileDialog::CanClose() {
  if (HasFocusIn(HWindow, kFolderList)) {
    OpenSelectedFolder();
    return false;
  }
  if (HasFocusIn(HWindow, kDriveCombo)) {
    ChangeDrive();
    return false;
  }
  std::string text;
  if (DirectoryMode()) {
    if (!CheckName(&text)) return false;
    if (!text.empty() && !ChangeDirectory(text)) return false;
    Refresh(-1);
    // Enter in the name field only goes to the typed directory; it is chosen when the focus is on
    // the Ok button itself.
    if (GetFocus() != GetDlgItem(HWindow, IDOK)) return false;
    Request.FileName = PosixDirectory();
    accepted_ = true;
    return true;
  }
  if (HasFocusIn(HWindow, kFilterCombo)) {
    ApplyFilter();
    return false;
  }
  const int drive_before = GetCurrentDrive();
  if (!CheckName(&text)) return false;
  // OpenNamed may return without reading the lists, as with "d:", which leaves an empty name, so a
  // new drive is shown here.
  if (GetCurrentDrive() != drive_before) Refresh(-1);
  return OpenNamed(text);
}

// A typed name without its drive: a directory part to enter, then a
// pattern, a folder, or the file to accept.
bool TFileDialog::OpenNamed(const std::string& typed) {
  std::string text = typed;
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  // "sub\*.fon" enters "sub" and goes on with "*.fon"; for "\a.txt" the directory is the root.
  const std::size_t cut = text.rfind('\\');
  std::string name = text;
  if (cut != std::string::npos) {
    const std::string dir = cut == 0 ? std::string("\\") : text.substr(0, cut);
    name = text.substr(cut + 1);
    const int drive_before = GetCurrentDrive();
    if (!ChangeDirectory(dir)) {
      // A failed change can still have moved to another drive, and the lists must then follow.
      if (GetCurrentDrive() != drive_before) Refresh(-1);
      return false;
    }
    if (name.empty()) {
      Refresh(-1);
      return false;
    }
  }
  if (name.empty()) return false;
  // A typed wildcard becomes the pattern in use without touching the filter list's selection.
  if (HasWildcard(name)) {
    pattern_ = name;
    Refresh(-1);
    return false;
  }
  if (IsDirectoryPath(Join(PosixDirectory(), name))) {
    ChangeDirectory(name);
    Refresh(-1);
    return false;
  }
  // The lists show the entered directory before the file is accepted, so they are right if the
  // user declines to replace it and the dialog stays.
  Refresh(-1);
  return AcceptFile(name);
}

// Takes the first pattern's extension: "*.fon;*.fnt" gives "fon". "*.*" gives nothing, as a
// wildcard cannot end a real name. With no filter selected, pattern_ is used.
std::string TFileDialog::FirstFilterExtension() const {
  const int chosen = static_cast<int>(SendDlgItemMessage(HWindow, kFilterCombo, CB_GETCURSEL, 0, 0));
  std::string first = FilterPattern(chosen);
  first = TrimBlanks(first.substr(0, first.find(';')));
  const std::size_t dot = first.rfind('.');
  if (dot == std::string::npos) return {};
  const std::string ext = first.substr(dot + 1);
  return HasWildcard(ext) ? std::string() : ext;
}

// Takes the given name or, without one, the selected list entry. The file need not exist. Until
// the last question is answered the request is unchanged, so a refusal leaves the caller's
// FileName as it was.
bool TFileDialog::AcceptFile(std::optional<std::string> given) {
  std::string name;
  if (given) {
    name = *given;
  } else {
    const HWND files = GetDlgItem(HWindow, kFileList);
    const LRESULT i = SendMessage(files, LB_GETCURSEL, 0, 0);
    if (i < 0) return false;
    const LRESULT n = SendMessage(files, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    name.assign(static_cast<std::size_t>(n) + 1, '\0');
    SendMessage(files, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name.data()));
    name.resize(static_cast<std::size_t>(n));
  }
  if (name.empty()) return false;
  // Only a name without any dot gets an extension, and the request's default goes before the
  // filter's: "font" with the default "fon" becomes "font.fon", but "font." stays.
  if (name.find('.') == std::string::npos) {
    if ((Request.Flags & fdAddDefaultExt) && !Request.DefaultExt.empty()) {
      name += "." + Request.DefaultExt;
    } else if (Request.Flags & fdAddFilterExt) {
      const std::string ext = FirstFilterExtension();
      if (!ext.empty()) name += "." + ext;
    }
  }
  const std::string path = Join(PosixDirectory(), name);
  // The constructor clears this flag unless fdSave is set, so the question comes up only when
  // saving.
  if ((Request.Flags & fdConfirmOverwrite) && FileExists(path)) {
    const bool own = (Request.Flags & fdOwnTemplates) != 0;
    const std::string own_text = Utf8ToWin1251(kReplaceTextUtf8);
    const TextRef question = own ? TextRef(own_text.c_str()) : TextRef(static_cast<int>(kReplaceQuestion));
    const TextRef more = own ? TextRef(static_cast<int>(kReplaceQuestionOwn)) : TextRef::Null();
    // Any answer but the first button counts as a refusal.
    if (AskQuestion(this, "YES_NO", "&Yes", "&No", question, more) != 1) return false;
  }
  Request.FileName = path;
  if (FileHistory != nullptr) FileHistory->Add(path);
  if (Request.ExtraText != nullptr) {
    // Room for 40 characters and the closing zero; longer text is cut.
    char extra[kMaxExtraText + 1] = {};
    GetDlgItemText(HWindow, kExtraTextField, extra, sizeof extra);
    *Request.ExtraText = extra;
  }
  accepted_ = true;
  return true;
}

void TFileDialog::FileSelected() {
  const HWND files = GetDlgItem(HWindow, kFileList);
  const LRESULT i = SendMessage(files, LB_GETCURSEL, 0, 0);
  // With nothing selected the name field keeps its text.
  if (i < 0) return;
  const LRESULT n = SendMessage(files, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
  std::string name(static_cast<std::size_t>(n) + 1, '\0');
  SendMessage(files, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name.data()));
  name.resize(static_cast<std::size_t>(n));
  SetNameText(name);
  if (GetDlgItem(HWindow, kExtraTextCheck) != 0 && IsDlgButtonChecked(HWindow, kExtraTextCheck) &&
      Request.ExtraTextCallback) {
    // The callback gets the bare name, not a path. If it has no text to give, the field is
    // blanked, so that nothing from the previous file remains.
    const std::optional<std::string> extra = Request.ExtraTextCallback(name);
    SetDlgItemText(HWindow, kExtraTextField, extra ? extra->c_str() : "");
  }
}

}  // namespace vez
