// A native font file read back into what a host makes of it: the font's
// names and metrics, and its glyph entries with their codes, Unicode values,
// names, metrics, outline nodes and component references. For the tools
// that show a file (vez-proof, vez-dump --svg); the import never reads one.
//
// Leniency: the framing is read by NativeFileReader and a file it refuses
// is refused here. Inside, a record with a payload of the wrong size is left
// out and counted in `problems`; an outline's partial last node is dropped;
// records outside a glyph entry that belong in one are ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vez {

struct NativeNode {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint8_t type = 0;  // ntMoveTo, ntLineTo, ntCurveCtl1, ntCurveCtl2, ntCurveTo
};

struct NativeComponent {
  float m1 = 1, m2 = 0, m3 = 1, m4 = 0;  // 1 0 1 0 is the only matrix vez writes
  float dx = 0, dy = 0;                  // host units
  std::uint16_t code = 0;                // the component glyph's host code
};

struct NativeGlyph {
  std::uint16_t code = 0;
  std::optional<std::uint32_t> unicode;  // record 1250
  std::string name;                      // record 1232, empty when absent
  std::int16_t sideBearingShift = 0;     // record 1216
  std::int16_t advance = 0;              // record 1217
  std::vector<NativeNode> nodes;         // record 1201
  std::vector<NativeComponent> components;  // record 1224
};

struct NativeFontBox {
  std::int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

struct NativeFont {
  std::string familyName, fullName, subfamilyName;  // 8-bit Windows characters
  std::optional<NativeFontBox> box;
  std::optional<std::int16_t> ascender, descender;
  std::vector<NativeGlyph> glyphs;  // in file order
  unsigned kernPairs = 0;
  unsigned problems = 0;  // records left out for a payload of the wrong size

  // The first entry with this code (a host takes one glyph per code).
  const NativeGlyph* ByCode(std::uint16_t code) const;
  // The font's name for a heading: the full name, else the family name.
  const std::string& DisplayName() const;
};

// Reads the whole file. False with error ("PATH: offset N: what") when it is
// not a native font file or is cut short.
bool ReadNativeFont(const std::string& path, NativeFont& font, std::string& error);

}  // namespace vez
