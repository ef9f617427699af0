// The file dialog's lists: reading the current directory into the folder
// tree and the file list, the shortened directory line, moving between
// folders and drives, and the drawing of the folder and drive items with
// their pictures.
#include <algorithm>
#include <cstdio>
#include <strings.h>

#include "platform/gdi/bitmap_resource.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/dos_paths.h"
#include "platform/kernel/drives.h"
#include "platform/kernel/module.h"
#include "platform/user/control_classes.h"
#include "platform/user/control_styles.h"
#include "platform/user/dialog_box.h"
#include "ui/file_dialog.h"
#include "ui/file_names.h"
#include "ui/message_dialogs.h"

namespace vez {
namespace {

constexpr int kLevelIndent = 4;
constexpr int kItemPadding = 2;
constexpr int kImageTextGap = 3;
constexpr int kConnectorInset = 2;  // the connector runs this far right of the parent's left edge
constexpr int kRowSubfolder = 0;
constexpr int kRowPathLevel = 1;
constexpr int kRowCurrent = 2;
constexpr UINT kCantReadDrive = 32006;
constexpr UINT kCantReadDriveMore = 4427;
// A picture pixel of exactly this colour counts as see-through; MakeStrip sorts the pixels by it
// into picture and mask.
constexpr COLORREF kTransparent = RGB(0, 0, 255);

std::vector<std::string> Levels(const std::string& dos_directory) {
  // "c:\usr\share" -> "c:\", "usr", "share"
  std::vector<std::string> levels{dos_directory.substr(0, 3)};
  std::size_t start = 3;
  while (start < dos_directory.size()) {
    std::size_t end = dos_directory.find('\\', start);
    if (end == std::string::npos) end = dos_directory.size();
    // An empty piece, from a doubled or trailing backslash, adds no level, so "c:\" alone gives
    // one level.
    if (end > start) levels.push_back(dos_directory.substr(start, end - start));
    start = end + 1;
  }
  return levels;
}

// Switched off around a refill so that the list doesn't repaint for each added row; switching on
// again invalidates the whole list, since the changes made meanwhile were not painted.
void Redraw(HWND list, bool on) {
  SendMessage(list, WM_SETREDRAW, on ? 1 : 0, 0);
  if (on) InvalidateRect(list, nullptr, true);
}

}  // namespace

// Loads a column of count pictures and builds a bitmap twice as wide: the pictures on the left,
// their mask on the right, in the layout DrawImage reads. If the resource has no pixels or count
// is not positive, the strip keeps its default fields.
TFileDialog::Strip TFileDialog::MakeStrip(const char* name, int count) {
  Strip s;
  const HBITMAP source = LoadBitmap(kProgramModule, name);
  const std::shared_ptr<Raster> pixels = BitmapPixels(source);
  if (pixels && count > 0) {
    const int w = pixels->width(), h = pixels->height();
    Raster doubled(2 * w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const bool clear = pixels->GetPixel(x, y) == kTransparent;
        // A clear pixel is black in the picture, so ORing it adds nothing, and white in the mask,
        // so ANDing it keeps the ground. An opaque pixel has a black mask, which blanks the ground
        // for the picture.
        doubled.SetPixel(x, y, clear ? kColorBlack : pixels->GetPixel(x, y));
        doubled.SetPixel(w + x, y, clear ? kColorWhite : kColorBlack);
      }
    }
    s.bitmap = CreateBitmapFromRaster(doubled);
    s.width = w;
    // The pictures are stacked, so a bitmap 48 high with count 3 gives rows of 16.
    s.height = h / count;
  }
  if (source != 0) DeleteObject(source);
  return s;
}

// The mask ANDed, then the picture ORed: any back colour shows through.
void TFileDialog::DrawImage(HDC dc, const Strip& strip, int row, int x, int y) {
  if (strip.bitmap == 0) return;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, strip.bitmap);
  // The mask half starts at x = strip.width. It has to be applied first: ANDed after the picture,
  // it would blacken the pixels just painted.
  BitBlt(dc, x, y, strip.width, strip.height, memory, strip.width, row * strip.height, SRCAND);
  BitBlt(dc, x, y, strip.width, strip.height, memory, 0, row * strip.height, SRCPAINT);
  // The strip's bitmap outlives this call and can be selected into only one device context at a
  // time, so it is taken out before the context goes.
  SelectObject(memory, old);
  DeleteDC(memory);
}

