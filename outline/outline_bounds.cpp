/*
 * Computes the box of an outline by walking its nodes and widening an inverted empty box. Ends of
 * segments always count; a cubic's extrema are solved for only when a control point lies outside
 * the box so far.
 */
#include "outline/outline_bounds.h"

#include <algorithm>
#include <cmath>

#include "outline/node_encoding.h"

namespace vez {
namespace {

void Extend(TBox16& box, std::int16_t x, std::int16_t y) {
  box.xmin = std::min(box.xmin, x);
  box.ymin = std::min(box.ymin, y);
  box.xmax = std::max(box.xmax, x);
  box.ymax = std::max(box.ymax, y);
}

bool Outside(const TBox16& box, std::int16_t x, std::int16_t y) {
  return x < box.xmin || x > box.xmax || y < box.ymin || y > box.ymax;
}

// Widens [lo, hi] by the extrema of one coordinate of the cubic.
void ExtendByExtrema(std::int16_t& lo, std::int16_t& hi, int p0, int p1, int p2, int p3) {
  // These are the derivative's coefficients divided by 3, which keeps its roots. For 0, 100, 100,
  // 0 they are 0, -200, 100: the root 0.5 gives 75, so hi becomes 75, not the control's 100.
  TQuadRoots roots = QuadRoots(p3 - 3 * p2 + 3 * p1 - p0, 2 * (p0 - 2 * p1 + p2), p1 - p0);
  for (int r = 0; r < roots.count; ++r) {
    float v = ToSingle(EvalCubicCoord(p0, p1, p2, p3, roots.t[r]));
    if (v < lo) {
      lo = RoundToInt16(std::floor(v));
    } else if (v > hi) {
      hi = RoundToInt16(std::ceil(v));
    }
  }
}

}  // namespace

TQuadRoots QuadRoots(double A, double B, double C) {
  TQuadRoots r;
  if (A != 0.0) {
    double p = -B / (2.0 * A);
    double disc = p * p - C / A;
    // For A = 1, B = -1, C = 0.1875, p is 0.5 and disc 0.0625, giving 0.25 and 0.75; subtracting
    // root first keeps them ascending for either sign of A.
    if (disc > 0.0) {
      double root = std::sqrt(disc);
      r = {2, {p - root, p + root}};
    } else if (disc == 0.0) {
      r = {1, {p, 0.0}};
    }
  } else if (B != 0.0) {
    r = {1, {-C / B, 0.0}};
  }
  // Written as a negation so that a NaN counts as outside.
  auto outside = [](double t) { return !(t >= 0.0 && t <= 1.0); };
  while (r.count > 0 && outside(r.t[0])) {
    r.t[0] = r.t[1];
    --r.count;
  }
  if (r.count == 2 && outside(r.t[1])) r.count = 1;
  return r;
}

TBox16 CubicBounds(const TIntCubic& c) {
  TBox16 box{std::min(c.x0, c.x3), std::min(c.y0, c.y3), std::max(c.x0, c.x3), std::max(c.y0, c.y3)};
  ExtendByExtrema(box.xmin, box.xmax, c.x0, c.x1, c.x2, c.x3);
  ExtendByExtrema(box.ymin, box.ymax, c.y0, c.y1, c.y2, c.y3);
  return box;
}

TBox16 GlyphBounds(const std::uint8_t* payload, std::size_t size) {
  TBox16 box = kEmptyBounds;
  TOutlineNode start, c1, c2;
  for (std::size_t i = 0; i < size / kNodeSize; ++i) {
    TOutlineNode n = ReadNode(payload + i * kNodeSize);
    switch (n.type) {
      case ntMoveTo:
      case ntLineTo:
        Extend(box, n.x, n.y);
        start = n;
        break;
      case ntCurveCtl1:
        c1 = n;
        break;
      case ntCurveCtl2:
        c2 = n;
        break;
      case ntCurveTo:
        Extend(box, n.x, n.y);
        // A cubic stays within the hull of its four points. Both ends are in the box already, so
        // controls inside it mean the curve cannot widen it.
        if (Outside(box, c1.x, c1.y) || Outside(box, c2.x, c2.y)) {
          TBox16 cb = CubicBounds({start.x, start.y, c1.x, c1.y, c2.x, c2.y, n.x, n.y});
          Extend(box, cb.xmin, cb.ymin);
          Extend(box, cb.xmax, cb.ymax);
        }
        start = n;
        break;
      default:
        break;
    }
  }
  return box;
}

}  // namespace vez
