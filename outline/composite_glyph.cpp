// The composite glyphs of TGlyphLayer: registration in pass 1 and the
// conversion in pass 2, in the order of the dependency graph.
//
// Pass 2 decomposes a composite (its components' outlines copied, shifted or
// transformed) when a component has a scale or matrix, when PasteComposites
// is on, or when the composite cannot be kept as references: a component is
// itself a composite, is excluded, has no code (the writer leaves out
// references to glyphs without a code), has no node or is cut off by a
// cycle (the composite keeps the components that exist), is placed by point
// numbers, or there are more components than a reference list holds.
// Otherwise the composite becomes a list of component references.
//
// A composite on a cycle (its graph's order visits it last) does without
// the components on the same cycle.
//
// A component that is itself a list of references is copied as the outline
// its references make: each referenced glyph's nodes shifted by that
// reference's offset. A decomposed composite of which nothing could be
// assembled ends without payload rather than with its placeholder byte,
// which is no outline.
#include <algorithm>
#include <string>

#include "outline/component_record.h"
#include "outline/component_ref.h"
#include "outline/glyph_cursor.h"
#include "outline/glyph_layer.h"
#include "outline/node_encoding.h"
#include "truetype/error_state.h"
#include "truetype/status_link.h"

namespace vez {
namespace {

constexpr std::uint8_t kPlaceholderByte = 0;

std::int16_t Add16(std::int16_t a, std::int16_t b) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(a + b));
}

bool IsReferenceList(const TBlockNode* node) {
  return (node->flags & nfComposite) != 0 && ReferenceCount(node->flags) > 0;
}

// Calls visit with each outline node of a component, in order, until visit
// returns false (a full buffer).
template <class Visit>
bool ForEachComponentNode(TGlyphStore& store, TBlockNode* comp, Visit&& visit) {
  if (!comp->HasPayload()) return true;
  if (!IsReferenceList(comp)) {
    for (std::size_t i = 0; i < comp->size / kNodeSize; ++i) {
      if (!visit(ReadNode(comp->data.get() + i * kNodeSize))) return false;
    }
    return true;
  }
  for (std::size_t r = 0; r < comp->size / kComponentRefSize; ++r) {
    TComponentRef ref = DecodeComponentRef(comp->data.get() + r * kComponentRefSize);
    TBlockNode* part = store.Find(ref.glyph);
    if (part == nullptr || !part->HasPayload() || IsReferenceList(part)) continue;
    std::int16_t dx = RoundToInt16(ref.dx);
    std::int16_t dy = RoundToInt16(ref.dy);
    for (std::size_t i = 0; i < part->size / kNodeSize; ++i) {
      TOutlineNode n = ReadNode(part->data.get() + i * kNodeSize);
      if (!visit(TOutlineNode{Add16(n.x, dx), Add16(n.y, dy), n.type})) return false;
    }
  }
  return true;
}

}  // namespace

bool TGlyphLayer::RegisterComposite(std::int16_t g, std::span<const std::uint8_t> glyph) {
  CurrentNode->flags |= nfComposite;
  GlyphCursor in(glyph, kGlyphHeaderSize);
  std::uint16_t flags = 0;
  do {
    std::uint16_t component;
    if (!in.Word(flags) || !in.Word(component) || !in.Has(ArgumentBytes(flags))) {
      SetError(kErrCompositeData, "");
      return false;
    }
    ComponentGraph.AddDependency(static_cast<std::int16_t>(component), g);
    in.Skip(ArgumentBytes(flags));
    bool read = true;
    if ((flags & kHaveScale) != 0) {
      read = in.F2Dot14(CompScaleX);
    } else if ((flags & kHaveXYScale) != 0) {
      read = in.F2Dot14(CompScaleX) && in.F2Dot14(CompScaleY);
    } else if ((flags & kHaveTwoByTwo) != 0) {
      read = in.F2Dot14(CompScaleX) && in.F2Dot14(CompScale01) && in.F2Dot14(CompScale10) &&
             in.F2Dot14(CompScaleY);
    }
    if (!read) {
      SetError(kErrCompositeData, "");
      return false;
    }
    if (TransformBytes(flags) != 0) CurrentNode->flags |= nfTransformed;
    if ((flags & kArgsAreXYValues) == 0) point_matching_ = true;
  } while ((flags & kMoreComponents) != 0);

  // Pass 2 replaces the placeholder; until then it keeps the composite from
  // counting as an empty glyph when codes are assigned.
  GlyphStore.ResetBuffer();
  GlyphStore.PutByte(kPlaceholderByte);
  GlyphStore.StoreBuffer(CurrentNode);
  return true;
}

