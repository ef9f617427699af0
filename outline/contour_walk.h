// The contour walk: a simple glyph's points (font units) into outline nodes
// (host units) in the store's assembly buffer.
//
// On-curve points become moves and lines; each run of off-curve points with
// its two bounding on-curve points becomes a cubic (or, when no single cubic
// follows it, one exact cubic per off-curve point). A contour that ends
// off-curve gets an explicit closing curve onto its first point; one that
// ends on-curve is closed implicitly. Point order and direction are kept.
//
// A contour whose first point is off-curve begins, as TrueType defines, at
// its last point when that one is on-curve (the contour rotated by one), and
// otherwise at the implied on-curve midpoint of its last and first points,
// to which its closing curve returns.
#pragma once

#include <vector>

#include "outline/cubic.h"
#include "outline/simple_glyph.h"
#include "truetype/glyph_store.h"

namespace vez {

class TContourWalker {
 public:
  // Resets the store's buffer and leaves the glyph's whole payload in it.
  void Convert(TGlyphStore& store, const TGlyphParseState& glyph, float unitDivisor);

 private:
  // The contours as the walk meets them: [first, last] point index pairs.
  void FindContours(const TGlyphParseState& glyph);
  void BuildSequence(const TGlyphParseState& glyph, std::uint32_t first, std::uint32_t last);
  void WalkSequence(TGlyphStore& store, float unitDivisor);
  // The run pts[0 .. n] (n - 1 off-curve points) as curves.
  void EmitCurves(TGlyphStore& store, float unitDivisor, const TPointF* pts, int n);

  std::vector<std::pair<std::uint32_t, std::uint32_t>> contours_;
  // One contour, beginning on-curve: its count_ points (each run's points
  // lie side by side, and are converted where they lie; one more entry
  // holds the closing curve's end) and whether each is on-curve.
  std::vector<TPointF> points_;
  std::vector<std::uint8_t> onCurve_;
  std::size_t count_ = 0;
  bool startIsMidpoint_ = false;
  std::vector<TCubic> cubics_;
  float tolerance_ = 0.0f;           // of the runs, in font units (RunTolerance)
};

}  // namespace vez
