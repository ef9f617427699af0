// Deferred outlines of TGlyphLayer: the bounds that allow a glyph's nodes to
// wait, and the building of a waiting payload when it is asked for.
//
// A simple glyph waits after it was read and checked; a decomposed composite
// waits after pass 2 decided what it becomes (its flags are final). Built
// later, either comes out byte for byte as at once: the simple glyph from
// its own bytes, the composite from components that are final by then (pass
// 2 reaches them first). What a composite is made of is built first, with a
// stack rather than recursion, since composites may nest deeply.
#include <algorithm>
#include <vector>

#include "outline/component_ref.h"
#include "outline/glyph_cursor.h"
#include "outline/glyph_layer.h"
#include "outline/node_encoding.h"

namespace vez {
namespace {

// The most bytes one point can add to a payload: a move or line (5 bytes)
// per contour start and on-curve point, at most one curve (15 bytes) per
// off-curve point, and a contour that begins between two off-curve points
// adds its midpoint: 5 + 15 (k + 1) bytes for a contour of k points, which
// 35 k covers.
constexpr std::uint32_t kBytesPerPoint = 35;

bool IsReferenceList(const TBlockNode* node) {
  return (node->flags & nfComposite) != 0 && ReferenceCount(node->flags) > 0;
}

// Calls visit (at, component) for each component record of a composite
// that the assembly reads whole, in order, from the record at offset from
// (one the walk gave before, or the first), until visit returns false; at
// is the record's offset.
template <class Visit>
void ForEachComponentRecord(std::span<const std::uint8_t> glyph, std::size_t from, Visit&& visit) {
  GlyphCursor in(glyph, from);
  std::uint16_t flags = 0;
  do {
    const std::size_t at = in.pos();
    std::uint16_t component;
    if (!in.Word(flags) || !in.Word(component)) return;
    const std::size_t rest = ArgumentBytes(flags) + TransformBytes(flags);
    if (!in.Has(rest)) return;
    in.Skip(rest);
    if (!visit(at, static_cast<std::int16_t>(component))) return;
  } while ((flags & kMoreComponents) != 0);
}

// Whole nodes of a built payload, or the bound of a waiting one.
std::uint64_t NodeBytes(const TBlockNode* node) {
  if (node->PayloadPending()) return node->pendingBound;
  if (!node->HasPayload()) return 0;
  return node->size / kNodeSize * kNodeSize;
}

}  // namespace

std::uint32_t TGlyphLayer::SimpleOutlineBound(std::uint32_t pointCount) {
  // A point count read from the file has 16 bits: no overflow.
  return pointCount * kBytesPerPoint;
}

std::uint64_t TGlyphLayer::DecomposedBound(std::int16_t g, std::span<const std::uint8_t> glyph) const {
  // What the decomposition copies: each component's nodes, or for one kept
  // as references, the nodes of the glyphs it refers to.
  std::uint64_t bound = 0;
  ForEachComponentRecord(glyph, kGlyphHeaderSize, [&](std::size_t, std::int16_t component) {
    const TBlockNode* comp = PeekUsableComponent(g, static_cast<std::uint16_t>(component));
    if (comp == nullptr) return true;
    if (!comp->HasPayload() || !IsReferenceList(comp)) {
      bound += NodeBytes(comp);
    } else {
      for (std::size_t r = 0; r < comp->size / kComponentRefSize; ++r) {
        const TBlockNode* part = GlyphStore.Peek(DecodeComponentRef(comp->data.get() + r * kComponentRefSize).glyph);
        if (part != nullptr && !(part->HasPayload() && IsReferenceList(part))) bound += NodeBytes(part);
      }
    }
    // Past the largest payload the answer is known: it cannot wait.
    return bound <= TGlyphStore::kMaxPayload;
  });
  return bound;
}

TBlockNode* TGlyphLayer::FirstPendingPart(std::int16_t g, std::span<const std::uint8_t> glyph,
                                          PartCursor& cursor) const {
  // Building a part never makes an earlier one wait again: each look goes
  // on from where the last one stopped, so a composite's parts cost one walk.
  TBlockNode* found = nullptr;
  ForEachComponentRecord(glyph, cursor.record, [&](std::size_t at, std::int16_t component) {
    if (at != cursor.record) {
      cursor.record = at;
      cursor.reference = 0;
    }
    TBlockNode* comp = PeekUsableComponent(g, static_cast<std::uint16_t>(component));
    if (comp == nullptr) return true;
    if (comp->PayloadPending()) {
      found = comp;
      return false;
    }
    if (!comp->HasPayload() || !IsReferenceList(comp)) return true;
    for (; cursor.reference < comp->size / kComponentRefSize; ++cursor.reference) {
      const std::size_t r = cursor.reference;
      TBlockNode* part = GlyphStore.Peek(DecodeComponentRef(comp->data.get() + r * kComponentRefSize).glyph);
      if (part != nullptr && part->PayloadPending()) {
        found = part;
        return false;
      }
    }
    return true;
  });
  return found;
}

void TGlyphLayer::BuildPendingComponents(std::int16_t g, std::span<const std::uint8_t> glyph) {
  PartCursor cursor;
  while (TBlockNode* part = FirstPendingPart(g, glyph, cursor)) {
    BuildPendingPayload(part);
    if (part->PayloadPending()) return;  // it could not be built: leave the rest
  }
}

void TGlyphLayer::BuildPendingPayload(TBlockNode* node) {
  if (node == nullptr || !node->PayloadPending()) return;
  TBlockNode* const current = GlyphStore.current;
  const float scaleX = CompScaleX, scaleY = CompScaleY, scale01 = CompScale01, scale10 = CompScale10;
  // Depth first: a composite is built once all it is made of is built.
  // Every node pushed waits, and a built one never waits again, so the
  // pushes are bounded; a cycle (which the order of pass 2 rules out)
  // would end at that bound.
  struct Frame {
    TBlockNode* node;
    PartCursor parts;  // how far its parts are known to be built
  };
  std::vector<Frame> stack{{node, {}}};
  std::size_t pushes = 0;
  const std::size_t maxPushes = std::size_t{GlyphLocations.size()} + 1;
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (!top.node->PayloadPending()) {
      stack.pop_back();
      continue;
    }
    std::span<const std::uint8_t> glyph = GlyphBytes(top.node->key, GlyphDataAgain(top.node->key));
    TBlockNode* part = glyph.size() >= kGlyphHeaderSize && ReadGlyphHeader(glyph).numberOfContours == -1
                           ? FirstPendingPart(top.node->key, glyph, top.parts)
                           : nullptr;
    if (part != nullptr) {
      if (++pushes > maxPushes) break;
      stack.push_back({part, {}});
      continue;
    }
    BuildOwnPayload(top.node);
    stack.pop_back();
  }
  GlyphStore.current = current;
  CompScaleX = scaleX;
  CompScaleY = scaleY;
  CompScale01 = scale01;
  CompScale10 = scale10;
}

