// Drawing the images of the toolkit's bitmaps: a bitmap holds a strip of
// equal images side by side, copied to the screen through the shared
// memory device context (RADUROR routine 101).
#pragma once

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/geometry.h"

namespace vez {

// The size of one image of a strip of count images (0 x 0 for no bitmap).
SIZE StripImageSize(HBITMAP strip, int count);

// Copies image index to (x, y); a smaller height squeezes it.
void DrawStripImage(HDC dc, HBITMAP strip, int index, int count, int x, int y, int height = -1);

}  // namespace vez
