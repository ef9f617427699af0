// An area of the plane as a set of disjoint rectangles: clip regions of
// device contexts and the update regions of windows.
#pragma once

#include <vector>

#include "platform/gdi/geometry.h"

namespace vez {

class Region {
 public:
  Region() = default;
  explicit Region(const RECT& r) { Add(r); }

  bool IsEmpty() const { return rects_.empty(); }
  const std::vector<RECT>& rects() const { return rects_; }
  // The smallest rectangle holding the whole region (empty when empty).
  RECT Box() const;
  bool Contains(POINT p) const;
  // True when some part of r lies in the region.
  bool Touches(const RECT& r) const;

  void Clear() { rects_.clear(); }
  void SetRect(const RECT& r);
  void Offset(int dx, int dy);
  void Unite(const RECT& r);
  void Unite(const Region& other);
  void Intersect(const RECT& r);
  void Intersect(const Region& other);
  void Subtract(const RECT& r);
  void Subtract(const Region& other);
  void Xor(const Region& other);

  friend bool operator==(const Region& a, const Region& b);

 private:
  void Add(const RECT& r);  // r must not overlap the region
  std::vector<RECT> rects_;
};

}  // namespace vez