void TGlyphLayer::NoteCutComponents(std::int16_t g, std::span<const std::uint8_t> glyph) {
  if (!ComponentGraph.SameCycle(g, g)) return;
  std::vector<std::uint16_t>& cut = cut_components_[static_cast<std::uint16_t>(g)];
  GlyphCursor in(glyph, kGlyphHeaderSize);
  std::uint16_t flags = 0;
  do {
    std::uint16_t component;
    if (!in.Word(flags) || !in.Word(component)) break;
    if (ComponentGraph.SameCycle(static_cast<std::int16_t>(component), g)) cut.push_back(component);
    in.Skip(ArgumentBytes(flags) + TransformBytes(flags));
  } while ((flags & kMoreComponents) != 0);
  std::sort(cut.begin(), cut.end());
}

bool TGlyphLayer::CutOff(std::int16_t g, std::uint16_t component) const {
  if (cut_components_.empty()) return false;
  const auto found = cut_components_.find(static_cast<std::uint16_t>(g));
  return found != cut_components_.end() && std::binary_search(found->second.begin(), found->second.end(), component);
}

TBlockNode* TGlyphLayer::UsableComponent(std::int16_t g, std::uint16_t component) {
  return CutOff(g, component) ? nullptr : GlyphStore.Find(static_cast<std::int16_t>(component));
}

TBlockNode* TGlyphLayer::PeekUsableComponent(std::int16_t g, std::uint16_t component) const {
  return CutOff(g, component) ? nullptr : GlyphStore.Peek(static_cast<std::int16_t>(component));
}

bool TGlyphLayer::ConvertComposite(std::int16_t g, const std::uint8_t* data) {
  std::span<const std::uint8_t> glyph = GlyphBytes(g, data);
  if (glyph.size() < kGlyphHeaderSize) return true;
  if (ReadGlyphHeader(glyph).numberOfContours != -1) return true;
  TBlockNode* node = GlyphStore.FindOrAppend(g);
  if (node == nullptr) return true;
  // What the outline is made of is noted before it is built or left to
  // wait: the components it does without, and the offsets of those placed
  // by point numbers.
  NoteCutComponents(g, glyph);
  if (point_matching_) NotePointNumbering(g, glyph);
  bool decompose = (node->flags & nfTransformed) != 0;
  node->flags |= nfComposite;
  decompose = decompose || PasteComposites || CannotBeReferences(g, glyph);

  if (decompose && MayDeferOutline(*node)) {
    // The merged outline may wait when it surely fits; what it will be made
    // of is fixed by now (the components come earlier in the order).
    const std::uint64_t bound = DecomposedBound(g, glyph);
    if (bound > 0 && bound <= TGlyphStore::kMaxPayload && pending_store_.buffer() != nullptr) {
      node->flags &= kDecomposedMask;
      NoteDecomposed(g);
      node->data.reset();
      node->size = 0;
      node->pendingBound = static_cast<std::uint32_t>(bound);
      GlyphStore.current = node;
      ++CompositesDone;
      SetStatusNumber(StatusField::CountComposites, CompositesDone);
      return true;
    }
  }

  node->pendingBound = 0;
  if (decompose) BuildPendingComponents(g, glyph);
  GlyphStore.ResetBuffer();
  std::uint8_t refCount = 0;
  AssembleComposite(GlyphStore, g, glyph, decompose, refCount);
  if (decompose) {
    node->flags &= kDecomposedMask;
    NoteDecomposed(g);
    if (GlyphStore.used == 0) {
      node->data.reset();
      node->size = 0;
    }
  } else {
    node->flags |= static_cast<std::uint16_t>(refCount << kRefCountShift);
  }
  GlyphStore.StoreGlyph(g);
  ++CompositesDone;
  SetStatusNumber(StatusField::CountComposites, CompositesDone);
  return true;
}

