/*
 * Describes the known record tags in one constant table: a display name, the kind of payload, and
 * how bracket records pair up. FindRecordInfo is the way into it. The dump uses the pairing to
 * follow nesting and the names for its lines, while the decoder picks a format by the payload
 * kind. A tag without a row is therefore unknown to both.
 */
#include "nativefile/native_records.h"

#include "nativefile/tag_stream.h"

namespace vez {
namespace {

using K = PayloadKind;

// Brackets need two rows that name each other, with opens set just on the opening one: 1230 names
// 1231 and opens, 1231 names 1230 and does not. The dump takes a row with a partner and no opens
// flag as a closing record, so a wrong flag would upset its stack. Rows without a partner hold 0.
// Row order has no meaning, but a tag may appear once, as a second row for it would not be
// reached.
constexpr RecordInfo kRecords[] = {
    {kTagFileStart, "file start", K::None, 0, false},
    {kEndRecordTag, "end", K::None, 0, false},
    {kTagFontStart, "font start", K::None, 0, false},
    {kTagFontEnd, "font end", K::None, 0, false},
    {kStringRecordTag, "text", K::Text, 0, false},
    {kTagInfoOpen, "font information", K::None, kTagInfoClose, true},
    {kTagInfoClose, "end of font information", K::None, kTagInfoOpen, false},
    {kTagGlyphsOpen, "glyphs", K::None, kTagGlyphsClose, true},
    {kTagGlyphsClose, "end of glyphs", K::None, kTagGlyphsOpen, false},
    {kTagEncodingOpen, "encoding", K::None, kTagEncodingClose, true},
    {kTagEncodingClose, "end of encoding", K::None, kTagEncodingOpen, false},
    {kTagKerningOpen, "kerning", K::None, kTagKerningClose, true},
    {kTagKerningClose, "end of kerning", K::None, kTagKerningOpen, false},
    {kTagEmptyOpen, "unexplained section (always empty)", K::None, kTagEmptyClose, true},
    {kTagEmptyClose, "end of the unexplained section", K::None, kTagEmptyOpen, false},
    {kTagEmptyMarker, "unexplained marker", K::None, 0, false},
    {kTagFullName, "full name", K::Text, 0, false},
    {kTagPostScriptName, "PostScript name", K::Text, 0, false},
    {kTagFamilyName, "family name", K::Text, 0, false},
    {kTagSubfamilyName, "subfamily name", K::Text, 0, false},
    {kTagItalicAngle, "italic angle", K::Float32, 0, false},
    {kTagUnderlinePosition, "underline position", K::Int16, 0, false},
    {kTagUnderlineThickness, "underline thickness", K::Int16, 0, false},
    {kTagFontBox, "font box", K::FontBox, 0, false},
    {kTagLegalNotice, "legal notice", K::Text, 0, false},
    {kTagAscender, "ascender", K::Int16, 0, false},
    {kTagDescender, "descender", K::Int16, 0, false},
    {kTagVersionString, "version", K::Text, 0, false},
    {kTagSymbolValue, "symbol value", K::UInt16, 0, false},
    {kTagFamilyValue, "family", K::FamilyValue, 0, false},
    {kTagFamilyNameAgain, "family name (again)", K::Text, 0, false},
    {kTagPanose, "panose", K::Panose, 0, false},
    {kTagFamilyClass, "family class", K::Byte, 0, false},
    {kTagFamilySubclass, "family subclass", K::Byte, 0, false},
    {kTagVendorId, "vendor", K::Chars, 0, false},
    {kTagEncodingEntry, "encoding entry", K::EncodingEntry, 0, false},
    {kTagGlyphCode, "code", K::UInt16, 0, false},
    {kTagOutline, "outline", K::Outline, 0, false},
    {kTagGlyphField1210, "unexplained glyph field, value", K::UInt16, 0, false},
    {kTagGlyphField1211, "unexplained glyph field, value", K::UInt16, 0, false},
    {kTagGlyphField1212, "unexplained glyph field, value", K::UInt16, 0, false},
    {kTagSideBearingShift, "side-bearing shift", K::Int16, 0, false},
    {kTagAdvanceWidth, "advance width", K::Int16, 0, false},
    {kTagComponents, "components", K::Components, 0, false},
    {kTagGlyphOpen, "glyph entry", K::None, kTagGlyphClose, true},
    {kTagGlyphClose, "end of glyph entry", K::None, kTagGlyphOpen, false},
    {kTagGlyphName, "glyph name", K::Chars, 0, false},
    {kTagGlyphUnicode, "unicode", K::UnicodeHex, 0, false},
    {kTagKernPair, "kerning pair", K::KernPair, 0, false},
};

}  // namespace

// A linear search that returns the first match. The pointer goes into the constant table, so it
// stays valid for the whole run and is not the caller's to free. Callers have to test for null,
// since a file may hold tags that have no row.
const RecordInfo* FindRecordInfo(std::uint16_t tag) {
  for (const RecordInfo& info : kRecords)
    if (info.tag == tag) return &info;
  return nullptr;
}

// Compares the whole value, not some of its bits: 32 gives "swiss", but 33 gives null. The decoder
// then prints the number alone and reports no problem.
const char* FamilyValueName(std::uint16_t value) {
  switch (value) {
    case 16: return "roman";
    case 32: return "swiss";
    case 48: return "modern";
    case 64: return "script";
    case 80: return "decorative";
    default: return nullptr;
  }
}

}  // namespace vez
