#include "outline/contour_walk.h"

#include "outline/node_encoding.h"
#include "outline/run_conversion.h"

namespace vez {
namespace {

TPointF ToReal(TPoint16 p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

// An on-curve point of the glyph itself holds integer font units.
std::int32_t Whole(float v) { return static_cast<std::int32_t>(v); }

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
  auto point = [&](std::uint32_t i) { return WalkPoint{ToReal(glyph.PointBuf[i]), on(i)}; };
  sequence_.clear();
  startIsMidpoint_ = false;
  if (on(first)) {
    for (std::uint32_t i = first; i <= last; ++i) sequence_.push_back(point(i));
  } else if (last > first && on(last)) {
    sequence_.push_back(point(last));
    for (std::uint32_t i = first; i < last; ++i) sequence_.push_back(point(i));
  } else {
    TPointF a = ToReal(glyph.PointBuf[last]);
    TPointF b = ToReal(glyph.PointBuf[first]);
    sequence_.push_back({ToSinglePoint((static_cast<double>(a.x) + b.x) / 2.0,
                                       (static_cast<double>(a.y) + b.y) / 2.0),
                         true});
    startIsMidpoint_ = true;
    for (std::uint32_t i = first; i <= last; ++i) sequence_.push_back(point(i));
  }
}

void TContourWalker::EmitCurves(TGlyphStore& store, float unitDivisor) {
  cubics_.clear();
  ConvertRunCubics(run_.data(), static_cast<int>(run_.size()) - 1, cubics_, tolerance_);
  for (const TCubic& c : cubics_) {
    PutNode(store, ScaleReal(c.P1.x, unitDivisor), ScaleReal(c.P1.y, unitDivisor), ntCurveCtl1);
    PutNode(store, ScaleReal(c.P2.x, unitDivisor), ScaleReal(c.P2.y, unitDivisor), ntCurveCtl2);
    PutNode(store, ScaleReal(c.P3.x, unitDivisor), ScaleReal(c.P3.y, unitDivisor), ntCurveTo);
  }
}

void TContourWalker::WalkSequence(TGlyphStore& store, float unitDivisor) {
  const TPointF start = sequence_[0].p;
  if (startIsMidpoint_) {
    PutNode(store, ScaleReal(start.x, unitDivisor), ScaleReal(start.y, unitDivisor), ntMoveTo);
  } else {
    PutNode(store, ScaleCoord(Whole(start.x), unitDivisor), ScaleCoord(Whole(start.y), unitDivisor),
            ntMoveTo);
  }
  bool inRun = false;
  std::size_t runStart = 0;
  for (std::size_t j = 1; j < sequence_.size(); ++j) {
    const WalkPoint& w = sequence_[j];
    if (!w.onCurve) {
      if (!inRun) {
        runStart = j - 1;
        inRun = true;
      }
    } else if (inRun) {
      run_.clear();
      for (std::size_t k = runStart; k <= j; ++k) run_.push_back(sequence_[k].p);
      EmitCurves(store, unitDivisor);
      inRun = false;
    } else {
      PutNode(store, ScaleCoord(Whole(w.p.x), unitDivisor), ScaleCoord(Whole(w.p.y), unitDivisor),
              ntLineTo);
    }
  }
  if (inRun) {  // the closing curve, back onto the contour's first point
    run_.clear();
    for (std::size_t k = runStart; k < sequence_.size(); ++k) run_.push_back(sequence_[k].p);
    run_.push_back(start);
    EmitCurves(store, unitDivisor);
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
