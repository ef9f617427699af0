// The library's window object: a top-level or child window described by
// its attributes before it is made.
#pragma once

#include "platform/owl/windows_object.h"

namespace vez {

struct TWindowAttr {
  DWORD Style = WS_OVERLAPPEDWINDOW;
  DWORD ExStyle = 0;
  int X = CW_USEDEFAULT;
  int Y = 0;
  int W = CW_USEDEFAULT;
  int H = 0;
  int Id = 0;  // child windows: the control id
  void* Param = nullptr;
};

class TWindow : public TWindowsObject {
 public:
  TWindow(TWindowsObject* parent, const char* title);

  TWindowAttr Attr;

  bool Create() override;
};

}  // namespace vez
