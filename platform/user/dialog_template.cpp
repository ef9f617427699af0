/*
 * Converts dialog templates between their packed bytes and DialogTemplate, and finds style values
 * by name. ParseDialogTemplate takes the fields through Reader, which checks the length before
 * each read, and EncodeDialogTemplate appends them in the same order, so a change to the layout
 * has to be made in both. Words are stored low byte first and texts end with a zero byte. The
 * DS_SETFONT bit tells both sides whether a font size and face follow the caption.
 */
#include "platform/user/dialog_template.h"

#include <strings.h>

#include <cctype>
#include <cstdlib>

#include "platform/user/control_styles.h"
#include "platform/user/window_styles.h"

namespace vez {
namespace {

// As the first byte of a name, it says that a 16-bit number follows instead of a text.
constexpr BYTE kOrdinalMark = 0xFF;
// The position is part of the format: a class is stored as kFirstPredefined plus its index, so
// "Edit" is 0x81. Reordering the list would change the meaning of existing templates.
constexpr const char* kPredefined[] = {"Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"};
constexpr BYTE kFirstPredefined = 0x80;
// The item count is stored in a single byte.
constexpr std::size_t kMaxItems = 255;

struct NamedStyle {
  const char* name;
  DWORD value;
};
// A style missing from this table cannot be named in a dialog script; the parser reports it as
// unknown.
constexpr NamedStyle kStyles[] = {
    {"WS_OVERLAPPED", WS_OVERLAPPED}, {"WS_POPUP", WS_POPUP}, {"WS_CHILD", WS_CHILD},
    {"WS_MINIMIZE", WS_MINIMIZE}, {"WS_VISIBLE", WS_VISIBLE}, {"WS_DISABLED", WS_DISABLED},
    {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS}, {"WS_CLIPCHILDREN", WS_CLIPCHILDREN},
    {"WS_MAXIMIZE", WS_MAXIMIZE}, {"WS_CAPTION", WS_CAPTION}, {"WS_BORDER", WS_BORDER},
    {"WS_DLGFRAME", WS_DLGFRAME}, {"WS_VSCROLL", WS_VSCROLL}, {"WS_HSCROLL", WS_HSCROLL},
    {"WS_SYSMENU", WS_SYSMENU}, {"WS_THICKFRAME", WS_THICKFRAME}, {"WS_GROUP", WS_GROUP},
    {"WS_TABSTOP", WS_TABSTOP}, {"WS_MINIMIZEBOX", WS_MINIMIZEBOX},
    {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX}, {"DS_ABSALIGN", DS_ABSALIGN},
    {"DS_SYSMODAL", DS_SYSMODAL}, {"DS_LOCALEDIT", DS_LOCALEDIT}, {"DS_SETFONT", DS_SETFONT},
    {"DS_MODALFRAME", DS_MODALFRAME}, {"DS_NOIDLEMSG", DS_NOIDLEMSG}, {"SS_LEFT", SS_LEFT},
    {"SS_CENTER", SS_CENTER}, {"SS_RIGHT", SS_RIGHT}, {"SS_ICON", SS_ICON},
    {"SS_BLACKRECT", SS_BLACKRECT}, {"SS_GRAYRECT", SS_GRAYRECT},
    {"SS_WHITERECT", SS_WHITERECT}, {"SS_BLACKFRAME", SS_BLACKFRAME},
    {"SS_GRAYFRAME", SS_GRAYFRAME}, {"SS_WHITEFRAME", SS_WHITEFRAME}, {"SS_SIMPLE", SS_SIMPLE},
    {"SS_LEFTNOWORDWRAP", SS_LEFTNOWORDWRAP}, {"SS_NOPREFIX", SS_NOPREFIX},
    {"BS_PUSHBUTTON", BS_PUSHBUTTON}, {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
    {"BS_CHECKBOX", BS_CHECKBOX}, {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX},
    {"BS_RADIOBUTTON", BS_RADIOBUTTON}, {"BS_3STATE", BS_3STATE},
    {"BS_AUTO3STATE", BS_AUTO3STATE}, {"BS_GROUPBOX", BS_GROUPBOX},
    {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON}, {"BS_OWNERDRAW", BS_OWNERDRAW},
    {"BS_LEFTTEXT", BS_LEFTTEXT}, {"ES_LEFT", ES_LEFT}, {"ES_CENTER", ES_CENTER},
    {"ES_RIGHT", ES_RIGHT}, {"ES_MULTILINE", ES_MULTILINE}, {"ES_UPPERCASE", ES_UPPERCASE},
    {"ES_LOWERCASE", ES_LOWERCASE}, {"ES_PASSWORD", ES_PASSWORD},
    {"ES_AUTOVSCROLL", ES_AUTOVSCROLL}, {"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
    {"ES_NOHIDESEL", ES_NOHIDESEL}, {"ES_OEMCONVERT", ES_OEMCONVERT},
    {"ES_READONLY", ES_READONLY}, {"LBS_NOTIFY", LBS_NOTIFY}, {"LBS_SORT", LBS_SORT},
    {"LBS_NOREDRAW", LBS_NOREDRAW}, {"LBS_MULTIPLESEL", LBS_MULTIPLESEL},
    {"LBS_OWNERDRAWFIXED", LBS_OWNERDRAWFIXED}, {"LBS_OWNERDRAWVARIABLE", LBS_OWNERDRAWVARIABLE},
    {"LBS_HASSTRINGS", LBS_HASSTRINGS}, {"LBS_USETABSTOPS", LBS_USETABSTOPS},
    {"LBS_NOINTEGRALHEIGHT", LBS_NOINTEGRALHEIGHT}, {"LBS_MULTICOLUMN", LBS_MULTICOLUMN},
    {"LBS_WANTKEYBOARDINPUT", LBS_WANTKEYBOARDINPUT}, {"LBS_EXTENDEDSEL", LBS_EXTENDEDSEL},
    {"LBS_DISABLENOSCROLL", LBS_DISABLENOSCROLL}, {"CBS_SIMPLE", CBS_SIMPLE},
    {"CBS_DROPDOWN", CBS_DROPDOWN}, {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
    {"CBS_OWNERDRAWFIXED", CBS_OWNERDRAWFIXED}, {"CBS_OWNERDRAWVARIABLE", CBS_OWNERDRAWVARIABLE},
    {"CBS_AUTOHSCROLL", CBS_AUTOHSCROLL}, {"CBS_SORT", CBS_SORT}, {"CBS_HASSTRINGS", CBS_HASSTRINGS},
    {"CBS_NOINTEGRALHEIGHT", CBS_NOINTEGRALHEIGHT},
};

// ---- binary form ----

class Reader {
 public:
  // Reads front to back. A failed read may already have moved pos_ or filled part of its output,
  // so after false the whole parse is given up.
  explicit Reader(std::span<const BYTE> b) : b_(b) {}
  bool Byte(BYTE* v) {
    if (pos_ >= b_.size()) return false;
    *v = b_[pos_++];
    return true;
  }
  // The bytes 0x34 0x12 give 0x1234.
  bool Word(WORD* v) {
    // pos_ never passes the end, so the unsigned difference is the number of bytes left.
    if (b_.size() - pos_ < 2 || pos_ > b_.size()) return false;
    *v = static_cast<WORD>(b_[pos_] | (b_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
  }
  bool Dword(DWORD* v) {
    WORD lo, hi;
    if (!Word(&lo) || !Word(&hi)) return false;
    *v = lo | (static_cast<DWORD>(hi) << 16);
    return true;
  }
  // Coordinates are signed: 0xFFFF is read as -1, not 65535.
  bool Int(int* v) {
    WORD w;
    if (!Word(&w)) return false;
    *v = static_cast<std::int16_t>(w);
    return true;
  }
  // Succeeds only if the closing zero is found before the bytes run out.
  bool Text(std::string* out) {
    out->clear();
    while (pos_ < b_.size()) {
      const BYTE c = b_[pos_++];
      if (c == 0) return true;
      *out += static_cast<char>(c);
    }
    return false;
  }
  // A text, or an ordinal written back as "#n".
  bool NameOrOrdinal(std::string* out) {
    // The mark is only peeked at, so that an ordinary text still has its first byte when Text
    // reads it. The bytes FF 05 00 give "#5".
    if (pos_ < b_.size() && b_[pos_] == kOrdinalMark) {
      ++pos_;
      WORD n;
      if (!Word(&n)) return false;
      *out = "#" + std::to_string(n);
      return true;
    }
    return Text(out);
  }
  bool Bytes(std::size_t n, std::vector<BYTE>* out) {
    if (n > b_.size() - pos_) return false;
    out->assign(b_.begin() + static_cast<std::ptrdiff_t>(pos_),
                b_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
    pos_ += n;
    return true;
  }

 private:
  std::span<const BYTE> b_;
  std::size_t pos_ = 0;
};

// Keeps the low 16 bits. A negative value survives the round trip: -1 is written as FF FF, and
// Reader::Int gives -1 again.
void PutWord(std::vector<BYTE>* out, int v) {
  out->push_back(static_cast<BYTE>(v & 0xFF));
  out->push_back(static_cast<BYTE>((v >> 8) & 0xFF));
}
void PutDword(std::vector<BYTE>* out, DWORD v) {
  PutWord(out, static_cast<int>(v & 0xFFFF));
  PutWord(out, static_cast<int>(v >> 16));
}
void PutText(std::vector<BYTE>* out, const std::string& s) {
  for (char c : s) out->push_back(static_cast<BYTE>(c));
  out->push_back(0);
}

bool ReadItem(Reader& r, DialogItemTemplate* item) {
  WORD id;
  BYTE class_byte, extra_count;
  if (!r.Int(&item->x) || !r.Int(&item->y) || !r.Int(&item->cx) || !r.Int(&item->cy) ||
      !r.Word(&id) || !r.Dword(&item->style)) {
    return false;
  }
  item->id = id;
  // One byte decides between three forms: from 0x80 up it is a predefined class, 0 is an empty
  // name, and anything else is already the first letter of a name whose rest follows.
  if (!r.Byte(&class_byte)) return false;
  if (class_byte >= kFirstPredefined) {
    const int index = class_byte - kFirstPredefined;
    // With six predefined classes the last valid byte is 0x85; 0x86 gives index 6 and fails the
    // parse.
    if (index >= static_cast<int>(std::size(kPredefined))) return false;
    item->class_name = kPredefined[index];
  } else {
    item->class_name = class_byte == 0 ? "" : std::string(1, static_cast<char>(class_byte));
    if (class_byte != 0) {
      std::string rest;
      if (!r.Text(&rest)) return false;
      item->class_name += rest;
    }
  }
  // The extra data is preceded by its length in one byte; a length of 0 leaves it empty.
  return r.NameOrOrdinal(&item->text) && r.Byte(&extra_count) && r.Bytes(extra_count, &item->extra);
}

}  // namespace

bool ParseDialogTemplate(std::span<const BYTE> bytes, DialogTemplate* out) {
  Reader r(bytes);
  // Filled in place of *out, so a template that breaks off halfway leaves the caller's one as it
  // was.
  DialogTemplate t;
  BYTE count;
  if (!r.Dword(&t.style) || !r.Byte(&count) || !r.Int(&t.x) || !r.Int(&t.y) || !r.Int(&t.cx) ||
      !r.Int(&t.cy) || !r.NameOrOrdinal(&t.menu) || !r.Text(&t.class_name) ||
      !r.Text(&t.caption)) {
    return false;
  }
  if (t.style & DS_SETFONT) {
    WORD points;
    if (!r.Word(&points) || !r.Text(&t.face)) return false;
    t.point_size = points;
  }
  // The count comes from one byte, so damaged input can ask for 255 items at most.
  t.items.resize(count);
  for (DialogItemTemplate& item : t.items) {
    if (!ReadItem(r, &item)) return false;
  }
  *out = std::move(t);
  return true;
}

std::vector<BYTE> EncodeDialogTemplate(const DialogTemplate& t) {
  std::vector<BYTE> out;
  // Items past the 255th are dropped. The limit is applied before the count is written, so the
  // count matches the items that follow.
  const std::size_t count = std::min(t.items.size(), kMaxItems);
  PutDword(&out, t.style);
  out.push_back(static_cast<BYTE>(count));
  for (int v : {t.x, t.y, t.cx, t.cy}) PutWord(&out, v);
  PutText(&out, t.menu);
  PutText(&out, t.class_name);
  PutText(&out, t.caption);
  if (t.style & DS_SETFONT) {
    PutWord(&out, t.point_size);
    PutText(&out, t.face);
  }
  for (std::size_t i = 0; i < count; ++i) {
    const DialogItemTemplate& item = t.items[i];
    for (int v : {item.x, item.y, item.cx, item.cy, static_cast<int>(item.id)}) PutWord(&out, v);
    PutDword(&out, item.style);
    bool predefined = false;
    for (std::size_t k = 0; k < std::size(kPredefined); ++k) {
      // Case does not matter here: "BUTTON" is stored as 0x80 and comes back from the parser as
      // "Button".
      if (strcasecmp(item.class_name.c_str(), kPredefined[k]) == 0) {
        out.push_back(static_cast<BYTE>(kFirstPredefined + k));
        predefined = true;
        break;
      }
    }
    if (!predefined) PutText(&out, item.class_name);
    PutText(&out, item.text);
    // The length has to fit its single byte, so longer extra data is cut to 255 bytes.
    const std::size_t extra = std::min<std::size_t>(item.extra.size(), 255);
    out.push_back(static_cast<BYTE>(extra));
    out.insert(out.end(), item.extra.begin(), item.extra.begin() + static_cast<std::ptrdiff_t>(extra));
  }
  return out;
}

// Names must match exactly, including case. For an unknown name *out is left untouched.
bool StyleValue(std::string_view name, DWORD* out) {
  for (const NamedStyle& s : kStyles) {
    if (name == s.name) {
      *out = s.value;
      return true;
    }
  }
  return false;
}

}  // namespace vez
