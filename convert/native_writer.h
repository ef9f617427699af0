// WriteNativeFile: the host's native font file for a converted font, in its
// fixed record order:
//   header; 1, 4; 257 font information (names, box, underline, italic
//   angle, OS/2 classification, ascender, descender) 513; 262 encoding 518;
//   266 1603 522 (an empty section); 259 glyph entries (outlines first, then
//   composites by reference) 515; 263 kerning pairs 519 when the font has
//   any; 5; the end record 2.
//
// The writer scales the head, post, OS/2 and hhea values and converts the
// kerning pairs in place: it runs once per font object, after ConvertFont.
#pragma once

#include <cstdint>

#include "convert/true_type_file.h"

namespace vez {

// What one file holds, for the batch converter's summary.
struct TNativeFileCounts {
  std::uint16_t glyphEntries = 0;      // glyph entries written (GlyphsWritten)
  std::uint16_t glyphsSkipped = 0;     // glyphs left out (GlyphsSkipped)
  std::uint16_t composites = 0;        // composites converted (CompositesDone)
  std::uint32_t kernPairsWritten = 0;  // 1400 records
  // What became of the font's glyphs: every glyph index is one of written,
  // left out by the subset, an empty glyph skipped, or without a code (the
  // rest, .notdef among them).
  std::uint16_t glyphsInFont = 0;           // maxp's numGlyphs
  std::uint16_t glyphsWritten = 0;          // glyphs with at least one entry
  std::uint16_t leftOutBySubset = 0;
  std::uint16_t emptySkipped = 0;
  std::uint16_t compositesAsReferences = 0;  // written composites, by how
  std::uint16_t compositesAsOutlines = 0;

  int WithoutCode() const { return glyphsInFont - glyphsWritten - leftOutBySubset - emptySkipped; }
};

// True when the whole file was written. False with ErrorCode 8437 (and no
// message) when the file cannot be created, or when any write to it failed
// (a full disk). A file cut short is no font for the host, but it is left
// where it is: the caller reserved its name and removes it, once, so that
// the name is never free while the caller still means to remove it.
bool WriteNativeFile(TTrueTypeFile& font, const char* path, TNativeFileCounts* counts = nullptr);

}  // namespace vez
