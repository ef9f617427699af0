/*
 * Writes one line of text per window or reply event to the file named by VEZ_TRACE. StartTrace
 * stores the path and registers a display hook, whose callbacks format a line and pass it to
 * Append; TraceReply does the same for replies. The stored path doubles as the switch: while it is
 * empty, nothing is written.
 */
#include "shell/diagnostics.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "convert/import_options.h"
#include "platform/user/user.h"
#include "platform/user/window_hooks.h"

namespace vez {
namespace {

std::string& TracePath() {
  static std::string path;
  return path;
}

void Append(const std::string& line) {
  if (TracePath().empty()) return;
  // Opened and closed for each line, so earlier lines are in the file even if the program ends
  // abruptly. A file that cannot be opened loses the line silently.
  if (FILE* f = std::fopen(TracePath().c_str(), "a")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

class WindowTrace : public DisplayHook {
 public:
  void WindowShown(HWND hwnd, bool visible) override {
    if (visible) Report(hwnd);
  }
  void WindowMoved(HWND hwnd, const RECT&) override {
    // Moves of a hidden window are left out; its place is reported once it is shown.
    if (IsWindowVisible(hwnd)) Report(hwnd);
  }

 private:
  static void Report(HWND hwnd) {
    char name[64] = {};
    GetClassName(hwnd, name, sizeof name);
    RECT r;
    GetWindowRect(hwnd, &r);
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT seen;
    // True only when the two rectangles share some area: on a 640 wide screen, a window whose left
    // edge is at 640 is off-screen.
    bool on_screen = IntersectRect(&seen, &r, &screen);
    char line[160];
    std::snprintf(line, sizeof line, "window %s visible %d,%d,%d,%d %s", name, r.left, r.top,
                  r.right, r.bottom, on_screen ? "on-screen" : "off-screen");
    Append(line);
  }
};

std::unique_ptr<WindowTrace>& Hook() {
  static std::unique_ptr<WindowTrace> hook;
  return hook;
}

}  // namespace

void StartTrace() {
  const char* path = std::getenv("VEZ_TRACE");
  // A second call while the trace runs changes nothing, so the hook is registered once.
  if (!path || !*path || Hook()) return;
  TracePath() = path;
  Hook() = std::make_unique<WindowTrace>();
  AddDisplayHook(Hook().get());
}

void StopTrace() {
  // The display list holds a bare pointer to the hook, so it must be taken off before reset
  // destroys the object.
  if (Hook()) RemoveDisplayHook(Hook().get());
  Hook().reset();
  TracePath().clear();
}

void TraceReply(WPARAM wParam, const std::string& path, bool sent) {
  if (TracePath().empty()) return;
  char line[400];
  std::snprintf(line, sizeof line, "reply 0x%04X %s %s options %d,%d,%d,%d,%d",
                static_cast<unsigned>(wParam), path.empty() ? "-" : path.c_str(),
                sent ? "sent" : "not-sent", ImportOptions.SkipEmpty, ImportOptions.PasteComposites,
                ImportOptions.TranslateMac, ImportOptions.Optimize, ImportOptions.Autohint);
  Append(line);
}

}  // namespace vez
