// The filter's main window: hidden (THiddenWindow), of class
// "KRVTrueTypeImport", the address hosts send FM_IMPORT and FM_CLOSE to.
#pragma once

#include "shell/hidden_window.h"

namespace vez {

constexpr const char* kImportWindowClass = "KRVTrueTypeImport";
constexpr const char* kImportWindowTitle = "TrueType Import";

// The longest path text FM_IMPORT takes (a 256-byte buffer).
constexpr std::size_t kMaxImportPath = 255;

class TImportWindow : public THiddenWindow {
 public:
  TImportWindow(TWindowsObject* parent, const char* title);

  const char* GetClassName() override { return kImportWindowClass; }
  void GetWindowClass(WNDCLASS& wc) override;

  void FMImport(TMessage& msg);
};

}  // namespace vez
