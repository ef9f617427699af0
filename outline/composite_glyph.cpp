// The composite glyphs of TGlyphLayer: registration in pass 1 and the
// conversion in pass 2, in the order of the dependency graph.
//
// Pass 2 decomposes a composite (its components' outlines copied, shifted or
// transformed) when a component has a scale or matrix, when PasteComposites
// is on, or when a component cannot be referenced: it is itself a
// composite, it is excluded, or it has no code (the writer leaves out
// references to glyphs without a code). Otherwise the composite becomes a
// list of at most 255 component references.
//
// A component that is itself a list of references is copied as the outline
// its references make: each referenced glyph's nodes shifted by that
// reference's offset. A decomposed composite of which nothing could be
// assembled ends without payload rather than with its placeholder byte,
// which is no outline.
#include <string>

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
  } while ((flags & kMoreComponents) != 0);

  // Pass 2 replaces the placeholder; until then it keeps the composite from
  // counting as an empty glyph when codes are assigned.
  GlyphStore.ResetBuffer();
  GlyphStore.PutByte(kPlaceholderByte);
  GlyphStore.StoreBuffer(CurrentNode);
  return true;
}

bool TGlyphLayer::ConvertComposite(std::int16_t g, const std::uint8_t* data) {
  std::span<const std::uint8_t> glyph = GlyphBytes(g, data);
  if (glyph.size() < kGlyphHeaderSize) return true;
  if (ReadGlyphHeader(glyph).numberOfContours != -1) return true;
  TBlockNode* node = GlyphStore.FindOrAppend(g);
  if (node == nullptr) return true;
  bool decompose = (node->flags & nfTransformed) != 0;
  node->flags |= nfComposite;
  decompose = decompose || PasteComposites;
  // A component without a node leaves the composite with its placeholder.
  if (!decompose && !ScanForDecomposition(glyph, decompose)) return true;

  if (decompose && MayDeferOutline(*node)) {
    // The merged outline may wait when it surely fits; what it will be made
    // of is fixed by now (the components come earlier in the order).
    const std::uint64_t bound = DecomposedBound(glyph);
    if (bound > 0 && bound <= TGlyphStore::kMaxPayload && pending_store_.buffer() != nullptr) {
      node->flags &= kDecomposedMask;
      NoteDecomposed(g);
      node->data.reset();
      node->size = 0;
      node->pendingBound = static_cast<std::uint32_t>(bound);
      GlyphStore.current = node;
      ++CompositesDone;
      SetStatusText(StatusField::CountComposites, std::to_string(CompositesDone));
      return true;
    }
  }

  node->pendingBound = 0;
  if (decompose) BuildPendingComponents(glyph);
  GlyphStore.ResetBuffer();
  std::uint8_t refCount = 0;
  AssembleComposite(GlyphStore, glyph, decompose, refCount);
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
  SetStatusText(StatusField::CountComposites, std::to_string(CompositesDone));
  return true;
}

bool TGlyphLayer::ScanForDecomposition(std::span<const std::uint8_t> glyph, bool& decompose) {
  GlyphCursor in(glyph, kGlyphHeaderSize);
  std::uint16_t flags = 0;
  do {
    std::uint16_t component;
    if (!in.Word(flags) || !in.Word(component)) return true;
    TBlockNode* comp = GlyphStore.Find(static_cast<std::int16_t>(component));
    if (comp == nullptr) return false;
    if ((comp->flags & (nfComposite | nfExcluded)) != 0 || !HasCode(component)) {
      decompose = true;
      return true;
    }
    in.Skip(ArgumentBytes(flags) + TransformBytes(flags));
  } while ((flags & kMoreComponents) != 0);
  return true;
}

void TGlyphLayer::AssembleComposite(TGlyphStore& out, std::span<const std::uint8_t> glyph, bool decompose,
                                    std::uint8_t& refCount) {
  GlyphCursor in(glyph, kGlyphHeaderSize);
  std::uint16_t flags = 0;
  do {
    std::uint16_t component;
    std::int16_t arg1 = 0, arg2 = 0;
    if (!in.Word(flags) || !in.Word(component)) return;
    TBlockNode* comp = GlyphStore.Find(static_cast<std::int16_t>(component));
    if ((flags & kArgsAreWords) != 0) {
      if (!in.Short(arg1) || !in.Short(arg2)) return;
    } else {
      std::uint8_t b1, b2;
      if (!in.Byte(b1) || !in.Byte(b2)) return;
      arg1 = static_cast<std::int8_t>(b1);
      arg2 = static_cast<std::int8_t>(b2);
    }
    // The transform as a, d (the scales), b (scale01), c (scale10).
    bool read = true;
    float a = 1.0f, d = 1.0f, b = 0.0f, c = 0.0f;
    if ((flags & kHaveScale) != 0) {
      read = in.F2Dot14(CompScaleX);
      a = d = CompScaleX;
    } else if ((flags & kHaveXYScale) != 0) {
      read = in.F2Dot14(CompScaleX) && in.F2Dot14(CompScaleY);
      a = CompScaleX;
      d = CompScaleY;
    } else if ((flags & kHaveTwoByTwo) != 0) {
      read = in.F2Dot14(CompScaleX) && in.F2Dot14(CompScale01) && in.F2Dot14(CompScale10) &&
             in.F2Dot14(CompScaleY);
      a = CompScaleX;
      d = CompScaleY;
      b = CompScale01;
      c = CompScale10;
    }
    if (!read) return;
    if (comp == nullptr) continue;
    if (decompose) {
      bool copied = TransformBytes(flags) == 0 ? CopyTranslated(out, comp, arg1, arg2)
                                               : CopyTransformed(out, comp, arg1, arg2, a, d, b, c);
      if (!copied) return;  // the buffer is full
    } else if (TransformBytes(flags) == 0 && refCount < kMaxComponentRefs) {
      TComponentRef ref;
      ref.dx = ScaleCoord(arg1);
      ref.dy = ScaleCoord(arg2);
      ref.glyph = static_cast<std::int16_t>(component);
      std::uint8_t bytes[kComponentRefSize];
      EncodeComponentRef(ref, bytes);
      if (!out.PutBytes(bytes, kComponentRefSize)) return;
      ++refCount;
    }
  } while ((flags & kMoreComponents) != 0);
}

bool TGlyphLayer::CopyTranslated(TGlyphStore& out, TBlockNode* comp, std::int16_t arg1, std::int16_t arg2) {
  // The offsets are rounded to host units before they are added.
  std::int16_t dx = ScaleCoord(arg1);
  std::int16_t dy = ScaleCoord(arg2);
  return ForEachComponentNode(GlyphStore, comp, [&](TOutlineNode n) {
    return PutNode(out, Add16(n.x, dx), Add16(n.y, dy), n.type);
  });
}

bool TGlyphLayer::CopyTransformed(TGlyphStore& out, TBlockNode* comp, std::int16_t arg1, std::int16_t arg2,
                                  float a, float d, float b, float c) {
  return ForEachComponentNode(GlyphStore, comp, [&](TOutlineNode n) {
    TOutlineNode t = TransformNode(n, arg1, arg2, a, d, b, c, UnitDivisor);
    return PutNode(out, t.x, t.y, t.type);
  });
}

}  // namespace vez
