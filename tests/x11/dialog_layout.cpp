/*
 * Builds a dialog on a headless backend and measures it, so that a test can learn where the
 * controls stand without looking at a screen. LayoutOf compiles the script, picks the named
 * template, creates the dialog modeless, shifts the rectangles of its children so that they count
 * from the frame's corner, and destroys the dialog while the backend still exists. A failure
 * before the dialog stands gives nullopt.
 */
#include "tests/x11/dialog_layout.h"

#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/user/control_styles.h"
#include "platform/user/dialog_box.h"
#include "platform/user/dialog_template.h"
#include "ui/base_dialog.h"
#include "ui/toolkit_setup.h"

namespace vez::test {
namespace {

BOOL QuietProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

BOOL Collect(HWND control, LPARAM data) {
  auto* out = reinterpret_cast<std::vector<HWND>*>(data);
  out->push_back(control);
  return true;
}

}  // namespace

std::optional<DialogLayout> LayoutOf(std::string_view script, std::string_view name, int list_id) {
  HeadlessBackend backend{HeadlessBackend::Options{.unattended = false}};
  if (!InitDialogToolkit()) return std::nullopt;
  std::vector<CompiledDialog> dialogs;
  std::string error;
  if (!CompileDialogScript(script, &dialogs, &error)) return std::nullopt;
  const std::vector<BYTE>* bytes = nullptr;
  for (const CompiledDialog& d : dialogs) {
    // Points into dialogs, which must therefore stay unchanged until the template is built. Of two
    // entries with the same name the last wins.
    if (d.name == name) bytes = &d.bytes;
  }
  if (bytes == nullptr) return std::nullopt;
  const std::vector<BYTE> built = BuildToolkitTemplate(*bytes);
  const HWND dialog = CreateDialogIndirectParam(0, built, 0, QuietProc, 0);
  if (dialog == 0) return std::nullopt;
  DialogLayout layout;
  RECT frame;
  GetWindowRect(dialog, &frame);
  layout.window = SIZE{frame.width(), frame.height()};
  std::vector<HWND> controls;
  EnumChildWindows(dialog, Collect, reinterpret_cast<LPARAM>(&controls));
  for (HWND c : controls) {
    RECT r;
    GetWindowRect(c, &r);
    OffsetRect(&r, -frame.left, -frame.top);
    // The cast turns an id of 0xFFFF into the key -1. Controls that share an id share one entry,
    // and the last one enumerated stays.
    layout.controls[static_cast<std::int16_t>(GetDlgCtrlID(c))] = r;
  }
  if (const HWND list = GetDlgItem(dialog, list_id); list_id != 0 && list != 0) {
    // An item has to exist before its rectangle can be asked for; the answer is in client
    // coordinates, hence the detour over the screen.
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
    RECT item{};
    SendMessage(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    POINT origin{0, 0};
    ClientToScreen(list, &origin);
    OffsetRect(&item, origin.x - frame.left, origin.y - frame.top);
    layout.first_list_item = item;
  }
  DestroyWindow(dialog);
  return layout;
}

}  // namespace vez::test
