/*
 * Turns the glyph store into the glyph entries of the native file. WriteGlyphs picks the nodes of
 * a pass, WriteNode asks the code index for the node's codes one after another, and WriteEntry
 * frames the records of each code. The outline pass remembers the composites it meets with their
 * store positions, so a reference pass after it need not walk the store again. Both passes share
 * the name index, the running counts and the last numbers shown in the status window.
 */
#include "convert/glyph_writer.h"

#include <algorithm>
#include <vector>

#include "nativefile/native_records.h"
#include "hostlib/encodings.h"
#include "hostlib/text_ops.h"

namespace vez {

namespace {

constexpr char kSpaceName[] = "space";
constexpr std::uint16_t kSpaceCode = 32;
constexpr std::size_t kGlyphRefOffset = 24;  // the int16 glyph field of a component reference

// Low byte first whatever the machine's byte order: 0x0141 is stored as 41 01. GetWord reads the
// same layout.
void PutWord(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

std::uint16_t GetWord(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// A name the glyph carries: present and not empty.
const std::string* OwnName(const TBlockNode& node) {
  if (!node.info || !node.info->name || node.info->name->empty()) return nullptr;
  return &*node.info->name;
}

}  // namespace

TGlyphWriter::TGlyphWriter(TTrueTypeFile& font, TTagStream& out)
    : font_(font), out_(out), codes_(font), names_(font.GlyphStore), metrics_(font) {}

// An empty `shown` equals no value, so the first call sets the field even for 0.
void TGlyphWriter::ShowCounter(StatusField field, std::uint16_t value, std::optional<std::uint16_t>& shown) {
  // The field already shows this number: setting it again changes nothing.
  if (shown == value) return;
  shown = value;
  SetStatusNumber(field, value);
}

void TGlyphWriter::WriteGlyphs(int pass) {
  if (pass == kReferencePass && composites_) {
    // Only composites take part in this pass: the outline pass kept them.
    for (const PlacedNode& placed : *composites_) WriteNode(*placed.node, placed.position, pass);
    return;
  }
  // Starts an empty list on each outline pass. An empty list still counts as present, so for a
  // store without composites the reference pass ends at once instead of walking it.
  if (pass == kOutlinePass) composites_.emplace();
  std::size_t position = 0;
  for (const TBlockNode* node = font_.GlyphStore.head; node != nullptr; node = node->next, ++position) {
    // Excluded composites are kept too, because the reference pass is where they are counted as
    // skipped.
    if (pass == kOutlinePass && node->key != 0 && (node->flags & nfComposite) != 0)
      composites_->push_back({node, position});
    WriteNode(*node, position, pass);
  }
}

void TGlyphWriter::WriteNode(const TBlockNode& node, std::size_t position, int pass) {
  if (node.key == 0) {
    ShowCounter(StatusField::CountGlyphs, font_.GlyphsWritten, shownGlyphs_);
    return;
  }
  const bool composite = (node.flags & nfComposite) != 0;
  // This test comes before the exclusion test, so an excluded node is counted only in the pass it
  // belongs to, not in both.
  if (composite != (pass == kReferencePass)) return;
  if ((node.flags & nfExcluded) != 0) {
    ++font_.GlyphsSkipped;
    if (font_.SubsetTable != nullptr) ShowCounter(StatusField::CountComposites, font_.GlyphsSkipped, shownSkipped_);
    return;
  }
  // Glyph indices above 32767 are negative as signed 16-bit keys; the cast restores them, so
  // -25536 becomes 40000.
  const auto glyph = static_cast<std::uint16_t>(node.key);
  int k = 1;
  for (;; ++k) {
    const TCodeSlot slot = codes_.Nth(glyph, k);
    if (slot.code == 0) break;
    WriteEntry(node, position, slot, k, pass);
    ++font_.GlyphsWritten;
  }
  // k stops one past the last code. A glyph at codes 65 and 97 leaves the loop with k = 3, having
  // added 2 to GlyphsWritten but only 1 here.
  if (k > 1) {
    ++written_.glyphs;
    if (composite) ++written_.compositesAsReferences;
    else if (font_.WasDecomposed(glyph)) ++written_.compositesAsOutlines;
  }
  ShowCounter(StatusField::CountGlyphs, font_.GlyphsWritten, shownGlyphs_);
}

// The first entry can carry only the node's own name, and later ones only "space" or a library
// name found by Unicode value. A name held by an earlier node is withheld, except "space" at a
// later code 32. A glyph named "space" with codes 5 and 32 gets no name at 5 and the six-byte form
// at 32.
std::optional<std::string> TGlyphWriter::NameRecordFor(const TBlockNode& node, std::size_t position,
                                                       std::uint16_t x, std::uint16_t u, int k) {
  const std::string* own = OwnName(node);
  if (k == 1) {
    if (own == nullptr || names_.NamedBefore(*own, position)) return std::nullopt;
    if (*own == kSpaceName && x != kSpaceCode) return std::nullopt;
    return *own;
  }
  if (x == kSpaceCode) return std::string(kSpaceName, sizeof kSpaceName);  // with its zero byte
  if (own != nullptr) return std::nullopt;
  const BYTE* found = FINDREENCNAME(font_.NameByUnicode.data(), font_.NameByUnicode.size(), u);
  if (found == nullptr || found[0] == 0) return std::nullopt;
  // The library's name starts with its length byte, so the characters begin one byte further on.
  std::string name(reinterpret_cast<const char*>(found + 1), found[0]);
  if (names_.NamedBefore(name, position)) return std::nullopt;
  return name;
}

void TGlyphWriter::WriteEntry(const TBlockNode& node, std::size_t position, TCodeSlot slot, int k, int pass) {
  // Decided once, so that the side-bearing shift and the presence of the outline record cannot
  // disagree.
  const bool hasOutline = HasOutline(node, pass);
  {
    // The entry's small records reach the stream in one piece.
    TRecordBatch batch(out_);
    batch.Record(kTagGlyphOpen, nullptr, 0);
    batch.WordRecord(kTagGlyphCode, slot.code);
    if (slot.unicode != 0 && slot.unicode != kNoUnicode) {
      const std::string hex = WHEX(slot.unicode);
      batch.Record(kTagGlyphUnicode, hex.data(), static_cast<std::uint32_t>(hex.size()));
    }
    if (std::optional<std::string> name = NameRecordFor(node, position, slot.code, slot.unicode, k))
      batch.Record(kTagGlyphName, name->data(), static_cast<std::uint32_t>(name->size()));
    batch.WordRecord(kTagGlyphField1211, 0);
    batch.WordRecord(kTagGlyphField1212, 0);
    const TEntryMetrics metrics = metrics_.For(static_cast<std::uint16_t>(node.key), node.info, hasOutline);
    batch.WordRecord(kTagSideBearingShift, static_cast<std::uint16_t>(metrics.sideBearingShift));
    batch.WordRecord(kTagAdvanceWidth, static_cast<std::uint16_t>(metrics.advanceWidth));
    batch.WordRecord(kTagGlyphField1210, 0);
  }
  // Goes straight to the stream, so it has to wait until the batch's block has ended; otherwise
  // the outline could land ahead of the entry's small records.
  if (hasOutline) WriteOutline(node, pass);
  out_.WriteRecordHeader(kTagGlyphClose, 0);
}

bool TGlyphWriter::HasOutline(const TBlockNode& node, int pass) {
  // In pass 1 only whole nodes make an outline; pass 2 counts any payload.
  return pass == kOutlinePass ? node.HasPayload() && node.size >= kOutlineNodeSize : node.HasPayload();
}

void TGlyphWriter::WriteOutline(const TBlockNode& node, int pass) {
  if (pass == kOutlinePass) {
    // A refused header (a payload beyond a short record) must not let the
    // payload into the file without its frame.
    if (out_.WriteRecordHeader(kTagOutline, node.size)) out_.WriteData(node.data.get(), node.size);
    return;
  }
  out_.WriteRecordHeader(kTagOutline, 0);
  WriteReferences(node);
}

void TGlyphWriter::WriteReferences(const TBlockNode& node) {
  // The count in the flags, but never more references than the payload holds.
  const std::size_t count = std::min<std::size_t>(ReferenceCount(node.flags), node.size / kNativeComponentRefSize);
  if (count == 0) return;
  std::vector<std::uint8_t> written;
  written.reserve(count * kNativeComponentRefSize);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* ref = node.data.get() + i * kNativeComponentRefSize;
    const std::uint16_t code = codes_.First(GetWord(ref + kGlyphRefOffset));
    if (code == 0) continue;  // a component without a code cannot be named
    const std::size_t at = written.size();
    // The glyph index is replaced by the code in the copy only; the store's payload keeps its
    // indices.
    written.insert(written.end(), ref, ref + kNativeComponentRefSize);
    PutWord(written.data() + at + kGlyphRefOffset, code);
  }
  // The references are gathered first because the header needs their total size, known only after
  // those without a code have dropped out. If none is left, the entry keeps its empty outline
  // record and gets no component record.
  if (written.empty()) return;
  out_.WriteRecordHeader(kTagComponents, static_cast<std::uint32_t>(written.size()));
  for (std::size_t at = 0; at < written.size(); at += kNativeComponentRefSize)
    out_.WriteData(written.data() + at, kNativeComponentRefSize);
}

}  // namespace vez