int TFileDialog::FontHeight() {
  HDC dc = CreateCompatibleDC(0);
  SelectObject(dc, static_cast<HFONT>(SendMessage(HWindow, WM_GETFONT, 0, 0)));
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  DeleteDC(dc);
  return tm.tmHeight + tm.tmExternalLeading;
}

// Sets the row height and also leaves behind the margins and the letter column that DrawDriveItem
// and DrawFolderItem use later. It reads the strips' heights, so they must be made before the
// controls ask for their measures.
void TFileDialog::MeasureItem(TMessage& msg) {
  auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(msg.LParam);
  if (mi == nullptr || (mi->CtlID != kFolderList && mi->CtlID != kDriveCombo)) {
    DefWndProc(msg);
    return;
  }
  const int font = FontHeight();
  const Strip& strip = mi->CtlID == kDriveCombo ? drives_ : folders_;
  // The taller of text and picture decides: font 16 and picture 12 give 16 + 2 = 18.
  mi->itemHeight = static_cast<UINT>(std::max(font, strip.height) + kItemPadding);
  if (mi->CtlID == kDriveCombo) {
    drive_margin_ = font / 4;
    HDC dc = CreateCompatibleDC(0);
    SelectObject(dc, static_cast<HFONT>(SendMessage(HWindow, WM_GETFONT, 0, 0)));
    int widest = 0;
    // The column fits the widest of the 26 letters plus ": ", so the text after the drive letter
    // starts at the same x in every row.
    for (char c = 'a'; c <= 'z'; ++c) widest = std::max(widest, static_cast<int>(GetTextExtentPoint(dc, std::string(1, c)).cx));
    letter_column_ = widest + static_cast<int>(GetTextExtentPoint(dc, ": ").cx);
    DeleteDC(dc);
  } else {
    folder_margin_ = font / 4;
  }
  msg.Result = 1;
}

void TFileDialog::DrawItem(TMessage& msg) {
  const auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(msg.LParam);
  // An itemID of -1 stands for no item, as in an empty list, and goes to the default handling
  // together with other controls.
  if (di == nullptr || di->itemID == static_cast<UINT>(-1) || (di->CtlID != kFolderList && di->CtlID != kDriveCombo)) {
    DefWndProc(msg);
    return;
  }
  if (di->CtlID == kDriveCombo) {
    DrawDriveItem(*di);
  } else {
    DrawFolderItem(*di);
  }
  msg.Result = 1;
}

namespace {

// Asks for the length first, as list boxes and combo boxes have separate messages for it, then
// reads into a buffer with one extra place for the closing zero and cuts that off. A failed length
// query gives an empty text.
std::string ItemTextOf(const DRAWITEMSTRUCT& di) {
  const bool combo = di.CtlType == ODT_COMBOBOX;
  const UINT len_message = combo ? static_cast<UINT>(CB_GETLBTEXTLEN) : static_cast<UINT>(LB_GETTEXTLEN);
  const UINT text_message = combo ? static_cast<UINT>(CB_GETLBTEXT) : static_cast<UINT>(LB_GETTEXT);
  const LRESULT n = SendMessage(di.hwndItem, len_message, di.itemID, 0);
  if (n < 0) return {};
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  SendMessage(di.hwndItem, text_message, di.itemID, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(n));
  return text;
}

// The item's ground and text colours; gives the previous text colour.
COLORREF PrepareItem(const DRAWITEMSTRUCT& di) {
  const HDC dc = static_cast<HDC>(di.hDC);
  const bool selected = (di.itemState & ODS_SELECTED) != 0;
  HBRUSH ground = CreateSolidBrush(selected ? kSelectionColor : kColorWhite);
  FillRect(dc, &di.rcItem, ground);
  DeleteObject(ground);
  SetBkMode(dc, TRANSPARENT);
  return SetTextColor(dc, selected ? kSelectionTextColor : kColorBlack);
}

// Ends what PrepareItem began: old_text is the colour it returned. The focus frame comes last,
// because DrawFocusRect inverts the pixels it finds and the ground would otherwise cover it.
void FinishItem(const DRAWITEMSTRUCT& di, COLORREF old_text) {
  const HDC dc = static_cast<HDC>(di.hDC);
  SetTextColor(dc, old_text);
  if (di.itemState & ODS_FOCUS) DrawFocusRect(dc, &di.rcItem);
}

}  // namespace

