// Pieces of the host's code space that need no font object.
#pragma once

#include <cstdint>
#include <optional>

namespace vez {

// The code the host's standard encoding gives a Unicode value without
// looking at glyph names: the value itself up to 255, else the code of the
// 37 values above 255 that the encoding places in 1 to 255; else nothing.
std::optional<std::uint16_t> EightBitCodeOfValue(std::uint16_t u);

}  // namespace vez
