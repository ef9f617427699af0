/*
 * Provides windows that write down the messages they receive, so that tests can compare order and
 * content as plain strings. A window made here gets a procedure that appends "name:MESSAGE" to one
 * log shared by the whole process, then either runs a handler the test has installed or falls back
 * to DefWindowProc. Tests read the lines directly or narrow them to a few messages. Since lines,
 * quiet list and handlers outlive a test, they have to be reset between uses.
 */
#include "tests/user/window_test_support.h"

#include <algorithm>

namespace vez::test {
namespace {

const std::map<UINT, std::string>& Names() {
  static const std::map<UINT, std::string> names = {
      {WM_CREATE, "WM_CREATE"},       {WM_DESTROY, "WM_DESTROY"},
      {WM_MOVE, "WM_MOVE"},           {WM_SIZE, "WM_SIZE"},
      {WM_ACTIVATE, "WM_ACTIVATE"},   {WM_SETFOCUS, "WM_SETFOCUS"},
      {WM_KILLFOCUS, "WM_KILLFOCUS"}, {WM_ENABLE, "WM_ENABLE"},
      {WM_SETTEXT, "WM_SETTEXT"},     {WM_GETTEXT, "WM_GETTEXT"},
      {WM_PAINT, "WM_PAINT"},         {WM_CLOSE, "WM_CLOSE"},
      {WM_SHOWWINDOW, "WM_SHOWWINDOW"}, {WM_NCCREATE, "WM_NCCREATE"},
      {WM_NCDESTROY, "WM_NCDESTROY"}, {WM_NCACTIVATE, "WM_NCACTIVATE"},
      {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
      {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
      {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"}, {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
      {WM_TIMER, "WM_TIMER"},         {WM_CHAR, "WM_CHAR"},
      {WM_KEYDOWN, "WM_KEYDOWN"},     {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
      {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"}, {WM_USER, "WM_USER"},
      {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
  };
  return names;
}

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MessageLog& log = Log();
  std::string name;
  if (message == WM_NCCREATE) {
    // The window text is not stored yet at this message, so the name has to come from the creation
    // data.
    auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    name = cs && cs->lpszName ? cs->lpszName : "?";
  } else {
    name = WindowText(hwnd);
  }
  // Being quiet only keeps the line out of the log; a handler for the message still runs. The line
  // is added before the handler is called, so messages the handler causes are listed after it.
  if (std::find(log.quiet.begin(), log.quiet.end(), message) == log.quiet.end()) {
    log.lines.push_back(name + ":" + MessageName(message));
  }
  auto it = log.handlers.find(message);
  // The handler takes the place of DefWindowProc. It runs from inside the shared map, so it must
  // not reset the log or remove its own entry.
  if (it != log.handlers.end()) return it->second(hwnd, wParam, lParam);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

MessageLog& Log() {
  static MessageLog log;
  return log;
}

// Drops the installed handlers and the quiet list as well as the lines, so tests set those up
// after calling it.
void ResetLog() { Log() = MessageLog(); }

std::string MessageName(UINT message) {
  auto it = Names().find(message);
  return it != Names().end() ? it->second : "0x" + std::to_string(message);
}

const char* RecordingClass() {
  // Registered once, on first use, because a second registration under the same name fails.
  static const bool registered = [] {
    WNDCLASS wc;
    wc.lpfnWndProc = RecordingProc;
    wc.cbWndExtra = 8;
    wc.lpszClassName = "TestWindow";
    return RegisterClass(&wc) != 0;
  }();
  return registered ? "TestWindow" : nullptr;
}

HWND MakeTopLevel(const char* name, DWORD style) {
  // Tests compute with this place and size, (10, 20) and 200 by 100; changing them breaks their
  // expected numbers.
  return CreateWindow(RecordingClass(), name, style, 10, 20, 200, 100, 0, 0, 0, nullptr);
}

HWND MakeChild(HWND parent, const char* name, int id, DWORD style) {
  // A child window takes its control id in the menu argument.
  return CreateWindow(RecordingClass(), name, style, 5, 5, 50, 20, parent,
                      static_cast<HMENU>(id), 0, nullptr);
}

std::vector<std::string> Only(const std::vector<UINT>& messages) {
  std::vector<std::string> out;
  for (const std::string& line : Log().lines) {
    for (UINT m : messages) {
      // A line must end in the whole message name with a colon before it. For "top:WM_DESTROY"
      // that is 14 - 10 - 1 = 3, the colon. The size test comes first so that this index cannot
      // fall below zero.
      if (line.size() > MessageName(m).size() &&
          line.compare(line.size() - MessageName(m).size(), std::string::npos, MessageName(m)) == 0 &&
          line[line.size() - MessageName(m).size() - 1] == ':') {
        out.push_back(line);
      }
    }
  }
  return out;
}

}  // namespace vez::test
