// How the conversion reaches the progress status window. The window lives
// in the shell, above the font code; the shell installs a link while an
// import runs. Without a link every call does nothing and PumpStatus says
// "go on".
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/kernel/win_types.h"

namespace vez {

// The status window's fields that the conversion writes.
enum class StatusField {
  Line1,            // font family name
  Line2,            // current phase
  CountGlyphs,      // glyph counter
  LabelComposites,  // label of the middle counter
  CountComposites,  // composite (later skipped-glyph) counter
  LabelKern,        // label of the right counter
  CountKern,        // kerning pair counter
};

class StatusLink {
 public:
  virtual ~StatusLink() = default;
  // True when the conversion must stop.
  virtual bool Pump() = 0;
  // text is 8-bit Windows text (Windows-1251).
  virtual void SetText(StatusField field, std::string_view text) = 0;
  // A counter's new value; a link that shows it later makes its text then.
  virtual void SetNumber(StatusField field, std::int32_t value);
  virtual void Close() = 0;
  // The status window, for the dialogs the conversion opens over it (0
  // when it has none).
  virtual HWND Window() const { return 0; }
};

// Installs (or, with nullptr, removes) the link; the caller keeps ownership.
void SetStatusLink(StatusLink* link);
StatusLink* CurrentStatusLink();

bool PumpStatus();
void SetStatusText(StatusField field, std::string_view text);
// SetStatusText with the number's decimal text, made only when the link
// shows it (a counter changes after every glyph).
void SetStatusNumber(StatusField field, std::int32_t value);
void CloseStatusWindow();
// The status window's handle (0 without a link or window).
HWND StatusWindowHandle();

}  // namespace vez
