// The kerning section of the native file: 263, one 1400 record per pair
// whose glyphs both have a code (left code, right code, value), 519.
//
// Values change sign on the way: a TrueType pair of -100 (the right glyph
// moves left) is written as 100 host units, divided by the unit divisor.
// Pairs are converted to codes and host units in place, so the section is
// written once per font object.
#pragma once

#include <cstdint>

#include "convert/glyph_writer_index.h"
#include "convert/true_type_file.h"
#include "nativefile/tag_stream.h"

namespace vez {

// The host value of a TrueType kerning value: -value / divisor, held as a
// single-precision real, then rounded (halves to even, saturated to 16 bits).
std::int16_t HostKernValue(std::int16_t value, float unitDivisor);

// Writes the section for the first KernPairCount pairs; gives the number of
// 1400 records written. Shows each pair's position on the status window,
// except for pairs of a glyph the store does not have.
std::uint32_t WriteKerning(TTrueTypeFile& font, TTagStream& out, const TGlyphCodeIndex& codes);

}  // namespace vez
