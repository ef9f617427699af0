/*
 * Flattens a glyph and the glyphs it refers to into one list of contours, and computes the box
 * around them. OutlineBuilder walks the glyph's own nodes first and then recurses into each
 * component with the offsets added up. A small state machine gathers control points until a curve
 * end completes a segment. Irregular input raises a counter and the walk goes on.
 */
#include "nativefile/glyph_outline.h"

#include <algorithm>

#include "nativefile/native_records.h"

namespace vez {
namespace {

class OutlineBuilder {
 public:
  OutlineBuilder(const NativeFont& font, GlyphOutline& out) : font_(font), out_(out) {}

  void glyph(const NativeGlyph& g, OutlinePoint offset, int depth) {
    nodes(g.nodes, offset);
    for (const NativeComponent& ref : g.components) {
      const NativeGlyph* part = font_.ByCode(ref.code);
      // The depth limit ends reference cycles: a glyph whose only component is itself is drawn
      // once and then 8 more times. parts_ is not reset between branches, so it also bounds glyphs
      // that fan out widely.
      if (part == nullptr || depth >= kMaxComponentDepth || parts_ >= kMaxComponentParts) {
        ++out_.problems;
        continue;
      }
      ++parts_;
      if (ref.m1 != 1.0f || ref.m2 != 0.0f || ref.m3 != 1.0f || ref.m4 != 0.0f) ++out_.problems;
      glyph(*part, {offset.x + ref.dx, offset.y + ref.dy}, depth + 1);
    }
  }

 private:
  void nodes(const std::vector<NativeNode>& list, OutlinePoint offset) {
    // Each glyph starts without an open contour, so its nodes cannot continue one left by the
    // glyph before.
    contour_ = nullptr;
    pendingControls_ = 0;
    for (const NativeNode& n : list) {
      OutlinePoint p{n.x + offset.x, n.y + offset.y};
      if (n.type == ntMoveTo) {
        if (pendingControls_ != 0) ++out_.problems;
        startContour(p);
        continue;
      }
      if (contour_ == nullptr) {
        ++out_.problems;
        startContour(p);
        // A line or curve end has been used up as the start point; a control point goes on to
        // node() and still shapes the coming curve.
        if (n.type == ntLineTo || n.type == ntCurveTo) continue;
      }
      node(n.type, p);
    }
    if (pendingControls_ != 0) ++out_.problems;
  }

  void startContour(OutlinePoint p) {
    out_.contours.push_back({p, {}});
    // Adding a contour may move the vector's storage, so the pointer is taken afresh after each
    // push_back.
    contour_ = &out_.contours.back();
    current_ = p;
    pendingControls_ = 0;
  }

  void node(std::uint8_t type, OutlinePoint p) {
    switch (type) {
      case ntLineTo:
        if (pendingControls_ != 0) ++out_.problems;
        pendingControls_ = 0;
        add({false, {}, {}, p});
        break;
      case ntCurveCtl1:
        if (pendingControls_ != 0) ++out_.problems;
        c1_ = p;
        c2_ = p;
        pendingControls_ = 1;
        break;
      case ntCurveCtl2:
        if (pendingControls_ != 1) {
          ++out_.problems;
          c1_ = current_;
        }
        c2_ = p;
        pendingControls_ = 2;
        break;
      case ntCurveTo:
        if (pendingControls_ != 2) {
          ++out_.problems;
          // A curve end straight after a move at (0,0) gets both control points at (0,0); after
          // one control point, only the second is filled in.
          if (pendingControls_ == 0) c1_ = current_;
          if (pendingControls_ < 2) c2_ = current_;
        }
        pendingControls_ = 0;
        add({true, c1_, c2_, p});
        break;
      default:
        ++out_.problems;
        break;
    }
  }

  void add(const OutlineSegment& s) {
    contour_->segments.push_back(s);
    current_ = s.end;
  }

  const NativeFont& font_;
  GlyphOutline& out_;
  OutlineContour* contour_ = nullptr;
  OutlinePoint current_, c1_, c2_;
  int pendingControls_ = 0;  // control points seen of the curve being read
  int parts_ = 0;            // referenced outlines drawn so far
};

}  // namespace

GlyphOutline ResolveGlyphOutline(const NativeFont& font, const NativeGlyph& glyph) {
  GlyphOutline out;
  // Only the outermost entry's shift counts: with shift 10 and a reference offset of 200, the part
  // is moved by 210, whatever its own shift.
  OutlineBuilder(font, out).glyph(glyph, {static_cast<double>(glyph.sideBearingShift), 0}, 0);
  return out;
}

void OutlineBounds::Add(OutlinePoint p) {
  // The first point replaces the zero defaults; otherwise every box would include the origin.
  if (empty) {
    xMin = xMax = p.x;
    yMin = yMax = p.y;
    empty = false;
    return;
  }
  xMin = std::min(xMin, p.x);
  yMin = std::min(yMin, p.y);
  xMax = std::max(xMax, p.x);
  yMax = std::max(yMax, p.y);
}

OutlineBounds BoundsOf(const GlyphOutline& outline) {
  OutlineBounds b;
  for (const OutlineContour& c : outline.contours) {
    b.Add(c.start);
    for (const OutlineSegment& s : c.segments) {
      // A line leaves its control points at (0,0), which would wrongly stretch the box.
      if (s.cubic) {
        b.Add(s.c1);
        b.Add(s.c2);
      }
      b.Add(s.end);
    }
  }
  return b;
}

}  // namespace vez
