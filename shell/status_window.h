// The progress status window of an import: the font's name, the current
// phase, three counters and a Cancel button. It is modeless; the running
// conversion keeps it alive through PumpStatus (truetype/status_link.h),
// which also tells the conversion to stop once Cancel was pressed.
//
// While the window is open it is the conversion's status link, so
// PumpStatus, SetStatusText (by field) and CloseStatusWindow of the
// conversion reach it.
#pragma once

#include <string_view>

#include "ui/base_dialog.h"

namespace vez {

inline constexpr const char* kStatusTemplate = "STATUSC";

// Control numbers of "STATUSC".
constexpr int kStatusLine1Id = 200;
constexpr int kStatusLine2Id = 201;
constexpr int kCountGlyphsId = 110;
constexpr int kLabelCompositesId = 300;
constexpr int kCountCompositesId = 113;
constexpr int kLabelKernId = 301;
constexpr int kCountKernId = 223;
constexpr int kStatusNoteId = 400;
constexpr int kStatusCancelId = 700;

constexpr std::size_t kMaxStatusText = 255;

class TStatusWindow : public TBaseDialog {
 public:
  explicit TStatusWindow(TWindowsObject* parent);

  void SetupWindow() override;
  // Closing the window (it has no Cancel of id 2) counts as its Cancel
  // button: the conversion stops, and the import run closes the window.
  void Cancel(TMessage& msg) override;

 private:
  void CancelPressed(TMessage& msg);
};

// The open status window (nullptr when none is).
extern TStatusWindow* StatusWindow;

// Its fields, while it exists (0 otherwise).
extern HWND StatusLine1;
extern HWND StatusLine2;
extern HWND CountGlyphs;
extern HWND LabelComposites;
extern HWND CountComposites;
extern HWND LabelKern;
extern HWND CountKern;
extern HWND StatusNote;

// Opens the window over the main window (closing one that is still open).
void OpenStatusWindow();
// Closes it (CloseStatusWindow of the conversion does the same).
void CloseStatusWindowNow();
// The set-text message with a copy of at most 255 characters.
void SetStatusText(HWND field, std::string_view text);
// Sets the text directly.
void SetControlText(HWND field, const char* text);
// True when the conversion must stop (see PumpStatus).
bool PumpStatusWindow();

}  // namespace vez
