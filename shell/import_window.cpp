#include "shell/import_window.h"

#include <algorithm>
#include <string>

#include "platform/kernel/global_memory.h"
#include "platform/kernel/module.h"
#include "shell/host_link.h"
#include "shell/import_run.h"
#include "shell/options_block.h"

namespace vez {
namespace {

// The path text of FM_IMPORT, at most kMaxImportPath characters. The text
// must lie in a global memory block (a host's shareable block arrives
// mapped into this process); anything else is taken as no text, and the
// copy never reads past the block's end.
std::string PathText(LPARAM lParam) {
  const auto* text = reinterpret_cast<const char*>(lParam);
  GlobalAddress where;
  if (!text || !GlobalAddressOf(text, where)) return {};
  DWORD size = GlobalSize(where.handle);
  if (where.offset >= size) return {};
  std::size_t limit = std::min<std::size_t>(kMaxImportPath, size - where.offset);
  return std::string(text, std::find(text, text + limit, '\0'));
}

}  // namespace

TImportWindow::TImportWindow(TWindowsObject* parent, const char* title)
    : THiddenWindow(parent, title) {
  RespondTo(FM_IMPORT, [this](TMessage& m) { FMImport(m); });
}

void TImportWindow::GetWindowClass(WNDCLASS& wc) {
  THiddenWindow::GetWindowClass(wc);
  wc.hIcon = LoadIcon(kProgramModule, "VEZ_ICO");
}

void TImportWindow::FMImport(TMessage& msg) {
  if (msg.WParam != 0) TakeOptionsBlock(msg.WParam);
  if (msg.LParam == 0) return;
  std::string path = PathText(msg.LParam);
  if (path.empty()) return;
  SendStarted();
  RunImport(path.c_str());
  SendResult();
}

}  // namespace vez
