// The glyph section of the native file: one glyph entry per code a glyph
// occupies, each bracketed by 1230 and 1231:
//   1200 code, 1250 Unicode value (4 hex digits; not for 0 or 0xFFFF),
//   1232 glyph name (see NameRecordFor), 1211 0, 1212 0, 1216 side-bearing
//   shift, 1217 advance width, 1210 0, then
//   pass 1: 1201 the outline nodes (simple glyphs, decomposed composites);
//   pass 2: 1201 empty and 1224 the component references, each naming its
//           component by code (composites stored as references).
// Entries follow the glyph store's order, and a glyph's codes ascend.
//
// A payload shorter than one outline node is no outline: the one-byte
// placeholder of a composite for which nothing could be assembled. In pass 1
// such a glyph is written as a glyph without outline (no 1201, the shift of
// an empty glyph), so the host never reads it as nodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/glyph_writer_index.h"
#include "convert/glyph_writer_metrics.h"
#include "convert/true_type_file.h"
#include "nativefile/tag_stream.h"
#include "truetype/status_link.h"

namespace vez {

constexpr int kOutlinePass = 1;    // simple glyphs and decomposed composites
constexpr int kReferencePass = 2;  // composites stored as references

class TGlyphWriter {
 public:
  // The indexes are built from the font's code space and store as they are
  // now; both must stay unchanged while the writer lives.
  TGlyphWriter(TTrueTypeFile& font, TTagStream& out);

  // One pass over the store (kOutlinePass or kReferencePass). Updates
  // GlyphsWritten and GlyphsSkipped and the status window's counters.
  void WriteGlyphs(int pass);

  const TGlyphCodeIndex& Codes() const { return codes_; }

  // Glyphs that got at least one entry, so far.
  struct WrittenGlyphs {
    std::uint16_t glyphs = 0;
    std::uint16_t compositesAsReferences = 0;
    std::uint16_t compositesAsOutlines = 0;
  };
  const WrittenGlyphs& Written() const { return written_; }

  // The payload of record 1232 for entry k (from 1) of the node at store
  // position `position`, at code x with Unicode value u; nothing when the
  // entry has no name record. The "space" of a second code 32 carries a
  // terminating zero byte; every other name is its characters only.
  std::optional<std::string> NameRecordFor(const TBlockNode& node, std::size_t position, std::uint16_t x,
                                           std::uint16_t u, int k);

 private:
  struct PlacedNode {
    const TBlockNode* node;
    std::size_t position;  // in store order, from 0
  };
  // One node of a pass: skipped, counted as left out, or written.
  void WriteNode(const TBlockNode& node, std::size_t position, int pass);
  void WriteEntry(const TBlockNode& node, std::size_t position, TCodeSlot slot, int k, int pass);
  void WriteOutline(const TBlockNode& node, int pass);
  // Whether the entry carries an outline record in this pass.
  static bool HasOutline(const TBlockNode& node, int pass);
  void WriteReferences(const TBlockNode& node);
  void ShowCounter(StatusField field, std::uint16_t value, std::optional<std::uint16_t>& shown);

  TTrueTypeFile& font_;
  TTagStream& out_;
  TGlyphCodeIndex codes_;
  TFirstNameIndex names_;
  THorizontalMetrics metrics_;
  // The composites met by the outline pass, for the reference pass; absent
  // until the outline pass ran.
  std::optional<std::vector<PlacedNode>> composites_;
  std::optional<std::uint16_t> shownGlyphs_;
  WrittenGlyphs written_;
  std::optional<std::uint16_t> shownSkipped_;
};

}  // namespace vez
