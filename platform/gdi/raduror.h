// RADUROR routine 101 of the host family's drawing library: one memory
// device context that the whole program shares for copying bitmaps to the
// screen. A caller selects its bitmap, copies, and selects the previous
// bitmap back; the context is never released.
#pragma once

#include "platform/gdi/gdi_types.h"

namespace vez {

HDC RADUROR101();

}  // namespace vez