bool TGlyphLayer::CannotBeReferences(std::int16_t g, std::span<const std::uint8_t> glyph) {
  GlyphCursor in(glyph, kGlyphHeaderSize);
  std::uint16_t flags = 0;
  std::size_t records = 0;
  do {
    std::uint16_t component;
    if (!in.Word(flags) || !in.Word(component)) return false;
    if (++records > kMaxComponentRefs || (flags & kArgsAreXYValues) == 0) return true;
    const TBlockNode* comp = UsableComponent(g, component);
    if (comp == nullptr || (comp->flags & (nfComposite | nfExcluded)) != 0 || !HasCode(component)) return true;
    in.Skip(ArgumentBytes(flags) + TransformBytes(flags));
  } while ((flags & kMoreComponents) != 0);
  return false;
}

void TGlyphLayer::AssembleComposite(TGlyphStore& out, std::int16_t g, std::span<const std::uint8_t> glyph,
                                    bool decompose, std::uint8_t& refCount) {
  GlyphCursor in(glyph, kGlyphHeaderSize);
  TComponentRecord r;
  for (std::size_t record = 0;; ++record) {
    if (!ReadComponentRecord(in, r)) return;
    // The transform fields hold what the record gives.
    if ((r.flags & kHaveScale) != 0) {
      CompScaleX = r.a;
    } else if ((r.flags & kHaveXYScale) != 0) {
      CompScaleX = r.a;
      CompScaleY = r.d;
    } else if ((r.flags & kHaveTwoByTwo) != 0) {
      CompScaleX = r.a;
      CompScale01 = r.b;
      CompScale10 = r.c;
      CompScaleY = r.d;
    }
    TBlockNode* comp = UsableComponent(g, r.glyph);
    if (comp != nullptr) {
      if (decompose) {
        if (!CopyComponent(out, comp, Placement(g, record, r), r)) return;  // the buffer is full
      } else if (!r.Transformed() && refCount < kMaxComponentRefs) {
        TComponentRef ref;
        ref.dx = ScaleCoord(r.arg1);
        ref.dy = ScaleCoord(r.arg2);
        ref.glyph = static_cast<std::int16_t>(r.glyph);
        std::uint8_t bytes[kComponentRefSize];
        EncodeComponentRef(ref, bytes);
        if (!out.PutBytes(bytes, kComponentRefSize)) return;
        ++refCount;
      }
    }
    if ((r.flags & kMoreComponents) == 0) return;
  }
}

bool TGlyphLayer::CopyComponent(TGlyphStore& out, TBlockNode* comp, TOffset offset, const TComponentRecord& r) {
  if (!r.Transformed()) {
    // The offsets are rounded to host units before they are added.
    const std::int16_t dx = ScaleCoord(offset.x);
    const std::int16_t dy = ScaleCoord(offset.y);
    return ForEachComponentNode(GlyphStore, comp, [&](TOutlineNode n) {
      return PutNode(out, Add16(n.x, dx), Add16(n.y, dy), n.type);
    });
  }
  return ForEachComponentNode(GlyphStore, comp, [&](TOutlineNode n) {
    TOutlineNode t = TransformNode(n, offset.x, offset.y, r.a, r.d, r.b, r.c, UnitDivisor);
    return PutNode(out, t.x, t.y, t.type);
  });
}

}  // namespace vez
