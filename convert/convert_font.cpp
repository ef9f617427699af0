// The conversion pass: the tables loaded in a fixed order, the font's
// scale, the character map, the glyph names, the kerning pairs, the subset
// question, every glyph outline (pass 1), the host codes, and the
// composites (pass 2).
#include "convert/convert_font.h"

#include <array>
#include <string_view>

#include "convert/status_texts.h"
#include "convert/true_type_file.h"
#include "truetype/error_state.h"
#include "truetype/field_codes.h"
#include "truetype/status_link.h"
#include "truetype/table_records.h"

namespace vez {
namespace {

constexpr std::uint16_t kFamilyNameID = 1;

// The status window stops a conversion when an error code is set; without a
// window (a batch run) the code alone must stop it.
bool MustStop() { return PumpStatus() || ErrorCode > 0; }

// The dependency graph lives only within one pass.
class GraphScope {
 public:
  explicit GraphScope(TComponentGraph& graph) : graph_(graph) { graph_.Init(); }
  ~GraphScope() { graph_.Done(); }
  GraphScope(const GraphScope&) = delete;
  GraphScope& operator=(const GraphScope&) = delete;

 private:
  TComponentGraph& graph_;
};

// Outlines may wait only within the passes, where the font object can give
// the glyphs' bytes again.
class DeferralScope {
 public:
  explicit DeferralScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~DeferralScope() { flag_ = false; }
  DeferralScope(const DeferralScope&) = delete;
  DeferralScope& operator=(const DeferralScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

float UnitDivisorFor(std::uint16_t unitsPerEm) {
  if (unitsPerEm % 1000 == 0) return static_cast<float>(unitsPerEm / 1000);
  if (unitsPerEm % 1024 == 0) return static_cast<float>(unitsPerEm / 1024);
  return static_cast<float>(unitsPerEm / 1000.0);
}

bool TTrueTypeFile::LoadRequiredTables() {
  struct Required {
    const char* tag;
    FieldCodes codes;  // empty: loaded unchanged
  };
  const std::array<Required, 6> required = {{
      {kTagMaxp, kMaxpCodes},
      {kTagHead, kHeadCodes},
      {kTagHhea, kHheaCodes},
      {kTagCmap, {}},
      {kTagLoca, {}},
      {kTagName, {}},
  }};
  for (const Required& table : required) {
    if (table.codes.empty()) {
      LoadTable(table.tag);
    } else {
      LoadTableSwapped(table.tag, table.codes);
    }
    if (TablePresent(table.tag) == 0) {
      // A table too long to load is there: its own message (tag and
      // length) says more than "missing".
      if (ErrorCode != kErrTableTooBig) SetError(kErrMissingTable, table.tag);
      return false;
    }
    if (std::string_view(table.tag) == kTagMaxp) NumGlyphs = TableRecord<TMaxpRecord>(FindTable(kTagMaxp))->numGlyphs;
  }
  return true;
}

void TTrueTypeFile::LoadOptionalTables() {
  LoadTableSwapped(kTagOS2, kOS2Codes);
  for (const char* tag : {kTagPost, kTagHmtx, kTagKern, kTagGlyf}) LoadTable(tag);
}

bool TTrueTypeFile::ShowFamilyName() {
  std::optional<std::string> family = NameString(kFamilyNameID);
  SetStatusText(StatusField::Line1, family.value_or(std::string()));
  return !MustStop();
}

bool TTrueTypeFile::BuildLocations() {
  const int glyf = FindTable(kTagGlyf);
  const int loca = TablePresent(kTagLoca);
  if (glyf == 0 || loca == 0) return false;
  NumGlyphs = TableRecord<TMaxpRecord>(FindTable(kTagMaxp))->numGlyphs;
  const THeadRecord* head = TableRecord<THeadRecord>(FindTable(kTagHead));
  GlyphLocations = BuildGlyphLocations(TableData(loca), head->indexToLocFormat, NumGlyphs, Entry(glyf)->length);
  return true;
}

bool TTrueTypeFile::ConvertFont() {
  // The graph of this pass; no kerning pairs or Macintosh array yet.
  GraphScope graph(ComponentGraph);
  MacGlyphArray.reset();
  KernPairs.clear();
  KernPairCount = 0;

  // Tables, then the family name on the status window.
  if (!LoadRequiredTables()) return false;
  LoadOptionalTables();
  if (!ShowFamilyName()) return false;

  // The scale. A unitsPerEm of 0 has no scale at all.
  const std::uint16_t unitsPerEm = TableRecord<THeadRecord>(FindTable(kTagHead))->unitsPerEm;
  if (unitsPerEm == 0) {
    SetError(kErrBadHeader, "Invalid Font Header: unitsPerEm is 0");
    return false;
  }
  UnitDivisor = UnitDivisorFor(unitsPerEm);

  // Character map.
  SetStatusText(StatusField::Line2, kStatusReadingCharMap);
  ReadCharMap();
  if (MustStop()) return false;

  // Glyph names.
  if (TablePresent(kTagPost) != 0) {
    SetStatusText(StatusField::Line2, kStatusReadingNames);
    if (!ReadGlyphNames()) return false;
  }

  // Kerning pairs.
  if (TablePresent(kTagKern) != 0) LoadKernPairs();
  if (MustStop()) return false;

  // More glyphs than codes: the user picks the blocks to keep.
  const std::uint16_t fontGlyphs = TableRecord<TMaxpRecord>(FindTable(kTagMaxp))->numGlyphs;
  if (fontGlyphs > kMaxGlyphsWithoutSubset && HasUnicodeCmap) {
    SelectSubset();
    if (MustStop()) return false;
  }

  // Without glyph data there is nothing to convert (and nothing
  // to say about it).
  if (!BuildLocations()) return false;

  // Pass 1: every glyph in index order.
  SetStatusText(StatusField::Line2, kStatusConvertingOutlines);
  ForgetCodeNotes();
  DeferralScope deferral(defer_outlines_);
  for (std::uint32_t g = 0; g < NumGlyphs; ++g) {
    if (!RunGlyphOperation(static_cast<std::int16_t>(g), kOpParseGlyph)) return false;
    if (MustStop()) return false;
  }

  // Host codes.
  SetStatusText(StatusField::Line2, kStatusAssigningCodes);
  if (HasUnicodeCmap) ReserveCodes();
  AssignCodes();
  if (MustStop()) return false;
  NoteGlyphsWithCodes();

  // Pass 2: composites after the glyphs they use.
  ComponentGraph.Sort();
  SetStatusText(StatusField::Line2, kStatusConvertingComposites);
  CompositesDone = 0;
  std::int16_t g = 0;
  while (ComponentGraph.NextGlyph(g)) {
    if (!RunGlyphOperation(g, kOpConvertComposite)) return false;
    if (MustStop()) return false;
  }
  // What waits and may be written is built now; the rest never is. A
  // payload the store refused stops the import here, before the writer.
  BuildReachableOutlines();
  if (MustStop()) return false;
  // The graph goes with the scope.
  return true;
}

}  // namespace vez
