#include "outline/glyph_layer.h"

#include <cstring>
#include <string>

#include "outline/real_math.h"
#include "truetype/error_state.h"
#include "truetype/field_codes.h"
#include "truetype/status_link.h"

namespace vez {

TGlyphLayer::~TGlyphLayer() { TGlyphLayer::Done(); }

void TGlyphLayer::Clear() {
  TTrueTypeReader::Clear();
  GlyphStore.Init(TGlyphStore::kInitialCapacity);
  pending_store_.Init(TGlyphStore::kInitialCapacity);
  pending_parse_ = TGlyphParseState{};
  ComponentGraph.Init();
  UnitDivisor = 1.0f;
  PasteComposites = false;
  CompositesDone = 0;
  CompScaleX = CompScaleY = 1.0f;
  CompScale01 = CompScale10 = 0.0f;
  Parse = TGlyphParseState{};
  CurrentNode = nullptr;
}

void TGlyphLayer::Done() {
  GlyphStore.Done();
  pending_store_.Done();
  pending_parse_ = TGlyphParseState{};
  ComponentGraph.Done();
  Parse = TGlyphParseState{};
  CurrentNode = nullptr;
  TTrueTypeReader::Done();
}

std::int16_t TGlyphLayer::ScaleCoord(std::int32_t v) const { return vez::ScaleCoord(v, UnitDivisor); }

std::span<const std::uint8_t> TGlyphLayer::GlyphBytes(std::int16_t g, const std::uint8_t* data) const {
  auto index = static_cast<std::uint16_t>(g);
  if (data == nullptr || index >= GlyphLocations.size()) return {};
  const TGlyphLocation& loc = GlyphLocations[index];
  if (loc.length <= 0) return {};
  const TTableEntry* glyf = Entry(FindTable(kTagGlyf));
  // A location running past the glyf table is a glyph without data.
  if (glyf == nullptr || std::uint64_t{loc.offset} + std::uint64_t(loc.length) > glyf->length) return {};
  return {data, static_cast<std::size_t>(loc.length)};
}

TGlyphHeader TGlyphLayer::ReadGlyphHeader(std::span<const std::uint8_t> glyph) {
  // Converted on a copy: the glyph's bytes may be shared with other glyphs
  // and must read the same in pass 2.
  TGlyphHeader header{};
  std::memcpy(&header, glyph.data(), sizeof header);
  SwapRecord({reinterpret_cast<std::uint8_t*>(&header), sizeof header}, kGlyphHeaderCodes, kFileToHost);
  return header;
}

bool TGlyphLayer::ParseGlyph(std::int16_t g, const std::uint8_t* data) {
  Parse.Forget();
  std::span<const std::uint8_t> glyph = GlyphBytes(g, data);
  if (glyph.empty()) return true;
  if (glyph.size() < kGlyphHeaderSize) {
    SetError(kErrGlyfData, "");
    return false;
  }
  TGlyphHeader header = ReadGlyphHeader(glyph);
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
  SetStatusText(StatusField::CountGlyphs, std::to_string(static_cast<std::uint16_t>(g)));

  if (Parse.ContourCount > 0) {
    ComponentGraph.AddGlyph(g);
    return ParseSimpleGlyph(glyph);
  }
  return RegisterComposite(g, glyph);
}

bool TGlyphLayer::ParseSimpleGlyph(std::span<const std::uint8_t> glyph) {
  std::int16_t error = 0;
  if (!ReadPoints(Parse, glyph, error)) {
    SetError(error != 0 ? error : std::int16_t{kErrGlyfData}, "");
    return false;
  }
  // Checked and counted; the nodes may wait when they surely fit.
  const std::uint32_t bound = SimpleOutlineBound(Parse);
  if (bound <= TGlyphStore::kMaxPayload && GlyphStore.buffer() != nullptr && pending_store_.buffer() != nullptr &&
      MayDeferOutline(*CurrentNode)) {
    CurrentNode->pendingBound = bound;
    Parse.Forget();
    return true;
  }
  CurrentNode->pendingBound = 0;
  AccumulatePoints(Parse);
  walker_.Convert(GlyphStore, Parse, UnitDivisor);
  GlyphStore.StoreBuffer(CurrentNode);
  Parse.Forget();
  return true;
}

bool TGlyphLayer::MayDeferOutline(const TBlockNode&) const { return false; }

const std::uint8_t* TGlyphLayer::GlyphDataAgain(std::int16_t) { return nullptr; }

}  // namespace vez
