#include "tools/vez-host/host_session.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/backend/backend.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/module.h"
#include "platform/user/user.h"

extern char** environ;

namespace vez::host {
namespace {

// The protocol's message numbers (the filter's shell/host_link.h).
constexpr UINT FM_RESULT = 0x0C01;
constexpr UINT FM_CLOSE = 0x0C08;
constexpr UINT FM_IMPORT = 0x0C09;
constexpr UINT FM_STARTED = 0x0C0B;
// The host's own: the next step of a resident run, taken from the queue so
// that no send goes out while vez is still inside its FM_RESULT send.
constexpr UINT kNextStep = WM_USER + 1;

constexpr const char* kWindowClass = "VezHostWindow";
// Only where the system has no process descriptors.
constexpr UINT kChildTimer = 1;
constexpr UINT kChildPollMs = 20;
constexpr DWORD kPathBlockSize = kMaxImportPath + 1;
// The option flag word's bits (Optimize, Autohint); no others are used.
constexpr WPARAM kFlagOptimize = 0x0004;
constexpr WPARAM kFlagAutohint = 0x0008;

HostSession* g_session = nullptr;

LRESULT HostWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_session && message != WM_NCCREATE && message != WM_CREATE) {
    return g_session->Handle(message, wParam, lParam);
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// The text at an address in a global block, never past the block's end.
std::string BlockText(LPARAM lParam) {
  const auto* text = reinterpret_cast<const char*>(lParam);
  GlobalAddress where;
  if (!text || !GlobalAddressOf(text, where)) return {};
  DWORD size = GlobalSize(where.handle);
  if (where.offset >= size) return {};
  const char* end = text + (size - where.offset);
  return std::string(text, std::find(text, end, '\0'));
}

// The option flag word of a one-shot or dialog reply in words:
// "flags 0x000C: optimize, autohint".
std::string FlagWordText(WPARAM word) {
  std::string names;
  for (auto [bit, name] : {std::pair<WPARAM, const char*>{kFlagOptimize, "optimize"}, {kFlagAutohint, "autohint"}}) {
    if ((word & bit) == 0) continue;
    names += names.empty() ? "" : ", ";
    names += name;
  }
  char text[64];
  std::snprintf(text, sizeof text, "flags 0x%04X: %s", static_cast<unsigned>(word),
                names.empty() ? "neither optimize nor autohint" : names.c_str());
  return text;
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

HostSession::HostSession(const HostOptions& options, std::vector<std::string> outputs)
    : options_(options), outputs_(std::move(outputs)) {
  g_session = this;
}

HostSession::~HostSession() {
  if (window_) DestroyWindow(window_);
  if (child_ > 0 && !child_ended_) {
    kill(child_, SIGTERM);
    waitpid(child_, nullptr, 0);
  }
  g_session = nullptr;
}

bool HostSession::MakeWindow() {
  WNDCLASS wc;
  wc.lpfnWndProc = HostWindowProc;
  wc.lpszClassName = kWindowClass;
  if (!RegisterClass(&wc)) return false;
  window_ = CreateWindow(kWindowClass, "vez-host", WS_POPUP, 0, 0, 0, 0, 0, 0, 0, nullptr);
  return window_ != 0;
}

// Five bytes in record order, in a shareable block: vez frees it.
HGLOBAL HostSession::MakeOptionsBlock() const {
  if (!options_.options) return 0;
  HGLOBAL block = GlobalAlloc(gmShare | gmMoveable | gmZeroInit, 5);
  auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
  if (!bytes) return 0;
  std::memcpy(bytes, options_.options->data(), 5);
  GlobalUnlock(block);
  return block;
}

std::vector<std::string> HostSession::VezCommandLine(const std::string& vez_path) {
  std::vector<std::string> argv = {vez_path, std::to_string(window_)};
  if (options_.mode == Mode::Dialog) return argv;
  std::string path = options_.fonts.front();
  argv.push_back(options_.mode == Mode::OneShot ? "@" + path : path);
  if (options_.via == OptionsVia::CommandLine) {
    if (HGLOBAL block = MakeOptionsBlock()) argv.push_back(std::to_string(block));
  }
  return argv;
}

bool HostSession::StartVez() {
  std::string vez_path = DirectoryOf(ModuleFileName()) + "/vez";
  std::vector<std::string> args = VezCommandLine(vez_path);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // vez's headless backend types this into the file dialog (dialog mode).
  if (options_.choose) setenv(kChooseVariable, options_.choose->c_str(), 1);
  else unsetenv(kChooseVariable);
  if (posix_spawn(&child_, vez_path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "vez-host: cannot start %s\n", vez_path.c_str());
    child_ = -1;
    return false;
  }
  return true;
}

int HostSession::Run() {
  if (!MakeWindow()) {
    std::fprintf(stderr, "vez-host: cannot make the host window\n");
    return 2;
  }
  if (!StartVez()) return 2;
  if (!child_watch_.Watch(child_)) {
    child_polled_ = true;
    SetTimer(window_, kChildTimer, kChildPollMs, nullptr);
  }
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
  if (WIFSIGNALED(child_status_)) {
    std::fprintf(stderr, "vez-host: vez ended by signal %d\n", WTERMSIG(child_status_));
  }
  const int status = copy_failed_ ? 2 : replies_ > 0 && files_ == replies_ ? 0 : 1;
  PrintOutcome(status);
  return status;
}

// The closing line: what the run came to, in one line after the messages.
void HostSession::PrintOutcome(int status) const {
  std::string vez = "vez is still running";
  if (child_ended_ && WIFEXITED(child_status_)) vez = "vez exited with status " + std::to_string(WEXITSTATUS(child_status_));
  else if (child_ended_ && WIFSIGNALED(child_status_)) vez = "vez was ended by signal " + std::to_string(WTERMSIG(child_status_));
  std::string verdict;
  if (status == 0) verdict = "ok: every reply brought a file (" + std::to_string(files_) + ")";
  else if (copy_failed_) verdict = "failed: a native file could not be copied to " + options_.output;
  else if (replies_ == 0) verdict = "failed: no reply came";
  else verdict = "failed: " + std::to_string(files_) + " of " + std::to_string(replies_) + " replies brought a file";
  std::printf("vez-host: %s; %s\n", verdict.c_str(), vez.c_str());
  std::fflush(stdout);
}

LRESULT HostSession::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case FM_STARTED: OnStarted(wParam, lParam); return 0;
    case FM_RESULT: OnResult(wParam, lParam); return 0;
    case kNextStep: NextStep(); return 0;
    case WM_TIMER: CheckChild(); return 0;
    default: return DefWindowProc(window_, message, wParam, lParam);
  }
}

void HostSession::OnStarted(WPARAM wParam, LPARAM lParam) {
  vez_window_ = wParam;
  std::printf("FM_STARTED wParam=0x%04X lParam=%ld\n", static_cast<unsigned>(wParam),
              static_cast<long>(lParam));
  std::printf("  vez (window 0x%04X) starts an import\n", static_cast<unsigned>(wParam));
  std::fflush(stdout);
}

// The path is copied now: vez frees the block when this returns.
void HostSession::OnResult(WPARAM wParam, LPARAM lParam) {
  ++replies_;
  std::string path = BlockText(lParam);
  if (path.empty()) {
    std::printf("FM_RESULT wParam=0x%04X no result\n", static_cast<unsigned>(wParam));
  } else {
    std::printf("FM_RESULT wParam=0x%04X path=%s\n", static_cast<unsigned>(wParam), path.c_str());
  }
  // A resident reply, and a cancelled dialog's, carry vez's window; the
  // others the option flag word (which a small window handle may look like,
  // so the mode decides).
  const bool window = options_.mode == Mode::Resident ||
                      (options_.mode == Mode::Dialog && path.empty() && (wParam & ~(kFlagOptimize | kFlagAutohint)) != 0);
  if (window) std::printf("  wParam: vez's window 0x%04X\n", static_cast<unsigned>(wParam));
  else std::printf("  wParam: %s\n", FlagWordText(wParam).c_str());
  if (path.empty()) {
    std::printf("  no native file: the import failed (vez showed why) or was cancelled\n");
  } else {
    ++files_;
    std::printf("  the native font file: %s%s\n", path.c_str(),
                options_.output.empty() ? " (the host's now: vez does not delete it)" : "");
    CopyResult(path);
  }
  std::fflush(stdout);
  if (options_.mode == Mode::Resident) PostMessage(window_, kNextStep, 0, 0);
}

// The copy the user asked for, of the font under way; the temporary file
// is the host's now, so it goes once copied.
void HostSession::CopyResult(const std::string& path) {
  if (options_.output.empty()) return;
  const std::string target = current_font_ < outputs_.size() ? outputs_[current_font_] : "";
  std::error_code ec;
  if (target.empty()) {
    ec = std::make_error_code(std::errc::invalid_argument);
  } else {
    std::filesystem::copy_file(path, target, std::filesystem::copy_options::overwrite_existing, ec);
  }
  if (ec) {
    std::fprintf(stderr, "vez-host: cannot copy %s to %s: %s\n", path.c_str(),
                 target.empty() ? options_.output.c_str() : target.c_str(), ec.message().c_str());
    copy_failed_ = true;
    return;
  }
  std::filesystem::remove(path, ec);
  std::printf("  copied to %s (and the temporary file removed)\n", target.c_str());
}

void HostSession::NextStep() {
  if (closing_ || !IsWindow(vez_window_)) return;
  while (next_font_ < options_.fonts.size()) {
    int before = replies_;
    current_font_ = next_font_++;
    const std::string& font = options_.fonts[current_font_];
    const bool sent = SendImport(font);
    // vez answers a path with FM_STARTED and FM_RESULT during the send, or
    // after it when the request waited behind vez's own work; the next step
    // follows that reply. An empty path is answered by nothing.
    if (replies_ > before || (sent && !font.empty())) return;
    std::fprintf(stderr, "vez-host: no reply to that FM_IMPORT\n");
  }
  closing_ = true;
  std::fprintf(stderr, "vez-host: sending FM_CLOSE\n");
  SendMessage(vez_window_, FM_CLOSE, 0, 0);
}

// The path travels in a shareable block that stays valid during the send
// (vez copies the text before the send returns). False when it could not go.
bool HostSession::SendImport(const std::string& font) {
  HGLOBAL path_block = GlobalAlloc(gmShare | gmMoveable | gmZeroInit, kPathBlockSize);
  auto* text = static_cast<char*>(GlobalLock(path_block));
  if (!text) {
    std::fprintf(stderr, "vez-host: no block for the path \"%s\"\n", font.c_str());
    if (path_block) GlobalFree(path_block);
    return false;
  }
  // The options allow no longer path (kMaxImportPath), so it is never cut.
  std::strncpy(text, font.c_str(), kPathBlockSize - 1);
  HGLOBAL options = options_.via == OptionsVia::Message ? MakeOptionsBlock() : 0;
  std::fprintf(stderr, "vez-host: sending FM_IMPORT for \"%s\"\n", font.c_str());
  SendMessage(vez_window_, FM_IMPORT, options, reinterpret_cast<LPARAM>(text));
  GlobalFree(path_block);
  return true;
}

// Without process descriptors: the timer's look at the child.
void HostSession::CheckChild() {
  if (child_ > 0 && !child_ended_) child_watch_.Check();
}

void HostSession::ChildEnded(int status) {
  child_status_ = status;
  child_ended_ = true;
  if (child_polled_) KillTimer(window_, kChildTimer);
  if (replies_ == 0) {
    std::fprintf(stderr, "vez-host: vez ended without a reply (exit status %d)\n",
                 WIFEXITED(child_status_) ? WEXITSTATUS(child_status_) : -1);
  }
  PostQuitMessage(0);
}

}  // namespace vez::host
