// A glyph entry's outline as a host draws it: its own nodes, and for a
// composite stored as references the outlines of the glyphs it refers to by
// code, each moved by its reference's offset, the whole placed by the
// entry's side-bearing shift. Coordinates in host units, y up.
//
// Leniency: a node sequence that breaks the grammar is still drawn (a
// segment before any move starts a contour there; a curve end without its
// two control points takes the missing ones at the current point; a node
// of unknown type is skipped), a reference to a code without an entry, a
// reference chain deeper than kMaxComponentDepth and a matrix other than
// 1 0 1 0 (which vez never writes; it is drawn as 1 0 1 0) are left out or
// drawn plainly; each such case counts in `problems`.
#pragma once

#include <vector>

#include "nativefile/native_font.h"

namespace vez {

struct OutlinePoint {
  double x = 0, y = 0;
};

struct OutlineSegment {
  bool cubic = false;  // else a straight line to `end`
  OutlinePoint c1, c2, end;
};

// Closed implicitly: after its last segment the contour returns to start.
struct OutlineContour {
  OutlinePoint start;
  std::vector<OutlineSegment> segments;
};

struct GlyphOutline {
  std::vector<OutlineContour> contours;
  unsigned problems = 0;
  bool empty() const { return contours.empty(); }
};

// References within references are followed this deep, and one glyph
// draws at most this many referenced outlines in all (a file whose glyphs
// refer to each other many times over would otherwise ask for millions).
constexpr int kMaxComponentDepth = 8;
constexpr int kMaxComponentParts = 1024;

GlyphOutline ResolveGlyphOutline(const NativeFont& font, const NativeGlyph& glyph);

struct OutlineBounds {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  bool empty = true;
  void Add(OutlinePoint p);
};
// Of every point, control points included.
OutlineBounds BoundsOf(const GlyphOutline& outline);

}  // namespace vez
