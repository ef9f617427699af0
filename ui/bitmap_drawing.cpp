/*
 * Draws one image out of a strip of equally wide images laid side by side.
 */
#include "ui/bitmap_drawing.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/gdi/raduror.h"

namespace vez {

SIZE StripImageSize(HBITMAP strip, int count) {
  BITMAP info;
  if (count <= 0 || !GetObject(strip, &info)) return SIZE{};
  return SIZE{info.bmWidth / count, info.bmHeight};
}

void DrawStripImage(HDC dc, HBITMAP strip, int index, int count, int x, int y, int height) {
  const SIZE image = StripImageSize(strip, count);
  if (image.cx <= 0 || index < 0 || index >= count) return;
  HDC memory = RADUROR101();
  HGDIOBJ previous = SelectObject(memory, strip);
  if (previous == 0) return;
  // A negative height asks for the full image and larger values are capped, so images only shrink,
  // and only in height.
  const int h = height < 0 ? image.cy : std::min(height, image.cy);
  if (h == image.cy) {
    BitBlt(dc, x, y, image.cx, h, memory, index * image.cx, 0, SRCCOPY);
  } else {
    StretchBlt(dc, x, y, image.cx, h, memory, index * image.cx, 0, image.cx, image.cy, SRCCOPY);
  }
  // A bitmap can be selected into only one device context at a time, so the strip is given up
  // here.
  SelectObject(memory, previous);
}

}  // namespace vez
