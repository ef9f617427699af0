// A recording window class for the window manager's tests: every message
// a window receives is written to a log as "name:MESSAGE".
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/user/user.h"

namespace vez::test {

struct MessageLog {
  std::vector<std::string> lines;
  // Optional handlers by message number; the rest goes to DefWindowProc.
  std::map<UINT, std::function<LRESULT(HWND, WPARAM, LPARAM)>> handlers;
  // Messages to leave out of the log (noise for a given test).
  std::vector<UINT> quiet;
};

MessageLog& Log();
void ResetLog();

// Registers the class "TestWindow" once; windows of it log under the
// window text given at creation.
const char* RecordingClass();

std::string MessageName(UINT message);

HWND MakeTopLevel(const char* name, DWORD style = WS_OVERLAPPED | WS_CAPTION);
HWND MakeChild(HWND parent, const char* name, int id = 0, DWORD style = WS_CHILD | WS_VISIBLE);

// Log lines only for the given messages.
std::vector<std::string> Only(const std::vector<UINT>& messages);

}  // namespace vez::test