void TFileDialog::DrawDriveItem(const DRAWITEMSTRUCT& di) {
  const HDC dc = static_cast<HDC>(di.hDC);
  const COLORREF old = PrepareItem(di);
  // The item data holds the drive's kind in the high word and its number in the low word, which
  // SelectDrive reads. A kind outside the known range is clamped to the first or last picture row.
  const int kind = HIWORD(di.itemData);
  // Rows from the top: removable, fixed, network, CD-ROM, RAM disk, the
  // kinds' own order.
  const int row = std::clamp(kind - dkRemovable, 0, dkRamDisk - dkRemovable);
  const int image_top = di.rcItem.top + (di.rcItem.height() - drives_.height) / 2;
  DrawImage(dc, drives_, row, di.rcItem.left + drive_margin_, image_top);
  const std::string text = ItemTextOf(di);
  const int text_left = di.rcItem.left + drive_margin_ + drives_.width + kImageTextGap;
  RECT letter{text_left, di.rcItem.top, text_left + letter_column_, di.rcItem.bottom};
  DrawText(dc, text.substr(0, 2), &letter, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  // The first two characters, "c:", stand in the letter column; the rest is drawn from index 3,
  // past the separator. A text of three characters or fewer has no rest.
  if (text.size() > 3) {
    RECT rest{text_left + letter_column_, di.rcItem.top, di.rcItem.right, di.rcItem.bottom};
    DrawText(dc, text.substr(3), &rest, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  FinishItem(di, old);
}

// Each path level is indented one step more than the one before, and all subfolders share the step
// after the last. With path_levels_ 2, items 0, 1, 2, 3 get levels 0, 1, 2, 2.
int TFileDialog::FolderLevel(int item) const { return std::min(item, path_levels_); }

void TFileDialog::DrawFolderItem(const DRAWITEMSTRUCT& di) {
  const HDC dc = static_cast<HDC>(di.hDC);
  const COLORREF old = PrepareItem(di);
  const int item = static_cast<int>(di.itemID);
  const int level = FolderLevel(item);
  // With path_levels_ 3, items 0 and 1 are parents, item 2 is the current directory and items from
  // 3 on are its subfolders.
  const int row = item >= path_levels_ ? kRowSubfolder : item == path_levels_ - 1 ? kRowCurrent : kRowPathLevel;
  const int image_left = di.rcItem.left + folder_margin_ + kLevelIndent * level;
  const int image_top = di.rcItem.top + (di.rcItem.height() - folders_.height) / 2;
  DrawConnectors(dc, di, level, image_left, image_top);
  DrawImage(dc, folders_, row, image_left, image_top);
  RECT text{image_left + folders_.width + kImageTextGap, di.rcItem.top, di.rcItem.right, di.rcItem.bottom};
  DrawText(dc, ItemTextOf(di), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  FinishItem(di, old);
}

// Thin lines from each level to its parent: down from the parent's
// picture, along the left of the children, into each child's picture.
void TFileDialog::DrawConnectors(HDC dc, const DRAWITEMSTRUCT& di, int level, int image_left, int image_top) {
  const int item = static_cast<int>(di.itemID);
  const bool selected = (di.itemState & ODS_SELECTED) != 0;
  HPEN pen = CreatePen(PS_SOLID, 1, selected ? kSelectionTextColor : kColorBlack);
  HGDIOBJ old = SelectObject(dc, pen);
  const int middle = image_top + folders_.height / 2;
  if (level > 0) {
    // The x of the parent's own downward line, so the pieces drawn in separate rows join up: with
    // image_left 12 it is 12 - 4 + 2 = 10, and the parent's picture at 8 gives 8 + 2 = 10.
    const int x = image_left - kLevelIndent + kConnectorInset;
    // Only subfolders can have siblings below. For a path level or the last subfolder the line
    // stops at the middle; the + 1 is there because LineTo leaves out its end point.
    const bool sibling_below = item >= path_levels_ && item + 1 < folder_items_;
    MoveTo(dc, x, di.rcItem.top);
    LineTo(dc, x, sibling_below ? di.rcItem.bottom : middle + 1);
    MoveTo(dc, x, middle);
    LineTo(dc, image_left, middle);
  }
  // A path level above the current one has the next level as its child; the current directory has
  // children only when subfolders are listed.
  const bool has_child = item < path_levels_ - 1 || (item == path_levels_ - 1 && folder_items_ > path_levels_);
  if (has_child) {
    const int x = image_left + kConnectorInset;
    MoveTo(dc, x, image_top + folders_.height);
    LineTo(dc, x, di.rcItem.bottom);
  }
  // The pen must be out of the device context before it can be deleted.
  SelectObject(dc, old);
  DeleteObject(pen);
}

void TFileDialog::ShowDirectory() {
  const HWND line = GetDlgItem(HWindow, kDirectoryLine);
  if (line == 0) return;
  const std::string text = ToLower(GetCurrentDirectoryDos());
  RECT r;
  GetClientRect(line, &r);
  HDC dc = CreateCompatibleDC(0);
  SelectObject(dc, static_cast<HFONT>(SendMessage(line, WM_GETFONT, 0, 0)));
  // Measures in the line's own font. It uses dc by reference, so the context may be deleted only
  // after ShortenDirectory has returned.
  const auto fits = [&](const std::string& s) { return GetTextExtentPoint(dc, s).cx <= r.width(); };
  const std::string shown = ShortenDirectory(text, fits);
  DeleteDC(dc);
  SetWindowText(line, shown.c_str());
}

// Rereads the current directory into both lists. select is the folder row to mark afterwards,
// negative for none. Returns false when the directory can't be read, with the folder list emptied
// and, where there is one, the file list too, except when the current directory's name is empty:
// then nothing is touched.
bool TFileDialog::Refresh(int select) {
  const std::string current = GetCurrentDirectoryDos();
  if (current.empty()) return false;
  const HWND folders = GetDlgItem(HWindow, kFolderList);
  const HWND files = GetDlgItem(HWindow, kFileList);
  Redraw(folders, false);
  SendMessage(folders, LB_RESETCONTENT, 0, 0);
  std::vector<DirectoryEntry> entries;
  // The conditions run in order and stop at the first failure, so entries is filled only after
  // changing into the directory worked and left the same directory current.
  const bool read = ChangeDirectory(current) && GetCurrentDirectoryDos() == current && ReadCurrentDirectory(&entries);
  if (!read) {
    // The counts must match the emptied list, since drawing and OpenSelectedFolder work out a
    // row's meaning from them.
    path_levels_ = folder_items_ = 0;
    Redraw(folders, true);
    if (files != 0) SendMessage(files, LB_RESETCONTENT, 0, 0);
    return false;
  }
  ShowDirectory();
  std::vector<std::string> subfolders;
  for (const DirectoryEntry& e : entries) {
    if (e.directory && !e.hidden) subfolders.push_back(e.name);
  }
  std::sort(subfolders.begin(), subfolders.end(),
            [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
  const std::vector<std::string> levels = Levels(ToLower(current));
  // Path levels go in before the sorted subfolders. This order is what makes a row number tell its
  // kind, so the list must keep it.
  for (const std::string& level : levels) SendMessage(folders, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(level.c_str()));
  for (const std::string& sub : subfolders) SendMessage(folders, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(sub.c_str()));
  path_levels_ = static_cast<int>(levels.size());
  folder_items_ = path_levels_ + static_cast<int>(subfolders.size());
  Redraw(folders, true);
  if (!DirectoryMode() && files != 0) {
    Redraw(files, false);
    SendMessage(files, LB_RESETCONTENT, 0, 0);
    for (const DirectoryEntry& e : entries) {
      if (!e.directory && !e.hidden && MatchesPattern(e.name, pattern_)) {
        SendMessage(files, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.name.c_str()));
      }
    }
    Redraw(files, true);
  }
  if (select >= 0) SendMessage(folders, LB_SETCURSEL, static_cast<WPARAM>(select), 0);
  return true;
}

// Turns the selected row into directory changes: upwards for a parent, into the same place for the
// current level, downwards for a subfolder. reached is the row that Refresh marks afterwards.
void TFileDialog::OpenSelectedFolder() {
  const HWND folders = GetDlgItem(HWindow, kFolderList);
  const int k = static_cast<int>(SendMessage(folders, LB_GETCURSEL, 0, 0));
  if (k < 0) return;
  const int current = path_levels_ - 1;
  int reached = k;
  if (k < current) {
    // One ".." for each level between: from current 2 to row 0 takes two steps. If a step fails,
    // the root is tried instead and row 0 is marked.
    for (int level = current; level > k; --level) {
      if (!ChangeDirectory("..")) {
        ChangeDirectory("\\");
        reached = 0;
        break;
      }
    }
  } else if (k == current) {
    ChangeDirectory(GetCurrentDirectoryDos());
  } else {
    const LRESULT n = SendMessage(folders, LB_GETTEXTLEN, static_cast<WPARAM>(k), 0);
    std::string text(static_cast<std::size_t>(std::max<LRESULT>(n, 0)) + 1, '\0');
    SendMessage(folders, LB_GETTEXT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(std::max<LRESULT>(n, 0)));
    // The opened folder becomes the new last path level, so its row is the old path_levels_. If
    // the change fails, the selected row is marked again.
    if (ChangeDirectory(text)) reached = path_levels_;
  }
  Refresh(reached);
}

// Makes the drive at this combo position current, asking after each failure whether to retry.
// Returns true when the drive is current or was already the one shown, false on an invalid
// position or a cancel, even if the earlier drive was restored.
bool TFileDialog::SelectDrive(int position, bool restore_on_cancel) {
  const HWND list = GetDlgItem(HWindow, kDriveCombo);
  const LRESULT data = SendMessage(list, CB_GETITEMDATA, static_cast<WPARAM>(position), 0);
  if (data < 0) return false;
  const int drive = LOWORD(data);
  if (drive == shown_drive_) return true;
  shown_drive_ = drive;
  while (!SetCurrentDrive(drive)) {
    char text[64];
    // Drive 0 is A, so 2 gives "C:". The string from LoadText serves as the format, and the result
    // is cut to 63 characters.
    std::snprintf(text, sizeof text, LoadText(kCantReadDrive), (std::string(1, static_cast<char>('A' + drive)) + ":").c_str());
    const std::string question = text;
    if (AskQuestion(this, "YES_NO", "Retry", "Cancel", question.c_str(), static_cast<int>(kCantReadDriveMore)) == 1) {
      continue;
    }
    if (restore_on_cancel) {
      // Falls back to the last drive that worked, or to the first fixed drive if that one has no
      // position. The combo box, shown_drive_ and the current drive are then set back together.
      int back = DrivePosition(last_good_drive_);
      if (back < 0) back = first_fixed_position_;
      if (back >= 0) {
        SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(back), 0);
        shown_drive_ = LOWORD(SendMessage(list, CB_GETITEMDATA, static_cast<WPARAM>(back), 0));
        SetCurrentDrive(shown_drive_);
      }
      Refresh(-1);
    }
    return false;
  }
  // Recorded only after success, so it can serve as the way back from a later cancel.
  last_good_drive_ = drive;
  return true;
}

}  // namespace vez
