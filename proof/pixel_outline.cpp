/*
 * Builds outlines as a list of points, a parallel list of tags and the index of each contour's
 * last point. The path calls all append through AddPoint, while only Close records a contour end.
 * BeginContour calls Close first, so a new contour finishes the previous one, but the last contour
 * needs a Close of its own.
 */
#include "proof/pixel_outline.h"

#include <algorithm>
#include <cmath>

namespace vez {
namespace {

constexpr double kSubpixels = 64;
// A quarter circle as a cubic: the control points lie this fraction of the
// radius along the tangents.
constexpr double kQuarterArc = 0.5522847498;

}  // namespace

void PixelOutline::AddPoint(OutlinePoint p, Tag tag) {
  // Rounds to the nearest 1/64 pixel: 1.5 becomes 96, and 0.01 (0.64 of a step) becomes 1.
  AddPoint(Point{std::lround(p.x * kSubpixels), std::lround(p.y * kSubpixels)}, tag);
}

void PixelOutline::AddPoint(Point p, Tag tag) {
  points_.push_back(p);
  tags_.push_back(tag);
}

void PixelOutline::BeginContour() {
  // Must come before open_ is set, because Close clears the flag.
  Close();
  open_ = true;
}

void PixelOutline::MoveTo(OutlinePoint p) {
  BeginContour();
  AddPoint(p, kOn);
}

void PixelOutline::LineTo(OutlinePoint p) { AddPoint(p, kOn); }

void PixelOutline::ConicTo(OutlinePoint c, OutlinePoint p) {
  AddPoint(c, kConic);
  AddPoint(p, kOn);
}

void PixelOutline::CubicTo(OutlinePoint c1, OutlinePoint c2, OutlinePoint p) {
  AddPoint(c1, kCubic);
  AddPoint(c2, kCubic);
  AddPoint(p, kOn);
}

void PixelOutline::Close() {
  if (!open_) return;
  if (contourEnds_.empty() ? points_.empty() : contourEnds_.back() + 1 == static_cast<int>(points_.size())) {
    open_ = false;  // a contour without points is no contour
    return;
  }
  // The index is inclusive: two rectangles in a row end at 3 and 7.
  contourEnds_.push_back(static_cast<int>(points_.size()) - 1);
  open_ = false;
}

void PixelOutline::Translate(long dx, long dy) {
  for (Point& p : points_) {
    p.x += dx;
    p.y += dy;
  }
}

// Control points count too, so the box can be larger than the curves themselves. The first point
// replaces the zero defaults, which keeps (0, 0) out of the box.
PixelBox PixelOutline::Box() const {
  PixelBox b;
  for (const Point& p : points_) {
    if (b.empty) {
      b = {p.x, p.y, p.x, p.y, false};
      continue;
    }
    b.xMin = std::min(b.xMin, p.x);
    b.yMin = std::min(b.yMin, p.y);
    b.xMax = std::max(b.xMax, p.x);
    b.yMax = std::max(b.yMax, p.y);
  }
  return b;
}

PixelOutline ToPixels(const GlyphOutline& outline, const PixelTransform& t) {
  PixelOutline out;
  for (const OutlineContour& c : outline.contours) {
    out.MoveTo(t.Apply(c.start));
    for (const OutlineSegment& s : c.segments) {
      if (s.cubic) out.CubicTo(t.Apply(s.c1), t.Apply(s.c2), t.Apply(s.end));
      else out.LineTo(t.Apply(s.end));
    }
  }
  out.Close();
  return out;
}

void AddRectangle(PixelOutline& out, OutlinePoint a, OutlinePoint b) {
  out.MoveTo(a);
  out.LineTo({b.x, a.y});
  out.LineTo(b);
  out.LineTo({a.x, b.y});
  out.Close();
}

void AddCircle(PixelOutline& out, OutlinePoint c, double r, bool clockwise) {
  const double k = kQuarterArc * r;
  const double s = clockwise ? -1 : 1;  // direction of travel in y
  out.MoveTo({c.x + r, c.y});
  out.CubicTo({c.x + r, c.y + s * k}, {c.x + k, c.y + s * r}, {c.x, c.y + s * r});
  out.CubicTo({c.x - k, c.y + s * r}, {c.x - r, c.y + s * k}, {c.x - r, c.y});
  out.CubicTo({c.x - r, c.y - s * k}, {c.x - k, c.y - s * r}, {c.x, c.y - s * r});
  out.CubicTo({c.x + k, c.y - s * r}, {c.x + r, c.y - s * k}, {c.x + r, c.y});
  out.Close();
}

void AddRing(PixelOutline& out, OutlinePoint centre, double radius, double width) {
  // The two circles run in opposite directions, so their windings cancel inside the inner one and
  // leave a hole. Radius 10 and width 4 give circles of 12 and 8; a width of twice the radius or
  // more leaves a full disc.
  AddCircle(out, centre, radius + width / 2, false);
  AddCircle(out, centre, std::max(0.0, radius - width / 2), true);
}

void AddLine(PixelOutline& out, OutlinePoint a, OutlinePoint b, double width) {
  double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
  if (len == 0) return;
  // The normal to the line, half the width long: from (0, 0) to (10, 0) with width 2 it is (0, 1),
  // so the corners lie at y 1 and -1. A zero length has no direction and would divide by zero.
  double nx = -dy / len * width / 2, ny = dx / len * width / 2;
  out.MoveTo({a.x + nx, a.y + ny});
  out.LineTo({a.x - nx, a.y - ny});
  out.LineTo({b.x - nx, b.y - ny});
  out.LineTo({b.x + nx, b.y + ny});
  out.Close();
}

}  // namespace vez
