#include "shell/host_link.h"

#include <cstring>

#include "convert/import_options.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/user.h"
#include "shell/diagnostics.h"
#include "hostlib/file_ops.h"
#include "hostlib/text_ops.h"
#include "shell/shell_state.h"

namespace vez {
namespace {

// The result block is freed as soon as the send returns: the host copies
// the path while it handles FM_RESULT. A result that cannot travel (no
// block to be had, a path the block cannot hold whole, or a host window
// that has gone, as it may while a person looks for a file in the dialog)
// is no result: its file is removed, since no host will ever claim it.
void ForgetResultFile() {
  ERF(ResultPath.c_str());
  ResultPath.clear();
}

void SendResultWith(WPARAM wParam) {
  HGLOBAL block = 0;
  LPARAM lParam = 0;
  if (!ResultPath.empty()) {
    if (ResultPath.size() < kResultBlockSize) block = GlobalAlloc(gmShare | gmMoveable | gmZeroInit, kResultBlockSize);
    if (auto* text = static_cast<char*>(GlobalLock(block))) {
      std::memcpy(text, ResultPath.data(), ResultPath.size());
      lParam = reinterpret_cast<LPARAM>(text);
    } else {
      ForgetResultFile();
    }
  }
  bool sent = IsWindow(HostWindow);
  TraceReply(wParam, ResultPath, sent);
  if (sent) SendMessage(HostWindow, FM_RESULT, wParam, lParam);
  if (!sent && !ResultPath.empty()) ForgetResultFile();
  if (block) GlobalFree(block);
}

}  // namespace

WORD OptionFlagWord() {
  WORD flags = 0;
  if (ImportOptions.Optimize == 1) SETMASK(&flags, kFlagOptimize);
  if (ImportOptions.Autohint == 1) SETMASK(&flags, kFlagAutohint);
  return flags;
}

void SendStarted() { SendMessage(HostWindow, FM_STARTED, MainWindowHandle(), kStartedParam); }

void SendResult() { SendResultWith(MainWindowHandle()); }

void SendResultFlags() { SendResultWith(OptionFlagWord()); }

}  // namespace vez
