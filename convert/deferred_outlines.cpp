// Which outlines the conversion builds only on demand. A font larger than
// the code space keeps only the glyphs of the chosen blocks, and most of its
// glyphs never reach the file; their outlines are needed only when a
// composite copies them. So, within the two passes:
// - pass 1: a glyph that the subset will surely leave out (none of its
//   values is in a chosen block) or leave without a code (no value, and
//   the unmapped glyphs are not chosen) is read and checked, its nodes wait;
// - pass 2: a composite decomposed for a glyph the writer cannot write
//   waits too;
// - at the end every waiting outline the writer may write is built.
// The glyph layer builds a waiting outline exactly as at once; the guess of
// pass 1 only decides how much work waits, never what is written.
#include "convert/char_map_code_list.h"
#include "convert/true_type_file.h"
#include "truetype/table_records.h"

namespace vez {

bool TTrueTypeFile::MayDeferOutline(const TBlockNode& node) const {
  if (!defer_outlines_) return false;
  return glyph_has_code_.empty() ? PredictedOutOfFile(node) : !WriterMayReach(node);
}

bool TTrueTypeFile::PredictedOutOfFile(const TBlockNode& node) const {
  if (!SubsetTable || !HasUnicodeCmap) return false;
  if (node.key == 0) return true;  // the writer leaves glyph 0 out
  if (!node.info || !node.info->codes) return (*SubsetTable)[kUnmappedBlock].selected == 0;
  // As the reservation decides the exclusion: by every value up to the end.
  CodeListCursor cursor(*node.info->codes);
  while (!cursor.AtEnd()) {
    const std::uint16_t v = cursor.Next();
    if (v == 0) break;
    if (BlockSelected(v, kUnknownBlock)) return false;
  }
  return true;
}

void TTrueTypeFile::NoteGlyphsWithCodes() {
  glyph_has_code_.assign(std::size_t{1} << 16, false);
  for (std::uint16_t x = 1; x <= kMaxCode; ++x) glyph_has_code_[GlyphByCode[x]] = true;
}

bool TTrueTypeFile::WriterMayReach(const TBlockNode& node) const {
  if (node.key == 0 || (node.flags & nfExcluded) != 0) return false;
  return glyph_has_code_.empty() || glyph_has_code_[static_cast<std::uint16_t>(node.key)];
}

void TTrueTypeFile::BuildReachableOutlines() {
  for (TBlockNode* node = GlyphStore.head; node != nullptr; node = node->next) {
    if (node->PayloadPending() && WriterMayReach(*node)) BuildPendingPayload(node);
  }
}

const std::uint8_t* TTrueTypeFile::GlyphDataAgain(std::int16_t g) {
  const auto index = static_cast<std::uint16_t>(g);
  if (index >= GlyphLocations.size() || GlyphLocations[index].length <= 0) return nullptr;
  const TGlyphLocation location = GlyphLocations[index];
  const auto length = static_cast<std::uint32_t>(location.length);
  std::span<const std::uint8_t> glyf = TableData(GlyfTable());
  if (glyf.empty()) glyf = glyf_from_file_;
  if (location.offset > glyf.size() || length > glyf.size() - location.offset) return nullptr;
  return glyf.data() + location.offset;
}

}  // namespace vez
