// An outline in pixel space, ready for the rasterizer: points in 1/64
// pixel, y up from the bottom edge of the picture it is drawn into, each
// point tagged on-curve, quadratic control or cubic control (the tags of
// FreeType's outlines), contours closed implicitly.
#pragma once

#include <cstdint>
#include <vector>

#include "nativefile/glyph_outline.h"

namespace vez {

// From font or host units (x right, y up) to pixels (y up).
struct PixelTransform {
  double scale = 1;  // pixels per unit
  double originX = 0, originY = 0;  // where the unit origin lands, in pixels
  OutlinePoint Apply(OutlinePoint p) const { return {p.x * scale + originX, p.y * scale + originY}; }
};

struct PixelBox {
  long xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // 1/64 pixel
  bool empty = true;
};

class PixelOutline {
 public:
  enum Tag : std::uint8_t { kOn = 1, kConic = 0, kCubic = 2 };  // FreeType's point tags
  struct Point {
    long x = 0, y = 0;  // 1/64 pixel
  };

  // Pixel coordinates.
  void MoveTo(OutlinePoint p);
  void LineTo(OutlinePoint p);
  void ConicTo(OutlinePoint c, OutlinePoint p);
  void CubicTo(OutlinePoint c1, OutlinePoint c2, OutlinePoint p);
  // Closes the contour in progress (also done by the next MoveTo).
  void Close();
  // A contour point by point, as FreeType's outlines hold them.
  void BeginContour();
  void AddPoint(Point p, Tag tag);
  void AddPoint(OutlinePoint p, Tag tag);  // pixels

  // Moves every point by whole 1/64 pixels.
  void Translate(long dx, long dy);
  PixelBox Box() const;
  bool empty() const { return points_.empty(); }

  const std::vector<Point>& points() const { return points_; }
  const std::vector<std::uint8_t>& tags() const { return tags_; }
  const std::vector<int>& contourEnds() const { return contourEnds_; }

 private:
  std::vector<Point> points_;
  std::vector<std::uint8_t> tags_;
  std::vector<int> contourEnds_;
  bool open_ = false;
};

// A native glyph's outline through a transform.
PixelOutline ToPixels(const GlyphOutline& outline, const PixelTransform& t);

// Shapes for marks: a filled rectangle, a circle (four cubics), a ring
// (circle with a hole) and a straight line of the given width, in pixels.
void AddRectangle(PixelOutline& out, OutlinePoint a, OutlinePoint b);
void AddCircle(PixelOutline& out, OutlinePoint centre, double radius, bool clockwise = false);
void AddRing(PixelOutline& out, OutlinePoint centre, double radius, double width);
void AddLine(PixelOutline& out, OutlinePoint a, OutlinePoint b, double width);

}  // namespace vez
