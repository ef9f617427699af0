// The scale from font units to host units, and the limits of the
// conversion pass (TTrueTypeFile::ConvertFont, convert_font.cpp).
#pragma once

#include <cstdint>

namespace vez {

// Above this many glyphs a Unicode font asks for a subset of its blocks.
constexpr std::uint16_t kMaxGlyphsWithoutSubset = 639;

// unitsPerEm divisible by 1000: u / 1000; else divisible by 1024: u / 1024;
// else u / 1000.0. So fonts land on 1000 or 1024 host units per em. 0 is
// not a valid unitsPerEm; the pass refuses such a font before asking.
float UnitDivisorFor(std::uint16_t unitsPerEm);

}  // namespace vez
