/*
 * Joins dialog objects to the windows the dialog manager makes. Execute and Create fetch the
 * template and leave the object in g_creating_dialog; DialogProc attaches it at the first message
 * and sends messages through Dispatch to its responses. Ok and Cancel both finish in CloseDialog,
 * where IsModal decides how the window ends.
 */
#include "platform/owl/dialog.h"

#include "platform/kernel/resources.h"
#include "platform/owl/application.h"
#include "platform/user/dialog_box.h"

namespace vez {
namespace {

// The dialog object whose window is being made: the window's first
// message to the dialog procedure attaches it.
TDialog* g_creating_dialog = nullptr;

// For these messages the procedure's return value is the answer itself; for others it only says
// whether the message was handled.
bool AnswerIsReturnValue(UINT message) {
  return message == WM_CTLCOLOR || message == WM_INITDIALOG || message == WM_COMPAREITEM ||
         message == WM_VKEYTOITEM || message == WM_CHARTOITEM || message == WM_QUERYDRAGICON;
}

}  // namespace

TDialog::TDialog(TWindowsObject* parent, const char* template_name)
    : TWindowsObject(parent), TemplateName(template_name ? template_name : "") {
  // The lambdas call virtual methods when the command arrives, so a derived class's Ok or Cancel
  // runs although the base constructor registers them.
  RespondToCommand(IDOK, [this](TMessage& m) { Ok(m); });
  RespondToCommand(IDCANCEL, [this](TMessage& m) { Cancel(m); });
  RespondTo(WM_INITDIALOG, [this](TMessage& m) {
    SetupWindow();
    m.Result = 1;
  });
}

std::vector<BYTE> TDialog::TemplateBytes() {
  const std::optional<std::string_view> data = FindResourceData(Module, rtDialog, ResourceName(std::string_view(TemplateName)));
  if (!data) return {};
  return std::vector<BYTE>(data->begin(), data->end());
}

HWND TDialog::ParentWindow() const { return Parent != nullptr ? Parent->HWindow : 0; }

int TDialog::Execute() { return ExecuteTemplate(TemplateBytes()); }

int TDialog::ExecuteTemplate(std::span<const BYTE> bytes) {
  IsModal = true;
  // Stays -1 when the template is empty, so a missing resource and a failed run look the same to
  // the caller.
  int result = -1;
  if (!bytes.empty()) {
    // Saved and put back because one dialog can be started while another is still being made.
    TDialog* outer = g_creating_dialog;
    g_creating_dialog = this;
    result = DialogBoxIndirectParam(Module, bytes, ParentWindow(), DialogProc, Param);
    g_creating_dialog = outer;
  }
  if (result == -1) Status = -1;
  HWindow = 0;
  return result;
}

bool TDialog::Create() {
  IsModal = false;
  const std::vector<BYTE> bytes = TemplateBytes();
  HWND hwnd = 0;
  if (!bytes.empty()) {
    TDialog* outer = g_creating_dialog;
    g_creating_dialog = this;
    hwnd = CreateDialogIndirectParam(Module, bytes, ParentWindow(), DialogProc, Param);
    g_creating_dialog = outer;
  }
  if (hwnd == 0) {
    Status = -1;
    // The window may have been attached before creation failed; this clears the stale handle.
    if (HWindow != 0) Detach();
    return false;
  }
  return true;
}

void TDialog::Ok(TMessage&) {
  if (CanClose()) CloseDialog(IDOK);
}

// Unlike Ok, this does not ask CanClose, so a refusal there cannot keep the user from cancelling.
void TDialog::Cancel(TMessage&) { CloseDialog(IDCANCEL); }

void TDialog::CloseDialog(int result) {
  result_ = result;
  if (IsModal && HWindow != 0) {
    EndDialog(HWindow, result);
  } else {
    Destroy();
  }
}

void TDialog::WMClose(TMessage& msg) { Cancel(msg); }

// What no response takes goes back to the dialog's default handling.
void TDialog::DefWndProc(TMessage& msg) {
  // Tells DialogProc to answer false; no default procedure is called from here.
  unhandled_ = true;
  msg.Result = 0;
}

BOOL TDialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* object = reinterpret_cast<TDialog*>(GetWindowLongPtr(hwnd, GWL_USERDATA));
  // During a modal run g_creating_dialog still names the running dialog; the HWindow test keeps
  // another window from being attached to it.
  if (object == nullptr && g_creating_dialog != nullptr && g_creating_dialog->HWindow == 0) {
    object = g_creating_dialog;
    object->Attach(hwnd);
  }
  if (object == nullptr) return false;
  object->unhandled_ = false;
  const LRESULT result = object->Dispatch(hwnd, message, wParam, lParam);
  const bool handled = !object->unhandled_;
  // Done after Dispatch, so the response to the last message still finds HWindow set.
  if (message == WM_NCDESTROY && object->HWindow == hwnd) object->Detach();
  if (!handled) return false;
  if (AnswerIsReturnValue(message)) return static_cast<BOOL>(result);
  SetDialogMessageResult(hwnd, result);
  return true;
}

// The parameter owns the dialog, so it is destroyed on every path out, after Execute has given its
// result.
int ExecDialog(std::unique_ptr<TDialog> dialog) {
  if (!dialog) return IDCANCEL;
  if (Application != nullptr && Application->Status != 0) return Application->Status;
  if (dialog->Status != 0) return IDCANCEL;
  return dialog->Execute();
}

}  // namespace vez
