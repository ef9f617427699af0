/*
 * Runs pass 1 for one glyph and resets the state that both passes share. ParseGlyph gets the
 * glyph's bytes, decodes the header, claims a store node and branches on the contour count:
 * outline, empty glyph or composite. Parse and CurrentNode carry the glyph's state into
 * ParseSimpleGlyph, so they are set before it is called. That method either builds the nodes at
 * once or checks the points and leaves a size bound in the node for BuildPendingPayload.
 */
#include "outline/glyph_layer.h"

#include <string>

#include "outline/real_math.h"
#include "truetype/error_state.h"
#include "truetype/field_codes.h"
#include "truetype/status_link.h"

namespace vez {

TGlyphLayer::~TGlyphLayer() { TGlyphLayer::Done(); }

void TGlyphLayer::Clear() {
  TTrueTypeReader::Clear();
  glyf_table_ = -1;
  GlyphStore.Init(TGlyphStore::kInitialCapacity);
  pending_store_.Init(TGlyphStore::kInitialCapacity);
  pending_parse_ = TGlyphParseState{};
  ComponentGraph.Init();
  UnitDivisor = 1.0f;
  PasteComposites = false;
  CompositesDone = 0;
  decomposed_.clear();
  CompScaleX = CompScaleY = 1.0f;
  CompScale01 = CompScale10 = 0.0f;
  Parse = TGlyphParseState{};
  CurrentNode = nullptr;
  ForgetComponentNotes();
}

void TGlyphLayer::NoteDecomposed(std::int16_t g) {
  // Through uint16 first, as glyph indices above 32767 arrive negative: g = -1 means index 65535,
  // not a huge size_t.
  const std::size_t index = static_cast<std::uint16_t>(g);
  if (decomposed_.size() <= index) decomposed_.resize(index + 1);
  decomposed_[index] = true;
}

void TGlyphLayer::Done() {
  glyf_table_ = -1;
  decomposed_.clear();
  GlyphStore.Done();
  pending_store_.Done();
  pending_parse_ = TGlyphParseState{};
  ComponentGraph.Done();
  Parse = TGlyphParseState{};
  CurrentNode = nullptr;
  ForgetComponentNotes();
  TTrueTypeReader::Done();
}

// These notes are kept by glyph index and hold for one font only, so Clear and Done both drop
// them. The lookup glyph is 32 bits wide: its -1 equals no 16-bit index.
void TGlyphLayer::ForgetComponentNotes() {
  cut_components_.clear();
  point_matching_ = false;
  point_counts_.clear();
  matched_offsets_.clear();
  lookup_work_ = 0;
  lookup_parse_ = TGlyphParseState{};
  lookup_glyph_ = -1;
  lookup_levels_.clear();
}

std::int16_t TGlyphLayer::ScaleCoord(std::int32_t v) const { return vez::ScaleCoord(v, UnitDivisor); }

// A missing table is answered with 0, which is cached like any other index; only -1 starts a
// search.
int TGlyphLayer::GlyfTable() const {
  // The directory is read once, when the file is opened (which clears this).
  if (glyf_table_ < 0) glyf_table_ = FindTable(kTagGlyf);
  return glyf_table_;
}

std::uint32_t TGlyphLayer::GlyfLength() const {
  const TTableEntry* glyf = Entry(GlyfTable());
  return glyf != nullptr ? glyf->length : 0;
}

std::span<const std::uint8_t> TGlyphLayer::GlyphBytes(std::int16_t g, const std::uint8_t* data) const {
  auto index = static_cast<std::uint16_t>(g);
  if (data == nullptr || index >= GlyphLocations.size()) return {};
  const TGlyphLocation& loc = GlyphLocations[index];
  if (loc.length <= 0) return {};
  // The sum is taken in 64 bits: offset 0xFFFFFFF0 with length 0x20 would wrap to 0x10 in 32 bits
  // and pass the check.
  const TTableEntry* glyf = Entry(GlyfTable());
  // A location running past the glyf table is a glyph without data.
  if (glyf == nullptr || std::uint64_t{loc.offset} + std::uint64_t(loc.length) > glyf->length) return {};
  // The offset is not added, since data already points at the glyph's first byte.
  return {data, static_cast<std::size_t>(loc.length)};
}

TGlyphHeader TGlyphLayer::ReadGlyphHeader(std::span<const std::uint8_t> glyph) {
  // Read into a record of its own: the glyph's bytes may be shared with
  // other glyphs and must read the same in pass 2. Five big-endian 16-bit
  // fields (the glyph header's field codes).
  static_assert(sizeof(kGlyphHeaderCodes) / sizeof(kGlyphHeaderCodes[0]) == 5);
  auto field = [&](std::size_t at) {
    // Bytes FF FF give 65535 and then -1, the contour count of a composite.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(glyph[at] << 8 | glyph[at + 1]));
  };
  return {field(0), field(2), field(4), field(6), field(8)};
}

bool TGlyphLayer::ParseGlyph(std::int16_t g, const std::uint8_t* data) {
  Parse.Forget();
  std::span<const std::uint8_t> glyph = GlyphBytes(g, data);
  // No data is a valid empty glyph: it succeeds without a store node or graph entry.
  if (glyph.empty()) return true;
  if (glyph.size() < kGlyphHeaderSize) {
    SetError(kErrGlyfData, "");
    return false;
  }
  TGlyphHeader header = ReadGlyphHeader(glyph);
  Parse.PointBudget = FontPointBudget(GlyfLength());
  Parse.ReadPos = kGlyphHeaderSize;
  Parse.ContourCount = header.numberOfContours;

  CurrentNode = GlyphStore.FindOrAppend(g);
  if (CurrentNode == nullptr) {
    SetError(kErrFontMapping, "");
    return false;
  }
  TGlyphInfo& info = *CurrentNode->info;
  info.xMin = header.xMin;
  info.yMin = header.yMin;
  info.xMax = header.xMax;
  info.yMax = header.yMax;
  SetStatusNumber(StatusField::CountGlyphs, static_cast<std::uint16_t>(g));

  if (Parse.ContourCount > 0) {
    ComponentGraph.AddGlyph(g);
    return ParseSimpleGlyph(glyph);
  }
  if (Parse.ContourCount == 0) {
    // A simple glyph without contours: an empty glyph, whatever follows
    // its header.
    ComponentGraph.AddGlyph(g);
    return true;
  }
  return RegisterComposite(g, glyph);
}

bool TGlyphLayer::ParseSimpleGlyph(std::span<const std::uint8_t> glyph) {
  // A glyph whose outline may wait, and surely fits when it is built, is
  // only checked now: the same errors, no coordinates.
  const bool wait = SimpleOutlineBound(PeekPointCount(glyph, Parse.ContourCount)) <= TGlyphStore::kMaxPayload &&
                    GlyphStore.buffer() != nullptr && pending_store_.buffer() != nullptr &&
                    MayDeferOutline(*CurrentNode);
  std::int16_t error = 0;
  if (!(wait ? CheckPoints(Parse, glyph, error) : ReadPoints(Parse, glyph, error))) {
    SetError(error != 0 ? error : std::int16_t{kErrGlyfData}, "");
    return false;
  }
  if (wait) {
    CurrentNode->pendingBound = SimpleOutlineBound(Parse.PointCount);
    Parse.Forget();
    return true;
  }
  CurrentNode->pendingBound = 0;
  // BuildOwnPayload repeats this sequence of read, accumulate and convert; change both together,
  // or a deferred outline no longer equals one built at once.
  AccumulatePoints(Parse);
  walker_.Convert(GlyphStore, Parse, UnitDivisor);
  GlyphStore.StoreBuffer(CurrentNode);
  Parse.Forget();
  return true;
}

bool TGlyphLayer::HasCode(std::uint16_t g) const { return CodeOfGlyph(g) != 0; }

bool TGlyphLayer::MayDeferOutline(const TBlockNode&) const { return false; }

// Goes with MayDeferOutline: a class that lets glyphs wait must override this too, as null makes
// GlyphBytes empty and BuildOwnPayload then stores nothing.
const std::uint8_t* TGlyphLayer::GlyphDataAgain(std::int16_t) { return nullptr; }

}  // namespace vez
