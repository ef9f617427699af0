// Components placed by point numbers (TGlyphLayer): a record without
// ARGS_ARE_XY_VALUES places its component so that the component's point
// arg2 lies on point arg1 of the components placed before it. Points are
// counted as TrueType numbers them: a simple glyph's in order, a
// composite's those of its components in record order, each placed as the
// composite places it (the transform rounded to whole font units, then the
// offset), components cut off by a cycle counting none.
//
// Pass 2 notes, for every composite in its order, the composite's point
// count and the offsets of its own components placed by points, before its
// outline is built or left to wait. A look for a point goes down from a
// glyph to the component holding it, through components whose notes are
// taken already (the order visits them first), so what is noted does not
// depend on when an outline is built. The looks of one import share a
// budget of work; a point that the budget no longer reaches is not found,
// and its component keeps the offset (0, 0).
#include <algorithm>
#include <cmath>

#include "outline/component_record.h"
#include "outline/glyph_layer.h"

namespace vez {
namespace {

constexpr double kCoordinateLimit = 1 << 30;  // points beyond stop growing

std::int32_t RoundClamped(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<std::int32_t>(std::nearbyint(std::clamp(v, -kCoordinateLimit, kCoordinateLimit)));
}

std::uint32_t AddSaturated(std::uint32_t a, std::uint32_t b) {
  return b > ~std::uint32_t{0} - a ? ~std::uint32_t{0} : a + b;
}

}  // namespace

TGlyphLayer::TOffset TGlyphLayer::Placement(std::int16_t g, std::size_t record, const TComponentRecord& r) const {
  if (r.PlacedByPoints()) {
    const auto found = matched_offsets_.find(static_cast<std::uint16_t>(g));
    if (found == matched_offsets_.end() || record >= found->second.size()) return {};
    return {static_cast<double>(found->second[record].x), static_cast<double>(found->second[record].y)};
  }
  const double dx = r.arg1, dy = r.arg2;
  if (r.ScaledOffset()) return {r.a * dx + r.c * dy, r.b * dx + r.d * dy};
  return {dx, dy};
}

TGlyphLayer::TPoint32 TGlyphLayer::PlacePoint(const TComponentRecord& r, TOffset offset, TPoint32 p) {
  double x = p.x, y = p.y;
  if (r.Transformed()) {
    const double tx = r.a * x + r.c * y;
    const double ty = r.b * x + r.d * y;
    x = RoundClamped(tx);
    y = RoundClamped(ty);
  }
  return {RoundClamped(x + RoundClamped(offset.x)), RoundClamped(y + RoundClamped(offset.y))};
}

std::uint32_t TGlyphLayer::PointCountOf(std::int16_t g) {
  const auto index = static_cast<std::uint16_t>(g);
  std::span<const std::uint8_t> glyph = GlyphBytes(g, GlyphDataAgain(g));
  if (glyph.size() < kGlyphHeaderSize) return 0;
  const std::int16_t contours = ReadGlyphHeader(glyph).numberOfContours;
  if (contours > 0) return PeekPointCount(glyph, contours);
  if (contours != -1 || index >= point_counts_.size()) return 0;
  return point_counts_[index];
}

bool TGlyphLayer::SimplePoint(std::int16_t g, std::span<const std::uint8_t> glyph, std::uint32_t i, TPoint32& p) {
  if (lookup_glyph_ != g) {
    lookup_glyph_ = -1;
    lookup_parse_.Forget();
    lookup_parse_.FontPoints = 0;
    lookup_parse_.ContourCount = ReadGlyphHeader(glyph).numberOfContours;
    lookup_parse_.ReadPos = kGlyphHeaderSize;
    std::int16_t error = 0;
    if (!ReadPoints(lookup_parse_, glyph, error)) return false;
    AccumulatePoints(lookup_parse_);
    lookup_work_ += lookup_parse_.PointCount;
    lookup_glyph_ = g;
  }
  if (i >= lookup_parse_.PointCount) return false;
  p = {lookup_parse_.PointBuf[i].x, lookup_parse_.PointBuf[i].y};
  return true;
}

bool TGlyphLayer::GlyphPoint(std::int16_t g, std::uint32_t i, TPoint32& p) {
  std::vector<TLookupLevel>& levels = lookup_levels_;
  levels.clear();
  std::int16_t at = g;
  while (true) {
    if (lookup_work_ > kPointLookupWork) return false;
    std::span<const std::uint8_t> glyph = GlyphBytes(at, GlyphDataAgain(at));
    if (glyph.size() < kGlyphHeaderSize) return false;
    const std::int16_t contours = ReadGlyphHeader(glyph).numberOfContours;
    if (contours > 0) {
      if (!SimplePoint(at, glyph, i, p)) return false;
      break;
    }
    if (contours != -1) return false;
    GlyphCursor in(glyph, kGlyphHeaderSize);
    TComponentRecord r;
    bool found = false;
    for (std::size_t record = 0; !found; ++record) {
      ++lookup_work_;
      if (!ReadComponentRecord(in, r)) return false;
      const auto component = static_cast<std::int16_t>(r.glyph);
      const std::uint32_t count = CutOff(at, r.glyph) ? 0 : PointCountOf(component);
      if (i < count) {
        levels.push_back({r, Placement(at, record, r)});
        at = component;
        found = true;
      } else if ((r.flags & kMoreComponents) == 0) {
        return false;
      } else {
        i -= count;
      }
    }
  }
  for (auto level = levels.rbegin(); level != levels.rend(); ++level) p = PlacePoint(level->record, level->offset, p);
  return true;
}

void TGlyphLayer::NotePointNumbering(std::int16_t g, std::span<const std::uint8_t> glyph) {
  struct Placed {
    TComponentRecord record;
    TOffset offset;
  };
  // The components that hold the first points (a point number has 16
  // bits), with the points up to the end of each.
  constexpr std::uint32_t kNumberedPoints = 1u << 16;
  std::vector<Placed> placed;
  std::vector<std::uint32_t> ends;
  std::vector<TPoint32> offsets;  // by record, of those placed by points
  bool matched = false;
  std::uint32_t total = 0;
  GlyphCursor in(glyph, kGlyphHeaderSize);
  TComponentRecord r;
  for (std::size_t record = 0;; ++record) {
    if (!ReadComponentRecord(in, r)) break;
    const auto component = static_cast<std::int16_t>(r.glyph);
    const bool cut = CutOff(g, r.glyph);
    const std::uint32_t count = cut ? 0 : PointCountOf(component);
    TOffset offset;
    if (r.PlacedByPoints()) {
      matched = true;
      offsets.resize(record + 1);
      // The parent's point among the components placed so far.
      const auto i = static_cast<std::uint32_t>(r.arg1);
      TPoint32 parent, child;
      bool have = false;
      const auto holder = std::upper_bound(ends.begin(), ends.end(), i);
      if (holder != ends.end()) {
        const auto j = static_cast<std::size_t>(holder - ends.begin());
        const Placed& before = placed[j];
        have = GlyphPoint(static_cast<std::int16_t>(before.record.glyph), i - (j == 0 ? 0 : ends[j - 1]), parent);
        if (have) parent = PlacePoint(before.record, before.offset, parent);
      }
      if (have && !cut && GlyphPoint(component, static_cast<std::uint32_t>(r.arg2), child)) {
        child = PlacePoint(r, {}, child);
        offsets[record] = {RoundClamped(static_cast<double>(parent.x) - child.x),
                           RoundClamped(static_cast<double>(parent.y) - child.y)};
        offset = {static_cast<double>(offsets[record].x), static_cast<double>(offsets[record].y)};
      }
    } else {
      offset = Placement(g, record, r);
    }
    if (count != 0 && total < kNumberedPoints) {
      placed.push_back({r, offset});
      ends.push_back(AddSaturated(total, count));
    }
    total = AddSaturated(total, count);
    if ((r.flags & kMoreComponents) == 0) break;
  }
  const auto index = static_cast<std::uint16_t>(g);
  if (index >= point_counts_.size()) point_counts_.resize(index + 1u, 0);
  point_counts_[index] = total;
  if (matched) matched_offsets_[index] = std::move(offsets);
}

}  // namespace vez
