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
namespace {

constexpr std::size_t kValues = std::size_t{1} << 16;  // glyph indices, Unicode values

}  // namespace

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
  if (value_selected_.empty()) value_selected_.assign(kValues, -1);
  while (!cursor.AtEnd()) {
    const std::uint16_t v = cursor.Next();
    if (v == 0) break;
    std::int8_t& selected = value_selected_[v];
    if (selected < 0) selected = BlockSelected(v, kUnknownBlock) ? 1 : 0;
    if (selected != 0) return false;
  }
  return true;
}

void TTrueTypeFile::NoteGlyphsWithCodes() {
  // CodeOfGlyph gives the first code that holds the glyph, so one held at
  // code 0 as well has none.
  glyph_has_code_.assign(kValues, false);
  for (std::uint16_t x = 1; x <= kMaxCode; ++x) glyph_has_code_[GlyphByCode[x]] = true;
  glyph_has_code_[GlyphByCode[0]] = false;
  value_selected_.clear();
}

void TTrueTypeFile::ForgetCodeNotes() {
  glyph_has_code_.clear();
  value_selected_.clear();
}

bool TTrueTypeFile::HasCode(std::uint16_t g) const {
  if (defer_outlines_ && !glyph_has_code_.empty()) return glyph_has_code_[g];
  return CodeOfGlyph(g) != 0;
}

bool TTrueTypeFile::WriterMayReach(const TBlockNode& node) const {
  if (node.key == 0 || (node.flags & nfExcluded) != 0) return false;
  return HasCode(static_cast<std::uint16_t>(node.key));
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
