// Where the program's windows go: chosen once at start-up. On an X display
// they are shown (x11); without one they stay in memory (headless), where
// nobody answers a dialog, so dialogs answer themselves.
//
// Code above the platform includes only this header, never a backend's.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/kernel/win_types.h"

namespace vez {

enum class BackendChoice {
  Automatic,  // x11 when a display can be reached, headless otherwise
  Headless,
  X11,
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* Name() const = 0;
  // Paints what is pending and saves the top-level window's pixels.
  virtual bool SavePng(HWND top_level, const std::string& path) = 0;
  // The same with the popups the window's controls show over it (a dropped
  // list) drawn in their places; the picture grows to hold them.
  bool SavePngWithPopups(HWND top_level, const std::string& path);
  // Headless only: when a modal loop next waits, the text is typed at the
  // focus as keys, then Enter is pressed, as a person at the keyboard
  // would. False (nothing scripted) where a person is at the screen.
  virtual bool ScriptTyping(std::string_view) { return false; }
};

// The environment variable through which a host that runs the filter
// without a display names the file its file dialog is to accept.
inline constexpr const char* kChooseVariable = "VEZ_CHOOSE";

// Installs the chosen backend for as long as the result lives. unattended:
// for the headless backend, whether it answers modal dialogs itself (a
// program run by nobody, which then paints nothing until a snapshot) or
// leaves them to scripted input (tests, tools).
// nullptr only when x11 was asked for and no display can be reached.
std::unique_ptr<Backend> StartBackend(BackendChoice choice = BackendChoice::Automatic,
                                      bool unattended = true);

}  // namespace vez
