// Dialog units and the helpers that reach a dialog's controls by id.
#include <cstdio>
#include <cstdlib>

#include "platform/gdi/gdi.h"
#include "platform/user/control_styles.h"
#include "platform/user/dialog_state.h"
#include "platform/user/user.h"

namespace vez {

// Measures a font for dialog units and gives access to a dialog's controls by id. The item helpers
// find the control with GetDlgItem and then talk to it through messages, with the number helpers
// built on the text ones. The system font, or a handle that is no GDI object, gives a fixed cell;
// other fonts are measured in a temporary device context, with at least 1 for each size.
SIZE DialogBaseUnitsOf(HFONT font) {
  if (!IsGdiObject(font) || IsSystemFont(font)) return kSystemFontCell;
  HDC dc = CreateCompatibleDC(0);
  SelectObject(dc, font);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  DeleteDC(dc);
  return SIZE{std::max(tm.tmAveCharWidth, 1), std::max(tm.tmHeight, 1)};
}

DWORD GetDialogBaseUnits() {
  const SIZE units = DialogBaseUnitsOf(GetStockObject(SYSTEM_FONT));
  return static_cast<DWORD>(MAKELONG(units.cx, units.cy));
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
  DialogState* s = FindDialogState(dialog);
  if (s == nullptr || rect == nullptr) return false;
  // Rounds to nearest like MulDiv in the dialog code: 5 units at width 7 give (35 + 2) / 4 = 9,
  // and -5 gives -9.
  auto mul_div = [](int v, int m, int d) { return (v * m + (v >= 0 ? d / 2 : -d / 2)) / d; };
  rect->left = mul_div(rect->left, s->base_units.cx, 4);
  rect->right = mul_div(rect->right, s->base_units.cx, 4);
  rect->top = mul_div(rect->top, s->base_units.cy, 8);
  rect->bottom = mul_div(rect->bottom, s->base_units.cy, 8);
  return true;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND item = GetDlgItem(dialog, id);
  // 0 may also be the control's own answer, so it does not prove that the control is missing.
  return item == 0 ? 0 : SendMessage(item, message, wParam, lParam);
}

BOOL SetDlgItemText(HWND dialog, int id, const char* text) {
  const HWND item = GetDlgItem(dialog, id);
  if (item == 0) return false;
  SendMessage(item, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
  return true;
}

int GetDlgItemText(HWND dialog, int id, char* out, int max_count) {
  const HWND item = GetDlgItem(dialog, id);
  if (item == 0 || out == nullptr || max_count <= 0) {
    // Leaves an empty string when the control is missing, so the caller never reads an unset
    // buffer.
    if (out != nullptr && max_count > 0) out[0] = '\0';
    return 0;
  }
  return static_cast<int>(SendMessage(item, WM_GETTEXT, static_cast<WPARAM>(max_count),
                                      reinterpret_cast<LPARAM>(out)));
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed) {
  char text[16];
  if (is_signed) {
    // Only the low 16 bits count here: 65535 is written as "-1", while the unsigned branch writes
    // "65535".
    std::snprintf(text, sizeof text, "%d", static_cast<std::int16_t>(value));
  } else {
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
  }
  SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed) {
  char text[32] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  // The whole text must be a number in the 16-bit range. An empty text fails at end != text, "12a"
  // at *end, and "70000" at the range.
  const bool ok = end != text && *end == '\0' &&
                  (is_signed ? (v >= -32768 && v <= 32767) : (v >= 0 && v <= 65535));
  if (translated != nullptr) *translated = ok;
  // 0 stands for failure and for a real zero; only translated tells them apart.
  return ok ? static_cast<UINT>(v) : 0;
}

void CheckDlgButton(HWND dialog, int id, UINT check) {
  SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0);
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

void CheckRadioButton(HWND dialog, int first, int last, int check) {
  for (HWND c : DialogControls(dialog)) {
    // Sign extension lets an id stored as 0xFFFF match -1.
    const int id = static_cast<std::int16_t>(GetDlgCtrlID(c));
    // Clears the rest of the range in the same pass; a check outside it leaves every button in the
    // range cleared.
    if (id >= first && id <= last) SendMessage(c, BM_SETCHECK, id == check ? 1 : 0, 0);
  }
}

}  // namespace vez
