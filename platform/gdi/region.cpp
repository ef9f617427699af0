/*
 * Does set algebra on a list of rectangles that are non-empty and do not overlap. Cutting a hole
 * out of a rectangle is the basic step: union, difference and exclusive-or are built on it, and
 * new area is appended only after the part already covered has been cut away. Neighbouring pieces
 * are not merged, so one area can be held as different lists.
 */
#include "platform/gdi/region.h"

#include <algorithm>

namespace vez {
namespace {

// Pieces of r outside hole: at most four bands (above, below, left, right).
void AppendDifference(const RECT& r, const RECT& hole, std::vector<RECT>* out) {
  RECT cut;
  if (!IntersectRect(&cut, &r, &hole)) {
    out->push_back(r);
    return;
  }
  // The upper and lower bands take the full width, the side bands just the height of the cut, so
  // the pieces do not overlap. For r (0,0,10,10) and hole (2,3,5,6) they are (0,0,10,3),
  // (0,6,10,10), (0,3,2,6) and (5,3,10,6): 30 + 40 + 6 + 15 = 91, which is 100 less the hole's 9.
  if (r.top < cut.top) out->push_back(RECT{r.left, r.top, r.right, cut.top});
  if (cut.bottom < r.bottom) out->push_back(RECT{r.left, cut.bottom, r.right, r.bottom});
  if (r.left < cut.left) out->push_back(RECT{r.left, cut.top, cut.left, cut.bottom});
  if (cut.right < r.right) out->push_back(RECT{cut.right, cut.top, r.right, cut.bottom});
}

}  // namespace

RECT Region::Box() const {
  RECT box{};
  for (const RECT& r : rects_) UnionRect(&box, &box, &r);
  return box;
}

bool Region::Contains(POINT p) const {
  return std::any_of(rects_.begin(), rects_.end(), [p](const RECT& r) { return PtInRect(&r, p); });
}

bool Region::Touches(const RECT& r) const {
  RECT cut;
  return std::any_of(rects_.begin(), rects_.end(),
                     [&](const RECT& own) { return IntersectRect(&cut, &own, &r); });
}

void Region::SetRect(const RECT& r) {
  rects_.clear();
  Add(r);
}

void Region::Offset(int dx, int dy) {
  for (RECT& r : rects_) OffsetRect(&r, dx, dy);
}

void Region::Add(const RECT& r) {
  if (!IsRectEmpty(&r)) rects_.push_back(r);
}

void Region::Unite(const RECT& r) {
  if (IsRectEmpty(&r)) return;
  Region piece(r);
  // What is left of the piece lies outside the region, so appending it keeps the rectangles
  // disjoint.
  piece.Subtract(*this);
  for (const RECT& p : piece.rects_) rects_.push_back(p);
}

void Region::Unite(const Region& other) {
  for (const RECT& r : other.rects_) Unite(r);
}

void Region::Intersect(const RECT& r) {
  std::vector<RECT> kept;
  RECT cut;
  for (const RECT& own : rects_) {
    if (IntersectRect(&cut, &own, &r)) kept.push_back(cut);
  }
  rects_ = std::move(kept);
}

void Region::Intersect(const Region& other) {
  std::vector<RECT> kept;
  RECT cut;
  for (const RECT& a : rects_) {
    // Both lists are disjoint in themselves, so the cuts of different pairs cannot overlap.
    for (const RECT& b : other.rects_) {
      if (IntersectRect(&cut, &a, &b)) kept.push_back(cut);
    }
  }
  rects_ = std::move(kept);
}

void Region::Subtract(const RECT& hole) {
  if (IsRectEmpty(&hole)) return;
  std::vector<RECT> kept;
  for (const RECT& own : rects_) AppendDifference(own, hole, &kept);
  rects_ = std::move(kept);
}

void Region::Subtract(const Region& other) {
  for (const RECT& r : other.rects_) Subtract(r);
}

void Region::Xor(const Region& other) {
  // Their part must be worked out from this region as it was, before the next Subtract changes it.
  // The two remainders share no point and can simply be joined.
  Region theirs = other;
  theirs.Subtract(*this);
  Subtract(other);
  for (const RECT& r : theirs.rects_) rects_.push_back(r);
}

bool operator==(const Region& a, const Region& b) {
  // Compares areas, not lists: a 10 by 10 square equals its two 5 by 10 halves, as nothing is left
  // in the exclusive-or.
  Region left = a;
  left.Xor(b);
  return left.IsEmpty();
}

}  // namespace vez
