// Lines, rectangles, rounded rectangles, ellipses, fills and inversion.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object_table.h"
#include "platform/gdi/surface_writer.h"

namespace vez {
namespace {

DcObject* Dc(HDC h) { return GdiObjectTable::Get().As<DcObject>(h); }

struct PenInfo {
  bool visible = false;
  COLORREF color = kColorBlack;
  int width = 1;
  int style = PS_SOLID;
};

PenInfo PenOf(const DcObject& dc) {
  auto* p = GdiObjectTable::Get().As<PenObject>(dc.attrs.pen);
  // A null pen and an unknown handle both give the default PenInfo with visible false, so callers
  // need only test that flag.
  if (p == nullptr || p->pen.lopnStyle == PS_NULL) return PenInfo{};
  return PenInfo{true, p->pen.lopnColor, p->pen.lopnWidth, p->pen.lopnStyle};
}

// Hollow brushes and unknown handles paint nothing.
bool BrushColorOf(HBRUSH h, COLORREF* out) {
  auto* b = GdiObjectTable::Get().As<BrushObject>(h);
  if (b == nullptr || b->brush.hollow) return false;
  *out = b->brush.lbColor;
  return true;
}

// Dotted pens draw every other pixel, dashed ones runs of 6 with gaps of 2.
bool PatternOn(int style, int step) {
  switch (style) {
    case PS_DOT: return step % 2 == 0;
    case PS_DASH: return step % 8 < 6;
    default: return true;
  }
}

void PenDot(SurfaceWriter& w, const PenInfo& pen, int x, int y) {
  if (pen.width <= 1) {
    w.Pixel(x, y, pen.color);
    return;
  }
  // The square is centred on the point as far as its width allows: width 3 covers x-1 to x+1,
  // width 4 covers x-2 to x+1.
  const int half = pen.width / 2;
  w.Fill(RECT{x - half, y - half, x - half + pen.width, y - half + pen.width}, pen.color);
}

// Bresenham from (x0, y0) towards (x1, y1), the end point left out.
void DrawLine(SurfaceWriter& w, const PenInfo& pen, int x0, int y0, int x1, int y1) {
  const int dx = std::abs(x1 - x0);
  // dy is kept negative, so err can hold the sum of both distances and each axis step adds its own
  // term.
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (int step = 0; x0 != x1 || y0 != y1; ++step) {
    // The step count starts at 0 for each line, so a dash pattern restarts at every segment of a
    // polyline.
    if (PatternOn(pen.style, step)) PenDot(w, pen, x0, y0);
    // Both tests use the same doubled error, so one pass may step in x and y together. From (0, 0)
    // to (4, 2), err starts at 2 and the dots fall on (0, 0), (1, 1), (2, 1) and (3, 2).
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// Horizontal extent [left, right) of a rounded rectangle on each row.
struct ShapeRows {
  int top = 0;
  std::vector<int> left, right;
  // Rows above and below the shape count as outside, which makes its first and last rows edges in
  // PaintShape.
  bool Has(int x, int y) const {
    const int i = y - top;
    return i >= 0 && i < static_cast<int>(left.size()) && x >= left[i] && x < right[i];
  }
};

ShapeRows RoundedRows(const RECT& r, int ew, int eh) {
  ShapeRows rows;
  rows.top = r.top;
  const int w = r.width();
  const int h = r.height();
  // The clamp needs w and h to be non-negative, which PaintShape ensures by turning away empty
  // rectangles. Corners can't grow beyond the rectangle itself.
  ew = std::clamp(ew, 0, w);
  eh = std::clamp(eh, 0, h);
  const double rx = ew / 2.0;
  const double ry = eh / 2.0;
  for (int y = r.top; y < r.bottom; ++y) {
    // Rows are measured at their pixel centres, which keeps the top and bottom curves symmetric.
    const double yc = y + 0.5;
    double dy = 0;
    if (yc < r.top + ry) dy = r.top + ry - yc;
    if (yc > r.bottom - ry) dy = yc - (r.bottom - ry);
    int inset = 0;
    if (dy > 0 && ry > 0) {
      const double t = std::min(1.0, dy / ry);
      // Circle equation scaled to the corner's radii. For a 10 by 10 ellipse, row 0 has dy = 4.5
      // and t = 0.9, so the inset is 5 - 5 * 0.436 = 2.82, rounded to 3, and the row spans [3, 7).
      inset = static_cast<int>(std::lround(rx - rx * std::sqrt(1.0 - t * t)));
    }
    rows.left.push_back(r.left + inset);
    // Rounding must not let the right end fall left of the left end; such a row becomes empty
    // instead.
    rows.right.push_back(std::max(r.left + inset, r.right - inset));
  }
  return rows;
}

// Fills the shape with the brush and draws its one-pixel outline with the pen.
void PaintShape(HDC h, const RECT& r, int ew, int eh) {
  DcObject* dc = Dc(h);
  if (dc == nullptr || IsRectEmpty(&r)) return;
  SurfaceWriter w(*dc);
  const ShapeRows rows = RoundedRows(r, ew, eh);
  const PenInfo pen = PenOf(*dc);
  COLORREF fill;
  const bool filled = BrushColorOf(dc->attrs.brush, &fill);
  for (int y = r.top; y < r.bottom; ++y) {
    const int i = y - r.top;
    // The fill goes first, so that the outline lies on top of it.
    if (filled) w.Fill(RECT{rows.left[i], y, rows.right[i], y + 1}, fill);
    if (!pen.visible) continue;
    for (int x = rows.left[i]; x < rows.right[i]; ++x) {
      // Testing the rows above and below closes the outline where the inset jumps: if one row
      // spans [3, 7) and the next [1, 9), pixels 1, 2, 7 and 8 of the second are edges. The pen's
      // width and style play no part here.
      const bool edge = x == rows.left[i] || x == rows.right[i] - 1 || !rows.Has(x, y - 1) ||
                        !rows.Has(x, y + 1);
      if (edge) w.Pixel(x, y, pen.color);
    }
  }
}

}  // namespace

POINT MoveTo(HDC h, int x, int y) {
  DcObject* dc = Dc(h);
  if (dc == nullptr) return POINT{};
  POINT old = dc->attrs.position;
  dc->attrs.position = POINT{x, y};
  return old;
}

bool LineTo(HDC h, int x, int y) {
  DcObject* dc = Dc(h);
  if (dc == nullptr) return false;
  const PenInfo pen = PenOf(*dc);
  if (pen.visible) {
    SurfaceWriter w(*dc);
    DrawLine(w, pen, dc->attrs.position.x, dc->attrs.position.y, x, y);
  }
  // The position moves even when the pen draws nothing. As DrawLine leaves out the end point, the
  // next LineTo draws it as its first pixel, and joined segments don't draw it twice.
  dc->attrs.position = POINT{x, y};
  return true;
}

bool Polyline(HDC h, const POINT* points, int count) {
  if (Dc(h) == nullptr || points == nullptr || count < 2) return false;
  // LineTo moves the DC's position, so the old one is kept here and put back after the last
  // segment.
  const POINT saved = MoveTo(h, points[0].x, points[0].y);
  for (int i = 1; i < count; ++i) LineTo(h, points[i].x, points[i].y);
  MoveTo(h, saved.x, saved.y);
  return true;
}

bool Rectangle(HDC h, int left, int top, int right, int bottom) {
  if (Dc(h) == nullptr) return false;
  PaintShape(h, RECT{left, top, right, bottom}, 0, 0);
  return true;
}

bool RoundRect(HDC h, int left, int top, int right, int bottom, int ellipse_w, int ellipse_h) {
  if (Dc(h) == nullptr) return false;
  PaintShape(h, RECT{left, top, right, bottom}, ellipse_w, ellipse_h);
  return true;
}

bool Ellipse(HDC h, int left, int top, int right, int bottom) {
  if (Dc(h) == nullptr) return false;
  // Corners as large as the whole rectangle meet in the middle, which turns the rounded rectangle
  // into an ellipse.
  PaintShape(h, RECT{left, top, right, bottom}, right - left, bottom - top);
  return true;
}

int FillRect(HDC h, const RECT* r, HBRUSH brush) {
  DcObject* dc = Dc(h);
  COLORREF color;
  if (dc == nullptr || r == nullptr) return 0;
  // A hollow or unknown brush counts as success with nothing painted; 0 is kept for a bad DC or a
  // null rectangle.
  if (!BrushColorOf(brush, &color)) return 1;
  SurfaceWriter(*dc).Fill(*r, color);
  return 1;
}

int FrameRect(HDC h, const RECT* r, HBRUSH brush) {
  DcObject* dc = Dc(h);
  COLORREF c;
  if (dc == nullptr || r == nullptr) return 0;
  if (IsRectEmpty(r) || !BrushColorOf(brush, &c)) return 1;
  SurfaceWriter w(*dc);
  // The four strips overlap at the corners, which does no harm because they share one colour.
  w.Fill(RECT{r->left, r->top, r->right, r->top + 1}, c);
  w.Fill(RECT{r->left, r->bottom - 1, r->right, r->bottom}, c);
  w.Fill(RECT{r->left, r->top, r->left + 1, r->bottom}, c);
  w.Fill(RECT{r->right - 1, r->top, r->right, r->bottom}, c);
  return 1;
}

bool FillRgn(HDC h, HRGN rgn, HBRUSH brush) {
  const Region* region = RegionOf(rgn);
  if (Dc(h) == nullptr || region == nullptr) return false;
  for (const RECT& r : region->rects()) FillRect(h, &r, brush);
  return true;
}

void InvertRect(HDC h, const RECT* r) {
  DcObject* dc = Dc(h);
  if (dc == nullptr || r == nullptr) return;
  SurfaceWriter(*dc).Invert(*r);
}

bool InvertRgn(HDC h, HRGN rgn) {
  const Region* region = RegionOf(rgn);
  if (Dc(h) == nullptr || region == nullptr) return false;
  // Inverting a pixel twice restores it, so this depends on the region's rectangles not
  // overlapping.
  for (const RECT& r : region->rects()) InvertRect(h, &r);
  return true;
}

void DrawFocusRect(HDC h, const RECT* r) {
  DcObject* dc = Dc(h);
  if (dc == nullptr || r == nullptr || IsRectEmpty(r)) return;
  SurfaceWriter w(*dc);
  auto dot = [&](int x, int y) { w.Invert(RECT{x, y, x + 1, y + 1}); };
  // One pattern around the frame, so corners are never inverted twice.
  for (int x = r->left; x < r->right; ++x) {
    if ((x - r->left) % 2 == 0) dot(x, r->top);
    // The offset of the last row enters the parity, so dots sit where the x and y offsets add up
    // to an even number. A frame one pixel high skips this row, as it is the top row again.
    if (r->bottom - 1 > r->top && (x - r->left + r->bottom - 1 - r->top) % 2 == 0) {
      dot(x, r->bottom - 1);
    }
  }
  // The corners were handled with the rows above, so the columns leave out the first and last row.
  for (int y = r->top + 1; y < r->bottom - 1; ++y) {
    if ((y - r->top) % 2 == 0) dot(r->left, y);
    if (r->right - 1 > r->left && (y - r->top + r->right - 1 - r->left) % 2 == 0) {
      dot(r->right - 1, y);
    }
  }
}

COLORREF SetPixel(HDC h, int x, int y, COLORREF c) {
  DcObject* dc = Dc(h);
  if (dc == nullptr) return kClrInvalid;
  SurfaceWriter w(*dc);
  if (!w.Visible(x, y)) return kClrInvalid;
  w.Pixel(x, y, c);
  return c & 0xFFFFFF;
}

COLORREF GetPixel(HDC h, int x, int y) {
  DcObject* dc = Dc(h);
  if (dc == nullptr) return kClrInvalid;
  SurfaceWriter w(*dc);
  if (!w.Visible(x, y)) return kClrInvalid;
  // Visible takes DC coordinates, but the surface is read directly and needs the origin added.
  return dc->surface->GetPixel(x + dc->origin.x, y + dc->origin.y);
}

bool PatBlt(HDC h, int x, int y, int w, int hgt, DWORD rop) {
  DcObject* dc = Dc(h);
  if (dc == nullptr) return false;
  // Negative sizes extend to the left or upwards: x = 10 with w = -4 becomes x = 6 with w = 4.
  if (w < 0) {
    x += w;
    w = -w;
  }
  if (hgt < 0) {
    y += hgt;
    hgt = -hgt;
  }
  COLORREF brush = kColorWhite;
  // The result can be ignored: on failure BrushColorOf leaves its output alone, so the pattern
  // stays white.
  BrushColorOf(dc->attrs.brush, &brush);
  const std::uint32_t p = Raster::ToPixel(brush) & 0xFFFFFF;
  const std::uint8_t code = static_cast<std::uint8_t>(rop >> 16);
  SurfaceWriter(*dc).ForEachRun(RECT{x, y, x + w, y + hgt},
                                [&](std::uint32_t* row, int, int x0, int x1) {
                                  for (int i = x0; i < x1; ++i) {
                                    // No source exists here, so 0 is passed for it; BitBlt only
                                    // comes this way with codes whose result doesn't depend on it.
                                    row[i] = 0xFF000000u | (ApplyRop3(code, p, 0, row[i]) & 0xFFFFFF);
                                  }
                                });
  return true;
}

}  // namespace vez
