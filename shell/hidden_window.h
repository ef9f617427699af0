// A top-level window that is never seen: a captioned overlapped window
// without system menu, minimize and maximize boxes or sizing frame, placed
// above the top edge of the screen at (-10, -100), 10 x 10, and kept there
// whatever moves or resizes it. FM_CLOSE ends it.
#pragma once

#include "platform/owl/window.h"

namespace vez {

constexpr int kHiddenX = -10;
constexpr int kHiddenY = -100;
constexpr int kHiddenSize = 10;

class THiddenWindow : public TWindow {
 public:
  THiddenWindow(TWindowsObject* parent, const char* title);

  void WMWindowPosChanging(TMessage& msg);
  void FMClose(TMessage& msg);
};

}  // namespace vez
