// 16-colour pictures written as text, the form the program's bitmap
// resources take: one line per pixel row, one hexadecimal digit per pixel
// naming a colour of the standard 16-colour palette:
//   0 black      4 dark blue     8 grey         C blue
//   1 dark red   5 dark magenta  9 red          D magenta
//   2 dark green 6 dark cyan     A green        E cyan
//   3 olive      7 light grey    B yellow       F white
// Blank lines and blanks around a row are ignored.
#pragma once

#include <string_view>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/raster.h"

namespace vez {

COLORREF Palette16(int index);

// False (out unchanged) when a row holds anything but digits, the rows
// differ in length, or there is no row at all.
bool ParsePicture16(std::string_view text, Raster* out);
// Whether ParsePicture16 would take the text, without making the picture.
bool IsPicture16(std::string_view text);

}  // namespace vez
