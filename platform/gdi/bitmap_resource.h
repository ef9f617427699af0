// Bitmaps from a module's resources. A bitmap resource is a 16-colour
// picture in text form (picture16.h).
#pragma once

#include "platform/gdi/gdi_types.h"

namespace vez {

// 0 when the module has no such bitmap or its picture is malformed.
HBITMAP LoadBitmap(HINSTANCE module, const char* name);

}  // namespace vez
