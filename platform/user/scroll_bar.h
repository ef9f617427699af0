// The vertical scroll bar a control draws in its frame (the list box's):
// arrows that step a line and repeat while held, a track that pages
// towards the pointer while held, and a thumb that is dragged with the
// window following it. The window hears it as WM_VSCROLL (wParam the
// SB_* code, the low word of lParam the position for SB_THUMBTRACK and
// SB_THUMBPOSITION), as from the window system's own bars, and tells the
// bar its range and position back. Internal to platform/user.
#pragma once

#include "platform/gdi/geometry.h"
#include "platform/user/user_types.h"

namespace vez {

// The repeat timer the bar sets on its window while an arrow or the track
// is held.
constexpr UINT kScrollRepeatTimer = 0x5C01;

class FrameScrollBar {
 public:
  // Positions run from 0 to max_pos; max_pos 0 is a bar with nothing to
  // scroll, shown disabled.
  void SetRange(int max_pos, int pos);
  int Position() const { return pos_; }
  bool Scrolls() const { return max_ > 0; }

  // Mouse input of the window; bar is the bar's rectangle in the window's
  // client coordinates. ButtonDown is true when the press is the bar's;
  // the others while the bar tracks a press.
  bool ButtonDown(HWND owner, const RECT& bar, POINT p);
  bool MouseMove(HWND owner, const RECT& bar, POINT p);
  bool ButtonUp(HWND owner);
  bool Timer(HWND owner, const RECT& bar, UINT id);
  // The press ends without its release (capture taken away, window hidden).
  void Cancel(HWND owner);
  bool Tracking() const { return pressed_ != Part::None; }

  // Draws the bar over r, the bar's rectangle in the device context's
  // coordinates; a disabled bar has grey arrows and no thumb.
  void Paint(HDC dc, const RECT& r, bool enabled) const;

 private:
  enum class Part { None, LineUp, LineDown, PageUp, PageDown, Thumb };
  struct Layout {
    RECT up, down, track, thumb;
    bool has_thumb;
  };
  Layout LayoutOf(const RECT& bar) const;
  Part HitTest(const RECT& bar, POINT p) const;
  void Step(HWND owner);
  void DragTo(HWND owner, const RECT& bar, int y);
  void Redraw(HWND owner) const;

  int max_ = 0;
  int pos_ = 0;
  Part pressed_ = Part::None;
  POINT pointer_{};
  bool over_ = false;  // the pointer is on the pressed part
  int grab_ = 0;       // while dragging: the pointer's offset from the thumb's top
  int drag_top_ = 0;   // while dragging: the thumb's top from the bar's top
  int ticks_ = 0;
};

}  // namespace vez
