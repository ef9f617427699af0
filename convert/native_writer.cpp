/*
 * Drives the writing of the whole native file. WriteNativeFile opens one TTagStream and hands it
 * from section to section, so the order of the calls is the order of the records. It does not test
 * the stream between sections, since the stream remembers its first failure. The glyph section's
 * counts and the font object's own counters together fill the caller's summary.
 */
#include "convert/native_writer.h"

#include "convert/font_records.h"
#include "convert/glyph_writer.h"
#include "convert/kern_writer.h"
#include "convert/status_texts.h"
#include "nativefile/native_records.h"
#include "nativefile/tag_stream.h"
#include "hostlib/text_ops.h"
#include "truetype/error_state.h"
#include "truetype/status_link.h"

namespace vez {

namespace {

constexpr char kLabelSkipped[] = "Skipped";

void WriteMarker(TTagStream& out, std::uint16_t tag) { out.WriteRecordHeader(tag, 0); }

void WriteFontInformation(TTrueTypeFile& font, TTagStream& out) {
  WriteMarker(out, kTagInfoOpen);
  WriteNameRecords(font, out);
  WriteFontBox(font, out);
  WritePostRecords(font, out);
  WriteClassRecords(font, out);
  WriteAscentDescent(font, out);
  WriteMarker(out, kTagInfoClose);
}

// Carries the results out of WriteGlyphSection, whose TGlyphWriter no longer exists when the
// summary is filled.
struct GlyphSectionCounts {
  TGlyphWriter::WrittenGlyphs written;
  std::uint32_t kernPairs = 0;
};

GlyphSectionCounts WriteGlyphSection(TTrueTypeFile& font, TTagStream& out) {
  SetStatusText(StatusField::Line2, kStatusWritingOutlines);
  WriteMarker(out, kTagGlyphsOpen);
  font.GlyphsWritten = 0;
  SetStatusNumber(StatusField::CountGlyphs, font.GlyphsWritten);
  font.GlyphsSkipped = 0;
  // From here on the middle counter shows the glyphs left out.
  if (font.SubsetTable) {
    SetStatusText(StatusField::LabelComposites, kLabelSkipped);
    SetStatusNumber(StatusField::CountComposites, font.GlyphsSkipped);
  }
  TGlyphWriter glyphs(font, out);
  // Both passes run on the same writer, so its counts and code index are read only after the
  // second.
  glyphs.WriteGlyphs(kOutlinePass);
  glyphs.WriteGlyphs(kReferencePass);
  WriteMarker(out, kTagGlyphsClose);

  GlyphSectionCounts counts{glyphs.Written(), 0};
  // Kerning needs the writer's codes and therefore runs while glyphs is still alive. Without pairs
  // not even the section's markers are written.
  if (font.KernPairCount != 0 && !font.KernPairs.empty()) counts.kernPairs = WriteKerning(font, out, glyphs.Codes());
  return counts;
}

}  // namespace

bool WriteNativeFile(TTrueTypeFile& font, const char* path, TNativeFileCounts* counts) {
  TTagStream out(path);
  // Tested before any section runs, because the sections change font values in place.
  if (!out.IsOK()) {
    font.SetError(kErrCreateNative, "");
    return false;
  }
  out.WriteHeader();
  WriteMarker(out, kTagFileStart);
  WriteMarker(out, kTagFontStart);
  WriteFontInformation(font, out);
  WriteEncodingSection(out);
  WriteMarker(out, kTagEmptyOpen);
  WriteMarker(out, kTagEmptyMarker);
  WriteMarker(out, kTagEmptyClose);
  const GlyphSectionCounts written = WriteGlyphSection(font, out);
  WriteMarker(out, kTagFontEnd);
  WriteMarker(out, kEndRecordTag);
  out.Close();

  // Asked again only after Close, so the answer covers every record down to the end record.
  if (!out.IsOK()) {
    // The stream kept its first failure; the file behind it is cut short.
    // It stays for whoever made its name to remove: removing it here
    // would free the name while that one still means to remove it.
    font.SetError(kErrCreateNative, "");
    return false;
  }
  // The four values in braces follow the field order of TNativeFileCounts, and that assignment
  // resets the remaining fields, so the single assignments must come after it. When writing fails,
  // the caller's counts stay untouched.
  if (counts != nullptr) {
    *counts = {font.GlyphsWritten, font.GlyphsSkipped, font.CompositesDone, written.kernPairs};
    counts->glyphsInFont = font.NumGlyphs;
    counts->glyphsWritten = written.written.glyphs;
    counts->leftOutBySubset = font.GlyphsLeftOutBySubset;
    counts->emptySkipped = font.EmptyGlyphsSkipped;
    counts->compositesAsReferences = written.written.compositesAsReferences;
    counts->compositesAsOutlines = written.written.compositesAsOutlines;
  }
  return true;
}

}  // namespace vez
