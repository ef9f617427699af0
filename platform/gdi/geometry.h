// Points, sizes and rectangles of the window system and the drawing layer.
// A rectangle includes its left and top edges and excludes its right and
// bottom edges, as the window system's rectangles always do.
#pragma once

#include <algorithm>
#include <cstdint>

namespace vez {

struct POINT {
  int x = 0;
  int y = 0;
  friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const SIZE&, const SIZE&) = default;
};

struct RECT {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  friend bool operator==(const RECT&, const RECT&) = default;
};

inline void SetRect(RECT* r, int left, int top, int right, int bottom) {
  *r = RECT{left, top, right, bottom};
}
inline void SetRectEmpty(RECT* r) { *r = RECT{}; }
inline bool IsRectEmpty(const RECT* r) { return r->right <= r->left || r->bottom <= r->top; }
inline bool EqualRect(const RECT* a, const RECT* b) { return *a == *b; }
inline bool PtInRect(const RECT* r, POINT p) {
  return p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}
inline void OffsetRect(RECT* r, int dx, int dy) {
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
}
inline void InflateRect(RECT* r, int dx, int dy) {
  r->left -= dx;
  r->right += dx;
  r->top -= dy;
  r->bottom += dy;
}

// Both return false (and an empty result) when the outcome is empty.
inline bool IntersectRect(RECT* out, const RECT* a, const RECT* b) {
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    *out = RECT{};
    return false;
  }
  *out = r;
  return true;
}
inline bool UnionRect(RECT* out, const RECT* a, const RECT* b) {
  if (IsRectEmpty(a)) {
    *out = IsRectEmpty(b) ? RECT{} : *b;
  } else if (IsRectEmpty(b)) {
    *out = *a;
  } else {
    *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
  }
  return !IsRectEmpty(out);
}

// lParam packing of two 16-bit values (mouse positions, sizes).
inline std::int32_t MAKELONG(int low, int high) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(high & 0xFFFF) << 16) |
                                   static_cast<std::uint32_t>(low & 0xFFFF));
}
inline int LOWORD(std::intptr_t v) { return static_cast<int>(v & 0xFFFF); }
inline int HIWORD(std::intptr_t v) { return static_cast<int>((v >> 16) & 0xFFFF); }
// Signed halves, for coordinates that may be negative.
inline int LOSHORT(std::intptr_t v) { return static_cast<std::int16_t>(v & 0xFFFF); }
inline int HISHORT(std::intptr_t v) { return static_cast<std::int16_t>((v >> 16) & 0xFFFF); }
inline POINT MAKEPOINT(std::intptr_t v) { return POINT{LOSHORT(v), HISHORT(v)}; }

}  // namespace vez
