/*
 * Paints a one-pixel relief edge from four thin fills, using two solid brushes whose colours swap
 * between the raised and the sunken look.
 */
#include "platform/gdi/edge_drawing.h"

#include "platform/gdi/gdi.h"

namespace vez {
namespace {

void Fill(HDC dc, const RECT& r, HBRUSH brush) { FillRect(dc, &r, brush); }

}  // namespace

void DrawEdge3D(HDC dc, const RECT& r, bool raised, COLORREF light, COLORREF dark) {
  if (r.width() <= 0 || r.height() <= 0) return;
  HBRUSH top_left = CreateSolidBrush(raised ? light : dark);
  HBRUSH bottom_right = CreateSolidBrush(raised ? dark : light);
  Fill(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, top_left);
  Fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, top_left);
  Fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottom_right);
  Fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottom_right);
  // Both brushes were made for this call alone, so they are released after the last fill.
  DeleteObject(top_left);
  DeleteObject(bottom_right);
}

}  // namespace vez
