// Region objects and the clip regions of device contexts.
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object_table.h"

namespace vez {
namespace {

// The pointer leads to the region inside the table's object, so writing through it changes what
// the handle stands for.
Region* Rgn(HRGN h) {
  auto* r = GdiObjectTable::Get().As<RegionObject>(h);
  return r == nullptr ? nullptr : &r->region;
}

DcObject* Dc(HDC h) { return GdiObjectTable::Get().As<DcObject>(h); }

int KindOf(const Region& r) {
  if (r.IsEmpty()) return NULLREGION;
  return r.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The DC's clip in DC coordinates; without one, everything it can reach.
Region CurrentClip(DcObject& dc) {
  if (dc.attrs.clip) return *dc.attrs.clip;
  // The visible region is in surface coordinates while attrs.clip is in DC coordinates, hence the
  // shift by the negative origin: with an origin of (100, 50), surface point (100, 50) becomes (0,
  // 0).
  Region all = dc.visible;
  all.Offset(-dc.origin.x, -dc.origin.y);
  return all;
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  GetStockObject(WHITE_BRUSH);  // the table's stock part comes first
  return GdiObjectTable::Get().Add(RegionObject{Region(RECT{left, top, right, bottom})});
}

HRGN CreateRectRgnIndirect(const RECT* r) {
  return r == nullptr ? 0 : CreateRectRgn(r->left, r->top, r->right, r->bottom);
}

bool SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
  Region* r = Rgn(rgn);
  if (r == nullptr) return false;
  r->SetRect(RECT{left, top, right, bottom});
  return true;
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
  Region* d = Rgn(dest);
  const Region* ra = Rgn(a);
  const Region* rb = Rgn(b);
  // RGN_COPY reads only a, so b may be an invalid handle in that mode alone.
  if (d == nullptr || ra == nullptr || (mode != RGN_COPY && rb == nullptr)) return RGN_ERROR;
  // Working on a copy lets dest be the same handle as a or b, and leaves dest untouched when the
  // mode is unknown.
  Region result = *ra;
  switch (mode) {
    case RGN_AND: result.Intersect(*rb); break;
    case RGN_OR: result.Unite(*rb); break;
    case RGN_XOR: result.Xor(*rb); break;
    case RGN_DIFF: result.Subtract(*rb); break;
    case RGN_COPY: break;
    default: return RGN_ERROR;
  }
  *d = std::move(result);
  return KindOf(*d);
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
  Region* r = Rgn(rgn);
  if (r == nullptr) return RGN_ERROR;
  r->Offset(dx, dy);
  return KindOf(*r);
}

int GetRgnBox(HRGN rgn, RECT* out) {
  Region* r = Rgn(rgn);
  if (r == nullptr || out == nullptr) return RGN_ERROR;
  *out = r->Box();
  return KindOf(*r);
}

bool PtInRegion(HRGN rgn, int x, int y) {
  Region* r = Rgn(rgn);
  return r != nullptr && r->Contains(POINT{x, y});
}

const Region* RegionOf(HRGN rgn) { return Rgn(rgn); }

int SelectClipRgn(HDC h, HRGN rgn) {
  DcObject* dc = Dc(h);
  if (dc == nullptr) return RGN_ERROR;
  if (rgn == 0) {
    dc->attrs.clip.reset();
  } else {
    Region* r = Rgn(rgn);
    if (r == nullptr) return RGN_ERROR;
    // The DC keeps its own copy, so later changes to rgn don't reach the clip.
    dc->attrs.clip = *r;
  }
  // Each function here that changes attrs.clip makes this call afterwards; a new one must do the
  // same.
  MarkClipDirty(*dc);
  return KindOf(CurrentClip(*dc));
}

int IntersectClipRect(HDC h, int left, int top, int right, int bottom) {
  DcObject* dc = Dc(h);
  if (dc == nullptr) return RGN_ERROR;
  // Without a clip this starts from the visible area, so the DC has an explicit clip from here on,
  // even if the rectangle changes nothing.
  Region clip = CurrentClip(*dc);
  clip.Intersect(RECT{left, top, right, bottom});
  dc->attrs.clip = std::move(clip);
  MarkClipDirty(*dc);
  return KindOf(*dc->attrs.clip);
}

int ExcludeClipRect(HDC h, int left, int top, int right, int bottom) {
  DcObject* dc = Dc(h);
  if (dc == nullptr) return RGN_ERROR;
  Region clip = CurrentClip(*dc);
  // Cutting a hole in the middle of a rectangle leaves several rectangles, which KindOf reports as
  // COMPLEXREGION.
  clip.Subtract(RECT{left, top, right, bottom});
  dc->attrs.clip = std::move(clip);
  MarkClipDirty(*dc);
  return KindOf(*dc->attrs.clip);
}

int GetClipBox(HDC h, RECT* out) {
  DcObject* dc = Dc(h);
  if (dc == nullptr || out == nullptr) return RGN_ERROR;
  const Region& eff = EffectiveClip(*dc);
  *out = eff.Box();
  // The effective clip is in surface coordinates, and callers expect DC coordinates; an empty box
  // is passed on unshifted.
  if (!IsRectEmpty(out)) OffsetRect(out, -dc->origin.x, -dc->origin.y);
  return KindOf(eff);
}

bool PtVisible(HDC h, int x, int y) {
  DcObject* dc = Dc(h);
  return dc != nullptr && EffectiveClip(*dc).Contains(POINT{x + dc->origin.x, y + dc->origin.y});
}

bool RectVisible(HDC h, const RECT* r) {
  DcObject* dc = Dc(h);
  if (dc == nullptr || r == nullptr) return false;
  // The caller's rectangle is const, so a copy is moved to surface coordinates for the test.
  RECT dev = *r;
  OffsetRect(&dev, dc->origin.x, dc->origin.y);
  return EffectiveClip(*dc).Touches(dev);
}

}  // namespace vez
