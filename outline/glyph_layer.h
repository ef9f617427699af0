// TGlyphLayer: the glyph operations of the import's font object, between the
// reader (TTrueTypeReader) and the conversion pass (TTrueTypeFile). It owns
// the glyph store, the unit divisor, the component transform, the parse
// state of one glyph and the composites' dependency graph.
//
// Glyph operation 1, ParseGlyph, runs for every glyph index in ascending
// order (pass 1): a simple glyph becomes outline nodes in its store node; a
// composite is registered in the graph with a one-byte placeholder payload.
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
#pragma once

#include <cstdint>
#include <span>

#include "outline/component_graph.h"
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
  // The glyph header in host order (the glyph's bytes are left as they are).
  static TGlyphHeader ReadGlyphHeader(std::span<const std::uint8_t> glyph);

 private:
  bool ParseSimpleGlyph(std::span<const std::uint8_t> glyph);
  bool RegisterComposite(std::int16_t g, std::span<const std::uint8_t> glyph);
  bool ScanForDecomposition(std::span<const std::uint8_t> glyph, bool& decompose);
  void AssembleComposite(std::span<const std::uint8_t> glyph, bool decompose, std::uint8_t& refCount);
  bool CopyTranslated(TBlockNode* comp, std::int16_t arg1, std::int16_t arg2);
  bool CopyTransformed(TBlockNode* comp, std::int16_t arg1, std::int16_t arg2, float a, float d,
                       float b, float c);

  TContourWalker walker_;
};

}  // namespace vez
