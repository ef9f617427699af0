// TGlyphLayer: the glyph operations of the import's font object, between the
// reader (TTrueTypeReader) and the conversion pass (TTrueTypeFile). It owns
// the glyph store, the unit divisor, the component transform, the parse
// state of one glyph and the composites' dependency graph.
//
// Glyph operation 1, ParseGlyph, runs for every glyph index in ascending
// order (pass 1): a simple glyph becomes outline nodes in its store node (a
// glyph of no contours has none: it is empty); a composite is registered in
// the graph with a one-byte placeholder payload.
// Glyph operation 2, ConvertComposite, runs in the graph's order (pass 2):
// a composite is decomposed into outline nodes or stored as a list of
// component references.
//
// What the font object above provides:
// - GlyphLocations (the reader's field) built before pass 1, and the glyf
//   table in the directory; a glyph index outside GlyphLocations is empty.
// - UnitDivisor, set from head.unitsPerEm before pass 1.
// - PasteComposites, copied from the import options after Clear.
// - CodeOfGlyph, final before pass 2: a component without a code cannot be
//   written as a reference, so its composite is decomposed instead.
// - The caller of the operations passes a pointer to exactly the glyph's
//   bytes (GlyphLocations' length of them); they are never written to.
// - Optionally, outlines that need not be built at once: MayDeferOutline
//   says which glyphs may wait (none by default) and GlyphDataAgain gives
//   their bytes again when one is built.
//
// A deferred outline: the glyph is read and checked as ever (its errors stop
// the pass at that glyph), but its nodes are built only when something asks
// for them (BuildPendingPayload): a composite that copies it, or the font
// object for what it writes. The node says that a payload waits
// (PayloadPending) and bounds its size; a glyph is deferred only when that
// bound shows that building it later cannot overflow the assembly buffer,
// so no error can be lost by waiting.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "outline/component_graph.h"
#include "outline/component_record.h"
#include "outline/contour_walk.h"
#include "outline/simple_glyph.h"
#include "truetype/glyph_store.h"
#include "truetype/table_records.h"
#include "truetype/truetype_reader.h"

namespace vez {

// Glyph operation numbers.
constexpr int kOpParseGlyph = 1;
constexpr int kOpConvertComposite = 2;

class TGlyphLayer : public TTrueTypeReader {
 public:
  TGlyphLayer() = default;
  ~TGlyphLayer() override;

  // The reader's Clear, then an empty glyph store (capacity 1024) and graph,
  // UnitDivisor 1, PasteComposites off, no composites converted.
  void Clear() override;
  // Releases the store and the graph, then the reader's Done.
  void Done() override;

  // Font units to host units: v / UnitDivisor, halves to even.
  std::int16_t ScaleCoord(std::int32_t v) const;

  // Glyph operation 1 (pass 1). False with the error state set on bad data.
  virtual bool ParseGlyph(std::int16_t g, const std::uint8_t* data);
  // Glyph operation 2 (pass 2). Never fails.
  virtual bool ConvertComposite(std::int16_t g, const std::uint8_t* data);

  // The host code of glyph g, 0 when it has none (character mapping).
  virtual std::uint16_t CodeOfGlyph(std::uint16_t g) const = 0;
  // CodeOfGlyph (g) != 0; a font object may answer it faster once its codes
  // are final.
  virtual bool HasCode(std::uint16_t g) const;

  // Builds the payload that waits on node, and first the waiting ones it is
  // made of, exactly as it would have been built at once; nothing for a
  // node without one. The store's current node and the component transform
  // are left as they were.
  void BuildPendingPayload(TBlockNode* node);

  // Whether glyph g is a composite whose outline holds its components'
  // (for reports: the store's flags no longer tell it from a simple glyph).
  bool WasDecomposed(std::uint16_t g) const { return g < decomposed_.size() && decomposed_[g]; }
  void NoteDecomposed(std::int16_t g);

  TGlyphStore GlyphStore;
  float UnitDivisor = 1.0f;
  bool PasteComposites = false;   // decompose every composite
  std::uint16_t CompositesDone = 0;  // composites converted in pass 2, shown as they go
  TComponentGraph ComponentGraph;

  // The transform of the component being read (F2Dot14 values).
  float CompScaleX = 1.0f;
  float CompScaleY = 1.0f;
  float CompScale01 = 0.0f;
  float CompScale10 = 0.0f;

  // Parse state of the glyph being read.
  TGlyphParseState Parse;
  TBlockNode* CurrentNode = nullptr;

 protected:
  // The glyph's bytes: its location's length from data; empty when the
  // glyph has no data or its location lies outside the glyf table.
  std::span<const std::uint8_t> GlyphBytes(std::int16_t g, const std::uint8_t* data) const;
  // The directory index of the glyf table (FindTable), 0 when none.
  int GlyfTable() const;
  // The glyf table's length in the directory; 0 without one.
  std::uint32_t GlyfLength() const;
  // The glyph header in host order (the glyph's bytes are left as they are).
  static TGlyphHeader ReadGlyphHeader(std::span<const std::uint8_t> glyph);

