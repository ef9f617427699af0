/*
 * Turns a named bitmap resource into a bitmap object by finding its data, parsing that into a
 * raster and handing the raster to CreateBitmapFromRaster.
 */
#include "platform/gdi/bitmap_resource.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/picture16.h"
#include "platform/kernel/resources.h"

namespace vez {

HBITMAP LoadBitmap(HINSTANCE module, const char* name) {
  if (name == nullptr) return 0;
  const std::optional<std::string_view> data = FindResourceData(module, rtBitmap, name);
  Raster picture;
  if (!data || !ParsePicture16(*data, &picture)) return 0;
  return CreateBitmapFromRaster(picture);
}

}  // namespace vez
