#include "shell/import_app.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/global_memory.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resources.h"
#include "hostlib/library_module.h"
#include "resources/program_icon.h"
#include "shell/host_link.h"
#include "shell/import_run.h"
#include "shell/options_block.h"
#include "shell/stop_request.h"
#include "ui/message_dialogs.h"

namespace vez {
namespace {

inline constexpr const char* kOneLineMessage = "D_SIMPLE";

// The path text of FM_IMPORT: at most kMaxImportPath characters and their
// end. The text must lie in a global memory block (a host's shareable block
// arrives mapped into this process); anything else is taken as no text, and
// the copy never reads past the block's end. A text whose end is neither
// within the limit nor within the block is cut: `ended` is false then.
struct PathText {
  std::string text;
  bool ended = true;
};

PathText ReadPathText(LPARAM lParam) {
  const auto* text = reinterpret_cast<const char*>(lParam);
  GlobalAddress where;
  if (!text || !GlobalAddressOf(text, where)) return {};
  DWORD size = GlobalSize(where.handle);
  if (where.offset >= size) return {};
  const std::size_t limit = std::min<std::size_t>(kMaxImportPath + 1, size - where.offset);
  const char* end = std::find(text, text + limit, '\0');
  if (end == text + limit) return {std::string(text, std::min(limit, kMaxImportPath)), false};
  return {std::string(text, end), true};
}

// The icon is the program's own resource; it is registered on first use.
HICON ProgramIcon() {
  static const bool registered = [] {
    RegisterResource(kProgramModule, rtIcon, ResourceName(kProgramIconName), ProgramIconPicture());
    return true;
  }();
  (void)registered;
  return LoadIcon(kProgramModule, kProgramIconName);
}

}  // namespace

THiddenWindow::THiddenWindow(TWindowsObject* parent, const char* title) : TWindow(parent, title) {
  Attr.Style &= ~(WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME);
  Attr.X = kHiddenX;
  Attr.Y = kHiddenY;
  Attr.W = kHiddenSize;
  Attr.H = kHiddenSize;
  RespondTo(WM_WINDOWPOSCHANGING, [this](TMessage& m) { WMWindowPosChanging(m); });
  RespondTo(FM_CLOSE, [this](TMessage& m) { FMClose(m); });
}

void THiddenWindow::WMWindowPosChanging(TMessage& msg) {
  auto* wp = reinterpret_cast<WINDOWPOS*>(msg.LParam);
  if (wp) {
    wp->x = kHiddenX;
    wp->y = kHiddenY;
    wp->cx = kHiddenSize;
    wp->cy = kHiddenSize;
  }
  msg.Result = 0;
}

void THiddenWindow::FMClose(TMessage&) {
  TWindowsObject* main = Application ? Application->MainWindow : nullptr;
  if (main) {
    main->Destroy();
  } else {
    Destroy();
  }
}

TImportWindow::TImportWindow(TWindowsObject* parent, const char* title)
    : THiddenWindow(parent, title) {
  RespondTo(FM_IMPORT, [this](TMessage& m) { FMImport(m); });
  RespondTo(FM_CLOSE, [this](TMessage& m) { FMCloseRequest(m); });
}

void TImportWindow::GetWindowClass(WNDCLASS& wc) {
  THiddenWindow::GetWindowClass(wc);
  wc.hIcon = ProgramIcon();
}

// The path is copied now: a sent request's text is valid only during the
// send. The options block is vez's from now on, whatever waits.
void TImportWindow::FMImport(TMessage& msg) {
  if (StopRequested()) {  // the process is ending: no more imports
    if (msg.WParam != 0) GlobalFree(static_cast<HGLOBAL>(msg.WParam));
    return;
  }
  PathText text = ReadPathText(msg.LParam);
  waiting_.push_back(Request{false, static_cast<HGLOBAL>(msg.WParam), std::move(text.text), text.ended});
  if (!serving_) Serve(nullptr);
}

void TImportWindow::FMCloseRequest(TMessage& msg) {
  if (serving_) {
    waiting_.push_back(Request{true, 0, {}});
  } else {
    FMClose(msg);
  }
}

void TImportWindow::Serve(const std::function<void()>& work) {
  serving_ = true;
  if (work) work();
  while (HWindow != 0 && !waiting_.empty() && !StopRequested()) {
    const Request next = std::move(waiting_.front());
    waiting_.pop_front();
    if (next.close) {
      DropWaiting();  // nothing after FM_CLOSE is answered
      TMessage close{HWindow, FM_CLOSE, 0, 0, 0};
      FMClose(close);
      break;
    }
    RunRequest(next);
  }
  DropWaiting();
  serving_ = false;
}

void TImportWindow::RunRequest(const Request& request) {
  if (request.options != 0) TakeOptionsBlock(request.options);
  if (request.path.empty()) return;
  SendStarted();
  if (request.ended) {
    RunImport(request.path.c_str());
  } else {
    RunImportOfUnendedText(request.path);
  }
  SendResult();
}

void TImportWindow::DropWaiting() {
  for (const Request& request : waiting_) {
    if (request.options != 0) GlobalFree(request.options);
  }
  waiting_.clear();
}

TImportApp::TImportApp(int command_show) : TApplication(kApplicationName, command_show) {}

void TImportApp::InitMainWindow() {
  SetMainWindow(std::make_unique<TImportWindow>(nullptr, kImportWindowTitle));
}

void TImportApp::Error(int code) {
  const std::string text = "The dialog cannot be shown (error " + std::to_string(code) + ")";
  ShowMessage(nullptr, kOneLineMessage, TextRef(text.c_str()));
}

int TImportApp::ExecLibraryDialog(std::unique_ptr<TDialog> dialog) {
  if (!dialog) return IDCANCEL;
  if (dialog->Status != 0) return IDCANCEL;
  const int result = RunLibraryDialog(*dialog);
  if (result < 0) Error(result);
  return result;
}

// The template is the library's, found by the name the object carries,
// and runs as it stands; the keyboard handler is kept across the run.
int TImportApp::RunLibraryDialog(TDialog& dialog) {
  if (Status != 0) return Status;
  const HINSTANCE library = HostLibraryModule();
  dialog.Module = library;
  const std::optional<std::string_view> found =
      FindResourceData(library, rtDialog, ResourceName(std::string_view(dialog.TemplateName)));
  const std::vector<BYTE> bytes = found ? std::vector<BYTE>(found->begin(), found->end()) : std::vector<BYTE>();
  const HWND keyboard_handler = KBHandlerWnd;
  const int result = dialog.ExecuteTemplate(bytes);
  KBHandlerWnd = keyboard_handler;
  return result;
}

}  // namespace vez
