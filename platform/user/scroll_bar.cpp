/*
 * Lays out, draws and operates a vertical scroll bar that is part of its owner's frame and has no
 * window of its own. The owner passes in the bar's rectangle, mouse events and timer ticks. A
 * press records the part that was hit, takes the capture and, except on the thumb, starts a repeat
 * timer; ButtonUp or Cancel ends it. Movement is only requested, through WM_VSCROLL to the owner:
 * the handlers here leave the position alone, and SetRange sets it. Painting and hit testing share
 * LayoutOf, so they agree on where each part is.
 */
#include "platform/user/scroll_bar.h"

#include <algorithm>

#include "platform/user/control_common.h"

namespace vez {
namespace {

// The auto-repeat of the toolkit's spin button: a tick every 112 ms, the
// first tick only a pause.
constexpr UINT kRepeatMs = 112;
// The press itself makes the first step. Tick 1 is only counted and tick 2 steps again, so
// repeating begins about 224 ms after the press and goes on every 112 ms.
constexpr int kFirstRepeatTick = 2;
constexpr int kArrowRows = 4;  // an arrow glyph: a triangle of four rows

// A triangle pointing up or down, centred in r.
void DrawArrow(HDC dc, const RECT& r, bool up, COLORREF color) {
  const int cx = r.left + r.width() / 2;
  const int top = r.top + (r.height() - kArrowRows) / 2;
  for (int row = 0; row < kArrowRows; ++row) {
    // Half widths of 0 to 3 give rows of 1, 3, 5 and 7 pixels, from the tip down for an up arrow
    // and reversed for a down arrow.
    const int half = up ? row : kArrowRows - 1 - row;
    FillSolid(dc, RECT{cx - half, top + row, cx + half + 1, top + row + 1}, color);
  }
}

void DrawButton(HDC dc, const RECT& r, bool up, bool pressed, bool enabled) {
  FillSolid(dc, r, kColorLightGray);
  DrawEdge3D(dc, r, !pressed);
  RECT glyph = r;
  if (pressed) OffsetRect(&glyph, 1, 1);
  DrawArrow(dc, glyph, up, enabled ? kColorBlack : kColorGray);
}

}  // namespace

void FrameScrollBar::SetRange(int max_pos, int pos) {
  // The maximum is set first because the position is clamped to it. A maximum of 0 means there is
  // nothing to scroll.
  max_ = std::max(0, max_pos);
  pos_ = std::clamp(pos, 0, max_);
}

FrameScrollBar::Layout FrameScrollBar::LayoutOf(const RECT& bar) const {
  const int side = bar.width();
  Layout l;
  // Arrows are as high as the bar is wide. In a bar too short for both, the up arrow is served
  // first and the down arrow gets what is left, so they do not overlap.
  l.up = RECT{bar.left, bar.top, bar.right, std::min(bar.bottom, bar.top + side)};
  l.down = RECT{bar.left, std::max(l.up.bottom, bar.bottom - side), bar.right, bar.bottom};
  l.track = RECT{bar.left, l.up.bottom, bar.right, l.down.top};
  // The distance the thumb can travel. A bar 16 wide and 116 high has a track of 84 and a room of
  // 68, so position 5 of 10 puts the thumb 34 below the top of the track.
  const int room = l.track.height() - side;
  l.has_thumb = max_ > 0 && room > 0;
  // During a drag the thumb follows the pointer through drag_top_ and does not snap to the
  // position the owner has set.
  const int top = pressed_ == Part::Thumb ? bar.top + drag_top_
                                          : l.track.top + room * pos_ / std::max(1, max_);
  l.thumb = l.has_thumb ? RECT{bar.left, top, bar.right, top + side} : RECT{};
  return l;
}

FrameScrollBar::Part FrameScrollBar::HitTest(const RECT& bar, POINT p) const {
  if (!PtInRect(&bar, p)) return Part::None;
  const Layout l = LayoutOf(bar);
  if (PtInRect(&l.up, p)) return Part::LineUp;
  if (PtInRect(&l.down, p)) return Part::LineDown;
  // With no thumb the track has no page areas, and only the arrows respond.
  if (!l.has_thumb) return Part::None;
  if (p.y < l.thumb.top) return Part::PageUp;
  if (p.y >= l.thumb.bottom) return Part::PageDown;
  return Part::Thumb;
}

void FrameScrollBar::Step(HWND owner) {
  WPARAM code = SB_ENDSCROLL;
  switch (pressed_) {
    case Part::LineUp: code = SB_LINEUP; break;
    case Part::LineDown: code = SB_LINEDOWN; break;
    case Part::PageUp: code = SB_PAGEUP; break;
    case Part::PageDown: code = SB_PAGEDOWN; break;
    // The thumb does not step; DragTo reports its movement.
    default: return;
  }
  SendMessage(owner, WM_VSCROLL, code, 0);
}

bool FrameScrollBar::ButtonDown(HWND owner, const RECT& bar, POINT p) {
  if (!PtInRect(&bar, p)) return false;
  const Part part = max_ > 0 ? HitTest(bar, p) : Part::None;
  // The press still counts as handled, but nothing is captured and no message is sent.
  if (part == Part::None) return true;  // a bar with nothing to scroll
  // Has to be computed before pressed_ is set: once that is Thumb, LayoutOf uses drag_top_, which
  // still holds the value of an earlier drag.
  const Layout before = LayoutOf(bar);
  pressed_ = part;
  pointer_ = p;
  over_ = true;
  ticks_ = 0;
  SetCapture(owner);
  if (part == Part::Thumb) {
    // grab_ is how far below the thumb's top the pointer took hold, so the thumb does not jump on
    // the first move. drag_top_ is measured from the top of the bar.
    grab_ = p.y - before.thumb.top;
    drag_top_ = before.thumb.top - bar.top;
  } else {
    SetTimer(owner, kScrollRepeatTimer, kRepeatMs, nullptr);
    Step(owner);
  }
  Redraw(owner);
  return true;
}

void FrameScrollBar::DragTo(HWND owner, const RECT& bar, int y) {
  const Layout l = LayoutOf(bar);
  const int room = l.track.height() - bar.width();
  if (room <= 0) return;
  const int top = std::clamp(y - grab_, l.track.top, l.track.top + room);
  drag_top_ = top - bar.top;
  // The nearest position to where the thumb is.
  const int pos = ((top - l.track.top) * max_ + room / 2) / room;
  // The division above rounds to the nearest position: with a room of 68 and a maximum of 10, a
  // thumb 20 below the track's top gives (200 + 34) / 68 = 3. Small moves that stay on the same
  // position only redraw. The position travels in lParam.
  if (pos != pos_) {
    SendMessage(owner, WM_VSCROLL, SB_THUMBTRACK, MAKELONG(pos, 0));
  }
  Redraw(owner);
}

bool FrameScrollBar::MouseMove(HWND owner, const RECT& bar, POINT p) {
  if (pressed_ == Part::None) return false;
  // Kept for Timer, which gets no pointer position and has to test whether the pointer is still on
  // the pressed part.
  pointer_ = p;
  if (pressed_ == Part::Thumb) {
    DragTo(owner, bar, p.y);
  } else if (pressed_ == Part::LineUp || pressed_ == Part::LineDown) {
    // An arrow shows pressed only while the pointer is on it.
    const bool over = HitTest(bar, p) == pressed_;
    if (over != over_) {
      over_ = over;
      Redraw(owner);
    }
  }
  return true;
}

bool FrameScrollBar::Timer(HWND owner, const RECT& bar, UINT id) {
  if (id != kScrollRepeatTimer) return false;
  // A tick that arrives after the press has ended stops the timer and steps nothing.
  if (pressed_ == Part::None) {
    KillTimer(owner, kScrollRepeatTimer);
    return true;
  }
  if (++ticks_ < kFirstRepeatTick) return true;
  // Only while the pointer stays where it pressed: on the arrow, or on
  // the same side of the thumb (the track pages until the thumb reaches it).
  if (HitTest(bar, pointer_) == pressed_) Step(owner);
  return true;
}

bool FrameScrollBar::ButtonUp(HWND owner) {
  if (pressed_ == Part::None) return false;
  // Read before Cancel resets pressed_. Cancel comes before the messages so that the owner handles
  // them with the press over and the capture given up.
  const bool dragged = pressed_ == Part::Thumb;
  Cancel(owner);
  if (dragged) SendMessage(owner, WM_VSCROLL, SB_THUMBPOSITION, MAKELONG(pos_, 0));
  SendMessage(owner, WM_VSCROLL, SB_ENDSCROLL, 0);
  return true;
}

void FrameScrollBar::Cancel(HWND owner) {
  if (pressed_ == Part::None) return;
  // Cleared before the redraw, so that the arrow is drawn raised and the thumb returns to the
  // place given by pos_. The early return above makes a repeated call harmless. No SB_ENDSCROLL is
  // sent from here.
  pressed_ = Part::None;
  KillTimer(owner, kScrollRepeatTimer);
  if (GetCapture() == owner) ReleaseCapture();
  Redraw(owner);
}

// The bar lies in the frame, which update regions do not cover, so the owner is asked to draw its
// frame at once.
void FrameScrollBar::Redraw(HWND owner) const { SendMessage(owner, WM_NCPAINT, 1, 0); }

void FrameScrollBar::Paint(HDC dc, const RECT& r, bool enabled) const {
  FillSolid(dc, r, kColorLightGray);
  const Layout l = LayoutOf(r);
  // A disabled bar, or one with nothing to scroll, shows gray arrows and no thumb.
  const bool active = enabled && max_ > 0;
  const bool on_up = pressed_ == Part::LineUp, on_down = pressed_ == Part::LineDown;
  DrawButton(dc, l.up, true, on_up && over_, active);
  DrawButton(dc, l.down, false, on_down && over_, active);
  if (active && l.has_thumb) {
    FillSolid(dc, l.thumb, kColorLightGray);
    DrawEdge3D(dc, l.thumb, true);
  }
}

}  // namespace vez
