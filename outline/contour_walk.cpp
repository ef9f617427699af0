#include "outline/contour_walk.h"

#include "outline/node_encoding.h"
#include "outline/real_pair.h"
#include "outline/run_conversion.h"

namespace vez {
namespace {

TPointF ToReal(TPoint16 p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

// A point of the walk as a node. ScaleRealPoint rounds both quotients as
// ScaleReal does; an on-curve point of the glyph itself holds integer font
// units, whose quotients are those ScaleCoord rounds.
void PutPointNode(TGlyphStore& store, TPointF p, float unitDivisor, std::uint8_t type) {
  std::int16_t x, y;
  ScaleRealPoint(p, unitDivisor, x, y);
  PutNode(store, x, y, type);
}

}  // namespace

void TContourWalker::FindContours(const TGlyphParseState& glyph) {
  // A contour begins where the one before ends, as its end point says. An
  // end point that does not lie ahead (out of order, or past the last point)
  // lets the contour run to the glyph's last point.
  contours_.clear();
  std::uint32_t first = 0;
  std::size_t c = 0;
  while (true) {
    if (c < glyph.EndPts.size()) {
      std::uint32_t next = std::uint32_t{glyph.EndPts[c]} + 1;
      if (next > first && next <= glyph.LastPoint) {
        contours_.emplace_back(first, next - 1);
        first = next;
        ++c;
        continue;
      }
    }
    contours_.emplace_back(first, glyph.LastPoint);
    return;
  }
}

void TContourWalker::BuildSequence(const TGlyphParseState& glyph, std::uint32_t first,
                                   std::uint32_t last) {
  auto on = [&](std::uint32_t i) { return (glyph.FlagBuf[i] & kFlagOnCurve) != 0; };
  const bool startsOn = on(first);
  const bool rotated = !startsOn && last > first && on(last);
  startIsMidpoint_ = !startsOn && !rotated;
  count_ = std::size_t{last - first} + 1 + (startIsMidpoint_ ? 1 : 0);
  if (points_.size() < count_ + 1) {
    points_.resize(count_ + 1);
    onCurve_.resize(count_ + 1);
  }
  TPointF* points = points_.data();
  std::uint8_t* onCurve = onCurve_.data();
  // The glyph's points from .. to - 1 into the sequence from entry at on,
  // as a plain loop over both buffers.
  auto copy = [&](std::size_t at, std::uint32_t from, std::uint32_t to) {
    const TPoint16* source = glyph.PointBuf.data() + from;
    const std::uint8_t* flags = glyph.FlagBuf.data() + from;
    const std::size_t n = to - from;
    for (std::size_t k = 0; k < n; ++k) {
      points[at + k] = ToReal(source[k]);
      onCurve[at + k] = flags[k] & kFlagOnCurve;
    }
  };
  if (startsOn) {
    copy(0, first, last + 1);
  } else if (rotated) {
    copy(0, last, last + 1);
    copy(1, first, last);
  } else {
    TPointF a = ToReal(glyph.PointBuf[last]);
    TPointF b = ToReal(glyph.PointBuf[first]);
    points[0] = ToSinglePoint((static_cast<double>(a.x) + b.x) / 2.0, (static_cast<double>(a.y) + b.y) / 2.0);
    onCurve[0] = 1;
    copy(1, first, last + 1);
  }
}

void TContourWalker::EmitCurves(TGlyphStore& store, float unitDivisor, const TPointF* pts, int n) {
  cubics_.clear();
  ConvertRunCubics(pts, n, cubics_, tolerance_);
  for (const TCubic& c : cubics_) {
    std::int16_t x1, y1, x2, y2, x3, y3;
    ScaleRealPoint(c.P1, unitDivisor, x1, y1);
    ScaleRealPoint(c.P2, unitDivisor, x2, y2);
    ScaleRealPoint(c.P3, unitDivisor, x3, y3);
    // A curve's three nodes go in at once where they fit as the buffer is.
    if (std::uint8_t* at = store.AppendInPlace(3 * kNodeSize)) {
      WriteNode(at, x1, y1, ntCurveCtl1);
      WriteNode(at + kNodeSize, x2, y2, ntCurveCtl2);
      WriteNode(at + 2 * kNodeSize, x3, y3, ntCurveTo);
      continue;
    }
    PutNode(store, x1, y1, ntCurveCtl1);
    PutNode(store, x2, y2, ntCurveCtl2);
    PutNode(store, x3, y3, ntCurveTo);
  }
}

void TContourWalker::WalkSequence(TGlyphStore& store, float unitDivisor) {
  const TPointF start = points_[0];
  PutPointNode(store, start, unitDivisor, ntMoveTo);
  bool inRun = false;
  std::size_t runStart = 0;
  const std::size_t count = count_;
  for (std::size_t j = 1; j < count; ++j) {
    if (onCurve_[j] == 0) {
      if (!inRun) {
        runStart = j - 1;
        inRun = true;
      }
    } else if (inRun) {
      EmitCurves(store, unitDivisor, points_.data() + runStart, static_cast<int>(j - runStart));
      inRun = false;
    } else {
      PutPointNode(store, points_[j], unitDivisor, ntLineTo);
    }
  }
  if (inRun) {  // the closing curve, back onto the contour's first point
    points_[count] = start;
    EmitCurves(store, unitDivisor, points_.data() + runStart, static_cast<int>(count - runStart));
  }
}

void TContourWalker::Convert(TGlyphStore& store, const TGlyphParseState& glyph, float unitDivisor) {
  store.ResetBuffer();
  if (glyph.PointBuf.empty()) return;
  tolerance_ = RunTolerance(unitDivisor);
  FindContours(glyph);
  for (const auto& [first, last] : contours_) {
    BuildSequence(glyph, first, last);
    WalkSequence(store, unitDivisor);
  }
}

}  // namespace vez
