/*
 * Sets up the surroundings in which the shell tests run the real programs, and a host that lives
 * in the test process. A sandbox places the programs in scratch directories and hands those to
 * each run through the environment. The in-process host points its own XDG_RUNTIME_DIR at the same
 * rendezvous, starts its link and opens a window; while it pumps, arriving messages are recorded
 * in one inbox and then passed to one reaction. Both are shared by the whole process, so hosts
 * must follow one another and not overlap.
 */
#include "tests/shell/host_link_programs.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/kernel/global_memory.h"
#include "platform/user/user.h"
#include "shell/host_link.h"

namespace vez::test {
namespace {

namespace fs = std::filesystem;

// A hard link costs no copying but cannot cross file systems, so a failure falls back to a copy.
bool PlaceProgram(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::create_hard_link(from, to, ec);
  if (!ec) return true;
  return fs::copy_file(from, to, ec) && !ec;
}

// Kept outside the host object because the window procedure is a plain function that gets no
// pointer to it.
std::vector<InProcessHost::Message>& Inbox() {
  static std::vector<InProcessHost::Message> inbox;
  return inbox;
}

std::function<void(const InProcessHost::Message&)>& Reaction() {
  static std::function<void(const InProcessHost::Message&)> reaction;
  return reaction;
}

// Reads up to the first zero or the end of the block, whichever comes first, so an unterminated
// text is cut there. Null, an address in no block, and an offset at or past the block's size all
// give an empty string.
std::string ResultText(LPARAM lParam) {
  const auto* text = reinterpret_cast<const char*>(lParam);
  GlobalAddress where;
  if (!text || !GlobalAddressOf(text, where)) return {};
  DWORD size = GlobalSize(where.handle);
  if (where.offset >= size) return {};
  return std::string(text, std::find(text, text + (size - where.offset), '\0'));
}

LRESULT RecordingHostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == FM_STARTED || message == FM_RESULT) {
    // The text is copied now, because the sender frees the block once its send has returned.
    Inbox().push_back({message, wParam, lParam, message == FM_RESULT ? ResultText(lParam) : ""});
    if (Reaction()) {
      // A copy, since a reaction may send to vez and so bring further messages here; the inbox
      // then grows and may move its elements.
      const InProcessHost::Message received = Inbox().back();
      Reaction()(received);
    }
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

ProgramSandbox::ProgramSandbox() {
  std::error_code ec;
  fs::create_directory(space_.file("bin"), ec);
  fs::create_directory(space_.file("tmp"), ec);
  // Open to its owner only, as a runtime directory has to be.
  mkdir(runtime_dir().c_str(), 0700);
  ok_ = PlaceProgram(BinPath("vez"), bin("vez")) && PlaceProgram(BinPath("vez-host"), bin("vez-host"));
}

void ProgramSandbox::WriteSettings(const std::string& text) const {
  std::ofstream(bin("krv.ini")) << text;
}

EnvChanges ProgramSandbox::Environment() const {
  return {{"XDG_RUNTIME_DIR", runtime_dir()},
          {"TMPDIR", space_.file("tmp")},
          {"VEZ_TRACE", space_.file("trace.txt")},
          {"DISPLAY", std::nullopt}};
}

// A trace that was not written reads as no lines.
std::vector<std::string> ProgramSandbox::Trace() const {
  std::ifstream in(space_.file("trace.txt"));
  std::stringstream text;
  text << in.rdbuf();
  return Lines(text.str());
}

ProcessResult ProgramSandbox::RunHost(const std::vector<std::string>& args) const {
  std::vector<std::string> argv = {bin("vez-host")};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProcess(argv, Environment(), 30000);
}

// A final newline adds no empty line, but blank lines inside are kept: "a\n\nb\n" gives "a", ""
// and "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::vector<std::string> LinesStarting(const std::vector<std::string>& lines,
                                       const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  }
  return out;
}

InProcessHost::InProcessHost(const ProgramSandbox& sandbox) : sandbox_(sandbox) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  saved_runtime_ = runtime ? runtime : "";
  // Set before the link starts, so that it meets the programs in the sandbox. If the start fails,
  // window_ stays 0 and ok() reports it.
  setenv("XDG_RUNTIME_DIR", sandbox.runtime_dir().c_str(), 1);
  std::string error;
  if (!link_.Start(&error)) return;
  // Once per process: a class name can't be registered twice.
  static const bool registered = [] {
    WNDCLASS wc;
    wc.lpfnWndProc = RecordingHostProc;
    wc.lpszClassName = "InProcessHost";
    return RegisterClass(&wc) != 0;
  }();
  if (registered) {
    window_ = CreateWindow("InProcessHost", "host", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
  }
  Inbox().clear();
  Reaction() = nullptr;
}

InProcessHost::~InProcessHost() {
  // Dropped first, as a reaction may refer to locals of a test that is over.
  Reaction() = nullptr;
  if (window_) DestroyWindow(window_);
  link_.Stop();
  if (saved_runtime_.empty()) {
    unsetenv("XDG_RUNTIME_DIR");
  } else {
    setenv("XDG_RUNTIME_DIR", saved_runtime_.c_str(), 1);
  }
}

const std::vector<InProcessHost::Message>& InProcessHost::received() const { return Inbox(); }
void InProcessHost::ClearReceived() { Inbox().clear(); }
void InProcessHost::SetReaction(std::function<void(const Message&)> reaction) {
  Reaction() = std::move(reaction);
}

ProcessResult InProcessHost::RunVez(const std::vector<std::string>& args, int timeout_ms) {
  std::vector<std::string> argv = {sandbox_.bin("vez")};
  argv.insert(argv.end(), args.begin(), args.end());
  ChildProcess child;
  if (!child.Start(argv, sandbox_.Environment())) return ProcessResult{};
  return PumpUntilEnd(child, timeout_ms);
}

ProcessResult InProcessHost::PumpUntilEnd(ChildProcess& child, int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    siginfo_t info{};
    // WNOWAIT leaves the ended child uncollected, for Wait below to fetch its status. While the
    // child runs, waitid also returns 0 but leaves si_pid 0, hence the second test.
    bool ended = waitid(P_PID, static_cast<id_t>(child.pid()), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                 info.si_pid == child.pid();
    if (ended ||
        std::chrono::steady_clock::now() > deadline) {
      // Replies sent just before the end are answered before collecting it.
      while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
      return child.Wait(0);
    }
    usleep(2000);
  }
}

}  // namespace vez::test
