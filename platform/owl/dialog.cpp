#include "platform/owl/dialog.h"

namespace vez {

TDialog::TDialog(TWindowsObject* parent, const char* template_name)
    : TWindowsObject(parent), TemplateName(template_name ? template_name : "") {
  RespondToCommand(IDOK, [this](TMessage& m) { Ok(m); });
  RespondToCommand(IDCANCEL, [this](TMessage& m) { Cancel(m); });
}

int TDialog::Execute() {
  IsModal = true;
  Status = -1;
  return -1;
}

bool TDialog::Create() {
  IsModal = false;
  Status = -1;
  return false;
}

void TDialog::Ok(TMessage&) {
  if (CanClose()) CloseDialog(IDOK);
}

void TDialog::Cancel(TMessage&) { CloseDialog(IDCANCEL); }

void TDialog::CloseDialog(int result) {
  result_ = result;
  Destroy();
}

}  // namespace vez
