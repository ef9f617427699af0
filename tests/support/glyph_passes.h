// Drives the glyph layer over a real font without the rest of the
// conversion: loads what the glyph operations need (maxp, head, loca, glyf),
// builds the glyph locations and the unit divisor, and runs pass 1 and
// pass 2 the way the conversion pass runs them (glyphs read from the glyf
// table in memory, or one by one from the file when it is too long).
// Header-only, so that only the programs that use it need the outline layer.
#pragma once

#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "outline/glyph_layer.h"
#include "truetype/error_state.h"
#include "truetype/field_codes.h"
#include "truetype/glyph_locations.h"

namespace vez::test {

class GlyphPassFile : public TGlyphLayer {
 public:
  // Glyphs without a code; every other glyph has one.
  std::set<std::uint16_t> Uncoded;

  std::uint16_t CodeOfGlyph(std::uint16_t g) const override {
    return Uncoded.count(g) != 0 ? 0 : static_cast<std::uint16_t>(g + 1);
  }

  // Opens the font and prepares the glyph operations; false when it lacks
  // a table they need.
  bool OpenForGlyphs(std::string_view path) {
    Open(kNoHandle, path);
    if (ErrorCode != 0) return false;
    int maxp = LoadTableSwapped(kTagMaxp, kMaxpCodes);
    int head = LoadTableSwapped(kTagHead, kHeadCodes);
    int loca = LoadTable(kTagLoca);
    LoadTable(kTagGlyf);  // left in the file when too long
    int glyf = FindTable(kTagGlyf);
    if (maxp == 0 || head == 0 || loca == 0 || glyf == 0) return false;
    NumGlyphs = TableRecord<TMaxpRecord>(maxp)->numGlyphs;
    const THeadRecord& h = *TableRecord<THeadRecord>(head);
    UnitDivisor = DivisorOf(h.unitsPerEm);
    GlyphLocations = BuildGlyphLocations(TableData(loca), h.indexToLocFormat, NumGlyphs, Entry(glyf)->length);
    return true;
  }

  // The unit divisor of the conversion pass for unitsPerEm u.
  static float DivisorOf(std::uint16_t u) {
    if (u % 1000 == 0) return static_cast<float>(u / 1000);
    if (u % 1024 == 0) return static_cast<float>(u / 1024);
    return static_cast<float>(u / 1000.0);
  }

  // Glyph operation op on glyph g, as the conversion pass selects it. An
  // index the font does not have (a component named by a composite) is no
  // glyph at all: it gets no node.
  bool RunGlyphOperation(std::int16_t g, int op) {
    auto index = static_cast<std::uint16_t>(g);
    if (index >= NumGlyphs || index >= GlyphLocations.size()) return true;
    const TGlyphLocation loc = GlyphLocations[index];
    if (loc.length <= 0) {
      GlyphStore.ResetBuffer();
      GlyphStore.FindOrAppend(g);
      return true;
    }
    const std::uint8_t* data = nullptr;
    int glyf = TablePresent(kTagGlyf);
    if (glyf != 0) {
      data = TableData(glyf).data() + loc.offset;
    } else {
      block_.resize(static_cast<std::size_t>(loc.length));
      if (!SeekTo(Entry(FindTable(kTagGlyf))->offset + loc.offset) || !ReadBytes(block_.data(), block_.size())) {
        return false;
      }
      data = block_.data();
    }
    return op == kOpParseGlyph ? ParseGlyph(g, data) : ConvertComposite(g, data);
  }

  // A glyph's bytes again, from the glyf table in memory (components
  // placed by point numbers look into their components' points).
  const std::uint8_t* GlyphDataAgain(std::int16_t g) override {
    const auto index = static_cast<std::uint16_t>(g);
    const int glyf = TablePresent(kTagGlyf);
    if (glyf == 0 || index >= GlyphLocations.size() || GlyphLocations[index].length <= 0) return nullptr;
    const TGlyphLocation loc = GlyphLocations[index];
    std::span<const std::uint8_t> table = TableData(glyf);
    if (loc.offset > table.size() || static_cast<std::uint32_t>(loc.length) > table.size() - loc.offset) return nullptr;
    return table.data() + loc.offset;
  }

  // Pass 1 over every glyph, in index order; stops at the first failure or
  // error code, as the conversion pass does after each glyph.
  bool RunPass1() {
    ComponentGraph.Init();
    for (std::uint32_t g = 0; g < NumGlyphs; ++g) {
      if (!RunGlyphOperation(static_cast<std::int16_t>(g), kOpParseGlyph) || vez::ErrorCode > 0) return false;
    }
    return true;
  }

  // Pass 2 in the order of the dependency graph.
  bool RunPass2() {
    ComponentGraph.Sort();
    CompositesDone = 0;
    std::int16_t g;
    while (ComponentGraph.NextGlyph(g)) {
      if (!RunGlyphOperation(g, kOpConvertComposite) || vez::ErrorCode > 0) return false;
    }
    return true;
  }

 private:
  std::vector<std::uint8_t> block_;
};

}  // namespace vez::test