void TGlyphLayer::BuildOwnPayload(TBlockNode* node) {
  node->pendingBound = 0;
  // Nothing more can be kept: the conversion stops at its next check.
  if (GlyphStore.Exhausted()) return;
  std::span<const std::uint8_t> glyph = GlyphBytes(node->key, GlyphDataAgain(node->key));
  if (glyph.size() < kGlyphHeaderSize) return;
  const TGlyphHeader header = ReadGlyphHeader(glyph);
  pending_store_.ResetBuffer();
  if (header.numberOfContours > 0) {
    // Read and checked once already: it reads the same again.
    pending_parse_.Forget();
    pending_parse_.PointBudget = FontPointBudget(GlyfLength());
    pending_parse_.ContourCount = header.numberOfContours;
    pending_parse_.ReadPos = kGlyphHeaderSize;
    std::int16_t error = 0;
    if (!ReadPoints(pending_parse_, glyph, error)) return;
    AccumulatePoints(pending_parse_);
    walker_.Convert(pending_store_, pending_parse_, UnitDivisor);
    pending_parse_.Forget();
  } else {
    std::uint8_t refCount = 0;
    AssembleComposite(pending_store_, node->key, glyph, true, refCount);
  }
  // As the store keeps it: an exact copy, none when nothing was made.
  node->data.reset();
  node->size = 0;
  GlyphStore.StorePayload(node, pending_store_.buffer(), pending_store_.used);
}

}  // namespace vez
