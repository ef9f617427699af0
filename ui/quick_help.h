// The quick-help popup: a small window that explains a control while the
// user holds a mouse button over it. Its text comes from string resources
// (ui/quick_help_text.h), set in a light green rounded box on a raised
// grey face.
//
// Width: the text is set 142 pixels wide (window 160); when that leaves it
// less than four times as wide as tall, 282 wide (window 300); when still
// so, as wide as the caller's control 1000 less 18. The window is the text
// plus 10 pixels all round. It opens centred on the mouse cursor, moved
// into the caller's client area and onto the screen (its left and top
// edges win), takes the mouse and the focus, and closes at a left-button
// press or release or a right-button release, giving the focus back.
#pragma once

#include <memory>
#include <string>

#include "platform/owl/windows_object.h"
#include "ui/quick_help_text.h"

namespace vez {

inline constexpr const char* kQuickHelpClass = "KRVQuickHelp";
inline constexpr const char* kQuickHelpTitle = "MSG";
constexpr int kHelpWidthControl = 1000;
constexpr int kHelpFirstWidth = 142;
constexpr int kHelpSecondWidth = 282;
constexpr int kHelpWidthControlLess = 18;
constexpr int kHelpMinRatio = 4;
constexpr int kHelpMargin = 10;         // window edge to text, each side
constexpr int kHelpBoxInset = 5;        // window edge to the rounded box
constexpr int kHelpTextInset = 9;       // window edge to the text's top left
constexpr int kHelpBoxCorner = 7;
constexpr COLORREF kHelpBoxColour = RGB(127, 255, 127);

class TQuickHelp : public TWindow {
 public:
  // module 0 is the program's own. A title, when given, is set in bold on
  // a line of its own above the text.
  TQuickHelp(HWND caller, UINT text_id, HINSTANCE module, const char* title = nullptr);

  const char* GetClassName() override { return kQuickHelpClass; }
  void GetWindowClass(WNDCLASS& wc) override;

  // Places the window, shows it and takes the mouse; false when there is
  // nothing to show (text number 0 or 1, an empty text) or no window.
  bool Open();
  void CloseHelp();

  UINT TextId() const { return text_id_; }
  HINSTANCE Module() const { return module_; }
  const std::string& Text() const { return text_; }
  int TextWidth() const { return text_width_; }
  const HelpLayout& Layout() const { return layout_; }

 private:
  void ChooseLayout();
  void Place();
  void Paint(TMessage& msg);

  HWND caller_;
  UINT text_id_;
  HINSTANCE module_;
  std::string text_;
  HWND had_focus_ = 0;
  int text_width_ = 0;
  HelpFonts fonts_;
  HelpLayout layout_;
};

// Opens the popup for a control of caller (a dialog); an open popup closes
// first. Gives the popup, or null when nothing is shown.
TQuickHelp* ShowQuickHelp(HWND caller, UINT text_id, HINSTANCE module, const char* title = nullptr);
// The popup while it is open, else null.
TQuickHelp* OpenQuickHelp();
// Closes an open popup.
void CloseQuickHelp();

}  // namespace vez
