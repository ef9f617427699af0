// The program's icon, "VEZ_ICO": a 32 x 32 picture of the 16-colour palette
// in the text form of the bitmap resources (platform/gdi/picture16.h), the
// icon of the filter's main window class.
#pragma once

#include <string_view>

namespace vez {

inline constexpr const char* kProgramIconName = "VEZ_ICO";

std::string_view ProgramIconPicture();

}  // namespace vez
