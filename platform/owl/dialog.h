// The library's dialog object: a window made from a dialog template named
// by the object, run modally (Execute) or made modeless (Create). OK and
// Cancel (control numbers 1 and 2) end it with their number.
//
// FIXME: making the window from its template (modal and modeless) comes
// with the dialog manager; until then Execute reports -1 and Create fails.
#pragma once

#include <string>

#include "platform/owl/windows_object.h"

namespace vez {

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

class TDialog : public TWindowsObject {
 public:
  TDialog(TWindowsObject* parent, const char* template_name);

  std::string TemplateName;
  bool IsModal = false;
  // Handed to the dialog procedure with WM_INITDIALOG.
  LPARAM Param = 0;

  // Runs the dialog until it ends; its result (-1 when it could not run).
  virtual int Execute();
  bool Create() override;

  virtual void Ok(TMessage& msg);
  virtual void Cancel(TMessage& msg);
  // Ends a modal dialog with the result, or destroys a modeless one.
  virtual void CloseDialog(int result);

  int Result() const { return result_; }

 protected:
  int result_ = 0;
};

}  // namespace vez
