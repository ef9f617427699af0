// The library's dialog object: a window made from a dialog template named
// by the object, run modally (Execute) or made modeless (Create). OK and
// Cancel (control numbers 1 and 2) end it with their number.
//
// The object's responses see the dialog's messages through its dialog
// procedure; a message without a response goes on to the dialog's default
// handling.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/kernel/module.h"
#include "platform/owl/windows_object.h"
#include "platform/user/control_styles.h"

namespace vez {

class TDialog : public TWindowsObject {
 public:
  TDialog(TWindowsObject* parent, const char* template_name);

  std::string TemplateName;
  // The module whose dialog resource TemplateName names.
  HINSTANCE Module = kProgramModule;
  bool IsModal = false;
  // Handed to the dialog procedure with WM_INITDIALOG.
  LPARAM Param = 0;

  // Runs the dialog until it ends; its result (-1, and Status -1, when it
  // could not run).
  virtual int Execute();
  // Runs the dialog modally from a template the caller found; the same
  // result as Execute.
  int ExecuteTemplate(std::span<const BYTE> dialog_template);
  bool Create() override;

  virtual void Ok(TMessage& msg);
  virtual void Cancel(TMessage& msg);
  // Ends a modal dialog with the result, or destroys a modeless one.
  virtual void CloseDialog(int result);
  void WMClose(TMessage& msg) override;
  void DefWndProc(TMessage& msg) override;

  int Result() const { return result_; }

  // The dialog procedure of every dialog object's window.
  static BOOL DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  // The template the dialog is made from: the module's resource (empty
  // when there is none). Derived classes may build their own.
  virtual std::vector<BYTE> TemplateBytes();

  int result_ = 0;

 private:
  HWND ParentWindow() const;
  bool unhandled_ = false;
};

// The application's modal-dialog operation: runs the dialog (unless the
// application's status says not to: then that status), destroys the
// object and gives the result. A failed run gives -1.
int ExecDialog(std::unique_ptr<TDialog> dialog);

}  // namespace vez
