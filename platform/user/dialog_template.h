// Dialog templates: the binary form the dialog manager builds dialogs from,
// and the text form the program's dialog resources are written in.
//
// Binary form (all numbers little-endian; texts zero-terminated 8-bit):
//   DWORD style; BYTE item count; WORD x, y, cx, cy (dialog units);
//   menu name, class name, caption (each a text, or 0xFF and a WORD);
//   if style has DS_SETFONT: WORD point size, face name;
//   then per item: WORD x, y, cx, cy; WORD id; DWORD style;
//     class: one byte 0x80..0x85 (Button, Edit, Static, ListBox,
//     ScrollBar, ComboBox) or a text; caption: a text (or 0xFF and a WORD);
//     BYTE count of extra bytes, then those bytes.
//
// Text form, one dialog:
//   NAME DIALOG x, y, cx, cy
//   STYLE style-expression
//   CAPTION "text"          (optional)
//   CLASS "name"            (optional)
//   FONT points, "face"     (optional; sets DS_SETFONT)
//   BEGIN
//     CONTROL "text", id, "class", style-expression, x, y, cx, cy
//   END
// A style expression joins names (WS_CHILD, SS_CENTER, ...) and numbers
// with "|". "NOT NAME" removes a bit. Texts use "" for a quote and may hold
// \xHH escapes (Windows-1251 bytes). Lines starting with "//" are comments.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/win_types.h"

namespace vez {

struct DialogItemTemplate {
  int x = 0, y = 0, cx = 0, cy = 0;
  WORD id = 0;
  DWORD style = 0;
  std::string class_name;  // "Button", ... for the predefined class bytes
  std::string text;
  std::vector<BYTE> extra;
};

struct DialogTemplate {
  DWORD style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::string menu;
  std::string class_name;
  std::string caption;
  int point_size = 0;  // with DS_SETFONT
  std::string face;
  std::vector<DialogItemTemplate> items;
};

// False for bytes that end early or are malformed; nothing is read beyond
// the span.
bool ParseDialogTemplate(std::span<const BYTE> bytes, DialogTemplate* out);
std::vector<BYTE> EncodeDialogTemplate(const DialogTemplate& t);

struct CompiledDialog {
  std::string name;
  std::vector<BYTE> bytes;
};
// Every dialog of a script, in order. On failure, error says which line
// (lines counted from first_line, for a part of a longer script).
bool CompileDialogScript(std::string_view script, std::vector<CompiledDialog>* out,
                         std::string* error, int first_line = 1);

// One dialog of a script, found without compiling it: its name and the
// text from its name to its END.
struct DialogScriptPart {
  std::string name;
  std::string_view text;  // a view into the script
  int first_line = 1;     // the script's line where text begins
};
// The dialogs of a script, in order, found by the script's shape alone
// (NAME DIALOG ... BEGIN ... END): far cheaper than compiling it, so that
// each dialog can be compiled when it is first needed. What lies inside a
// dialog is checked only when its part is compiled. False, with the line
// in error, when the script is not a sequence of such dialogs.
bool SplitDialogScript(std::string_view script, std::vector<DialogScriptPart>* out,
                       std::string* error);

// The value of a style name of the text form (false when unknown).
bool StyleValue(std::string_view name, DWORD* out);

}  // namespace vez