  // May the outline of this node's glyph wait until it is asked for? Only
  // where GlyphDataAgain can give the glyph's bytes for as long as the node
  // lives.
  virtual bool MayDeferOutline(const TBlockNode& node) const;
  // The bytes the glyph operation was given for glyph g; null when none.
  virtual const std::uint8_t* GlyphDataAgain(std::int16_t g);

 private:
  std::vector<bool> decomposed_;  // by glyph index
  bool ParseSimpleGlyph(std::span<const std::uint8_t> glyph);
  bool RegisterComposite(std::int16_t g, std::span<const std::uint8_t> glyph);
  // Notes the components of composite g that lie on a cycle with it, which
  // it does without (pass 2, while the graph knows its cycles).
  void NoteCutComponents(std::int16_t g, std::span<const std::uint8_t> glyph);
  bool CutOff(std::int16_t g, std::uint16_t component) const;
  // The node of a component of composite g; none when it has none or is cut
  // off.
  TBlockNode* UsableComponent(std::int16_t g, std::uint16_t component);
  TBlockNode* PeekUsableComponent(std::int16_t g, std::uint16_t component) const;
  // Must composite g be decomposed although none of its components has a
  // transform?
  bool CannotBeReferences(std::int16_t g, std::span<const std::uint8_t> glyph);
  void AssembleComposite(TGlyphStore& out, std::int16_t g, std::span<const std::uint8_t> glyph, bool decompose,
                         std::uint8_t& refCount);

  // Where a component goes: the offset in font units (through the
  // transform, for a scaled offset).
  struct TOffset {
    double x = 0.0, y = 0.0;
  };
  // Copies a component's nodes placed by its record.
  bool CopyComponent(TGlyphStore& out, TBlockNode* comp, TOffset offset, const TComponentRecord& r);

  // Forgets what pass 2 noted of the components.
  void ForgetComponentNotes();

  // Components placed by point numbers (point_matching.cpp).
  struct TPoint32 {
    std::int32_t x = 0, y = 0;
  };
  // The offset of record `record` of composite g.
  TOffset Placement(std::int16_t g, std::size_t record, const TComponentRecord& r) const;
  // A component's point p as the record places it.
  static TPoint32 PlacePoint(const TComponentRecord& r, TOffset offset, TPoint32 p);
  // Notes composite g's point count and the offsets of its components
  // placed by points (pass 2, in its order).
  void NotePointNumbering(std::int16_t g, std::span<const std::uint8_t> glyph);
  // The number of points of glyph g; a composite's as noted.
  std::uint32_t PointCountOf(std::int16_t g);
  // Point i of glyph g, font units; false when it has none such.
  bool GlyphPoint(std::int16_t g, std::uint32_t i, TPoint32& p);
  bool SimplePoint(std::int16_t g, std::span<const std::uint8_t> glyph, std::uint32_t i, TPoint32& p);
  // Steps of looking for points one import may take (records read, points parsed).
  static constexpr std::uint64_t kPointLookupWork = std::uint64_t{1} << 26;

  // Deferred outlines (pending_payload.cpp).
  // The bound of a simple glyph's payload from its point count.
  static std::uint32_t SimpleOutlineBound(std::uint32_t pointCount);
  // The bound of a decomposed composite's payload from its components.
  std::uint64_t DecomposedBound(std::int16_t g, std::span<const std::uint8_t> glyph) const;
  // Where a look for waiting parts of a composite goes on: a component
  // record's offset and a reference within that record's component.
  struct PartCursor {
    std::size_t record = kGlyphHeaderSize;
    std::size_t reference = 0;
  };
  // The next waiting node among a composite's components and the glyphs
  // their references name, from cursor on (which it advances); null when
  // none waits.
  TBlockNode* FirstPendingPart(std::int16_t g, std::span<const std::uint8_t> glyph, PartCursor& cursor) const;
  // Builds what waits among the components of composite g about to be
  // assembled.
  void BuildPendingComponents(std::int16_t g, std::span<const std::uint8_t> glyph);
  // Builds one waiting payload whose parts are all built.
  void BuildOwnPayload(TBlockNode* node);

  mutable int glyf_table_ = -1;       // GlyfTable once found; -1 = not yet
  TContourWalker walker_;
  TGlyphStore pending_store_;         // assembles deferred outlines
  TGlyphParseState pending_parse_;    // reads deferred simple glyphs

  std::unordered_map<std::uint16_t, std::vector<std::uint16_t>> cut_components_;  // by composite, sorted
  bool point_matching_ = false;            // pass 1 met a component placed by points
  std::vector<std::uint32_t> point_counts_;  // by glyph index: composites' noted point counts
  // By composite: the offsets of its components placed by points, by record.
  std::unordered_map<std::uint16_t, std::vector<TPoint32>> matched_offsets_;
  std::uint64_t lookup_work_ = 0;
  TGlyphParseState lookup_parse_;          // the last simple glyph looked into
  std::int32_t lookup_glyph_ = -1;
  struct TLookupLevel {
    TComponentRecord record;
    TOffset offset;
  };
  std::vector<TLookupLevel> lookup_levels_;
};

}  // namespace vez
