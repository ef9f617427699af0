// The raised and sunken edges of the interface's three-dimensional look:
// highlight top-left and shadow bottom-right, or the other way round.
#pragma once

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/geometry.h"

namespace vez {

// One pixel wide just inside r: the top row (without its last pixel) and
// the left column (without its last pixel) in the top-left colour, the
// bottom row and the right column whole in the other.
void DrawEdge3D(HDC dc, const RECT& r, bool raised, COLORREF light = kColorWhite,
                COLORREF dark = kColorGray);

}  // namespace vez
