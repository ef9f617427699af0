// Giving every glyph its host codes: the reservation of the codes that
// mapped glyphs will take, then the assignment glyph by glyph, by the kind
// of character map the font has (Unicode, symbol, Macintosh, none).
//
// Decisions beyond the classic rules, each for the user's sake:
// - A reservation that no glyph took (its glyph was left out) is freed
//   after the assignment; 255 would otherwise read as glyph 255's code.
//   Only the codes the reservation marked are freed: glyph 255 may hold a
//   code of its own (from a Macintosh glyph array).
// - U+F000, and a private-use value (U+F001 to U+F8FF) on a glyph without
//   a name, give no code and record nothing (code 0 stays untouched). From
//   U+F900 on the values are characters again (compatibility ideographs,
//   presentation forms, half- and full-width forms): a glyph without a name
//   takes an automatic code for them, as a named one does.
// - When the code space is full, a glyph that already has codes keeps them
//   and gets no more; only a glyph without any code is left out.
// - In a symbol font the automatic codes are handed out after every glyph's
//   own symbol codes are placed, so no later symbol code can take the code
//   an earlier glyph was given.
// - A symbol font's glyph without a usable symbol code, and every glyph of
//   a font without a known subtable, is recorded in the automatic code it
//   draws (with no Unicode value, or the symbol value it has), so its
//   outline is not lost.
// - A Macintosh font without metrics keeps its glyphs that have no
//   Macintosh code: without an advance width there is no reason to drop them.
// - With a subset, a glyph is left out only when none of its values lies in
//   a chosen block, and a value of a left-out block is passed over rather
//   than ending the glyph's list: a glyph shared by two blocks (";" is also
//   the Greek question mark) keeps the codes of the chosen one.
#include <algorithm>
#include <iterator>

#include "convert/char_map_code_list.h"
#include "convert/code_space.h"
#include "convert/import_options.h"
#include "convert/true_type_file.h"
#include "truetype/table_records.h"

namespace vez {

namespace {

constexpr std::uint16_t kCodeFi = 26;
constexpr std::uint16_t kCodeFl = 27;
constexpr std::uint16_t kUnicodeFi = 0xF001;
constexpr std::uint16_t kUnicodeFl = 0xF002;
constexpr std::uint16_t kPrivateUseStart = 0xF000;
constexpr std::uint16_t kPrivateUseEnd = 0xF8FF;
constexpr std::uint16_t kSpaceValues[] = {0x0020, 0xF020, 0x00A0};
constexpr std::size_t kHMetricSize = 4;

const std::optional<std::string>& NameOf(const TBlockNode* node) {
  static const std::optional<std::string> kNone;
  return node->info ? node->info->name : kNone;
}

const std::optional<std::string>& CodesOf(const TBlockNode* node) {
  static const std::optional<std::string> kNone;
  return node->info ? node->info->codes : kNone;
}

bool NameIs(const std::optional<std::string>& name, std::string_view text) { return name && *name == text; }

bool HoldsASpace(const std::optional<std::string>& codes) {
  return std::any_of(std::begin(kSpaceValues), std::end(kSpaceValues),
                     [&](std::uint16_t v) { return CodeListHolds(codes, v); });
}

}  // namespace

// StandardCode for the values of one glyph: the look-up by name is made at
// most once, however many values the glyph has.
class TTrueTypeFile::GlyphCodes {
 public:
  GlyphCodes(const TTrueTypeFile& font, const TBlockNode* node) : font_(font), node_(node) {}

  std::uint16_t StandardCode(std::uint16_t u) {
    if (std::optional<std::uint16_t> code = EightBitCodeOfValue(u)) return *code;
    if (!looked_up_) {
      name_code_ = font_.CodeOfName(NameOf(node_));
      looked_up_ = true;
    }
    return name_code_;
  }

 private:
  const TTrueTypeFile& font_;
  const TBlockNode* node_;
  std::uint16_t name_code_ = 0;
  bool looked_up_ = false;
};

bool TTrueTypeFile::BlockSelected(std::uint16_t v, int lastEntry) const {
  const int block = SubsetBlockOfValue(v, lastEntry);
  return block >= 0 && (*SubsetTable)[block].selected != 0;
}

void TTrueTypeFile::ReserveCodes() {
  for (TBlockNode* node = GlyphStore.head; node != nullptr; node = node->next) {
    const std::optional<std::string>& codes = CodesOf(node);
    if (node->key == 0 || !codes) continue;
    const std::optional<std::string>& name = NameOf(node);
    GlyphCodes standard(*this, node);
    CodeListCursor cursor(*codes);
    bool anySelected = false;
    while (!cursor.AtEnd()) {
      const std::uint16_t v = cursor.Next();
      if (v == 0) break;
      const bool selected = !SubsetTable || BlockSelected(v, kUnknownBlock);
      anySelected = anySelected || selected;
      if (selected) Reserve(standard.StandardCode(v));
      if (NameIs(name, "fi")) Reserve(kCodeFi);
      if (NameIs(name, "fl")) Reserve(kCodeFl);
    }
    // A glyph shared by a chosen and a left-out block stays: it is left out
    // only when none of its values is in a chosen block.
    if (SubsetTable) {
      node->flags = anySelected ? static_cast<std::uint16_t>(node->flags & ~nfExcluded)
                                : static_cast<std::uint16_t>(node->flags | nfExcluded);
    }
  }
}

void TTrueTypeFile::Reserve(std::uint16_t x) {
  if (x == 0 || x > kMaxCode) return;
  // A code glyph 255 holds already stays its own, not a reservation.
  if (GlyphByCode[x] != kReservedSlot) reserved_[x] = true;
  GlyphByCode[x] = kReservedSlot;
}

void TTrueTypeFile::AssignCodes() {
  AutoCodeCursor = kAutoCodeStart;
  GlyphsLeftOutBySubset = 0;
  EmptyGlyphsSkipped = 0;
  const bool symbol = !HasUnicodeCmap && HasSymbolCmap;
  std::vector<TBlockNode*> waitingForAutomatic;
  for (TBlockNode* node = GlyphStore.head; node != nullptr; node = node->next) {
    if (node->key == 0) continue;
    // Only the subset has left glyphs out before this loop.
    const bool leftOutBySubset = (node->flags & nfExcluded) != 0;
    if (leftOutBySubset) ++GlyphsLeftOutBySubset;
    // Empty glyphs survive only as spaces.
    // A waiting outline is one (deferred_outlines.cpp).
    if (ImportOptions.SkipEmpty != 0 && node->data == nullptr && !node->PayloadPending() &&
        !HoldsASpace(CodesOf(node))) {
      node->flags |= nfExcluded;
      if (!leftOutBySubset) ++EmptyGlyphsSkipped;
      continue;
    }
    if (symbol) {
      if (AssignSymbolCodes(node)) waitingForAutomatic.push_back(node);
      continue;
    }
    AssignAllCodes(node);
  }
  for (TBlockNode* node : waitingForAutomatic) AssignAutomaticSymbolCode(node);
  if (HasUnicodeCmap) FreeUnusedReservations();
}

void TTrueTypeFile::AssignAllCodes(TBlockNode* node) {
  const std::optional<std::string>& codes = CodesOf(node);
  GlyphCodes standard(*this, node);
  // Entries are read once, in order, however long the list is.
  CodeListCursor cursor(codes ? std::string_view(*codes) : std::string_view());
  bool hasCode = false;
  for (int k = 1;; ++k) {
    std::optional<std::uint16_t> v;
    if (codes) v = cursor.AtEnd() ? std::uint16_t{0} : cursor.Next();
    // A value of a left-out block gives no code but does not end the list:
    // the glyph's later values of chosen blocks still get theirs.
    if (HasUnicodeCmap && SubsetTable && v && *v != 0 && !BlockSelected(*v, kUnmappedBlock)) continue;
    const std::uint16_t x = AssignCodeValue(node, k, v, standard);
    if (x == 0) return;
    if (x > kMaxCode) {
      // No room: the codes the glyph has stay, it only gets no more.
      if (!hasCode) node->flags |= nfExcluded;
      return;
    }
    hasCode = true;
  }
}

bool TTrueTypeFile::AssignSymbolCodes(TBlockNode* node) {
  const auto g = static_cast<std::uint16_t>(node->key);
  const std::optional<std::string>& codes = CodesOf(node);
  CodeListCursor cursor(codes ? std::string_view(*codes) : std::string_view());
  for (int k = 1;; ++k) {
    std::optional<std::uint16_t> v;
    if (codes) v = cursor.AtEnd() ? std::uint16_t{0} : cursor.Next();
    if (const std::optional<std::uint16_t> x = SymbolCodeOf(v)) {
      SetSlot(*x, *v, g);
      continue;
    }
    // The first position without a usable symbol code draws an automatic
    // code, later; any other ends the glyph's codes.
    return k == 1;
  }
}

void TTrueTypeFile::AssignAutomaticSymbolCode(TBlockNode* node) {
  const auto g = static_cast<std::uint16_t>(node->key);
  const std::optional<std::uint16_t> v = CodeListEntry(node, 1);
  const std::uint16_t x = NextAutoCode();
  if (x > kMaxCode) {
    if (CodeOfGlyph(g) == 0) node->flags |= nfExcluded;
    return;
  }
  SetSlot(x, v && *v != 0 ? *v : kNoUnicode, g);
}

std::uint16_t TTrueTypeFile::AssignCode(TBlockNode* node, int k) {
  if (node == nullptr) return 0;
  GlyphCodes standard(*this, node);
  return AssignCodeValue(node, k, CodeListEntry(node, k), standard);
}

std::uint16_t TTrueTypeFile::AssignCodeValue(TBlockNode* node, int k, std::optional<std::uint16_t> v,
                                             GlyphCodes& standard) {
  const auto g = static_cast<std::uint16_t>(node->key);
  if (HasUnicodeCmap) return AssignUnicodeCode(node, k, v, standard);
  if (HasSymbolCmap) return AssignSymbolCode(g, k, v);
  if (HasMacCmap) return k == 1 ? AssignMacCode(g, standard) : 0;
  // No known subtable: the glyph keeps its outline in an automatic code.
  if (k != 1) return 0;
  const std::uint16_t x = NextAutoCode();
  SetSlot(x, kNoUnicode, g);
  return x;
}

std::uint16_t TTrueTypeFile::AssignUnicodeCode(TBlockNode* node, int k, std::optional<std::uint16_t> v,
                                               GlyphCodes& standard) {
  const auto g = static_cast<std::uint16_t>(node->key);
  if (!v) {
    // Unmapped: one code, by glyph name when the standard encoding knows
    // it (taken even from another glyph), else an automatic one.
    if (k != 1) return 0;
    if (SubsetTable && (*SubsetTable)[kUnmappedBlock].selected == 0) return 0;
    std::uint16_t x = standard.StandardCode(kNoUnicode);
    if (x == 0) x = NextAutoCode();
    SetSlot(x, kNoUnicode, g);
    return x;
  }
  if (*v == 0) return 0;  // the end of the list
  if (SubsetTable && !BlockSelected(*v, kUnmappedBlock)) return 0;
  if (*v < kPrivateUseStart) {
    std::uint16_t x = standard.StandardCode(*v);
    if (!(x > 0 && x <= kMaxCode && UnicodeByCode[x] == 0)) x = NextAutoCode();
    SetSlot(x, *v, g);
    return x;
  }
  const std::optional<std::string>& name = NameOf(node);
  if (*v == kPrivateUseStart || (!name && *v <= kPrivateUseEnd)) return 0;
  if (NameIs(name, "fi")) {
    SetSlot(kCodeFi, kUnicodeFi, g);
    return kCodeFi;
  }
  if (NameIs(name, "fl")) {
    SetSlot(kCodeFl, kUnicodeFl, g);
    return kCodeFl;
  }
  const std::uint16_t x = NextAutoCode();
  SetSlot(x, *v, g);
  return x;
}

std::optional<std::uint16_t> TTrueTypeFile::SymbolCodeOf(std::optional<std::uint16_t> v) {
  if (!v || *v == 0) return std::nullopt;
  // U+F041 gives code 0x41.
  const auto x = static_cast<std::uint16_t>(*v < kPrivateUseStart ? *v : *v - kPrivateUseStart);
  if (x > 0 && x < kMaxCode) return x;
  return std::nullopt;
}

std::uint16_t TTrueTypeFile::AssignSymbolCode(std::uint16_t g, int k, std::optional<std::uint16_t> v) {
  if (const std::optional<std::uint16_t> x = SymbolCodeOf(v)) {
    SetSlot(*x, *v, g);
    return *x;
  }
  if (k != 1) return 0;
  const std::uint16_t x = NextAutoCode();
  SetSlot(x, v && *v != 0 ? *v : kNoUnicode, g);
  return x;
}

std::uint16_t TTrueTypeFile::AssignMacCode(std::uint16_t g, GlyphCodes& standard) {
  if (TranslateMacCopy) {
    std::uint16_t x = standard.StandardCode(kNoUnicode);
    if (!(x > 0 && x <= kMaxCode && UnicodeByCode[x] == 0)) x = NextAutoCode();
    if (x <= kMaxCode) GlyphByCode[x] = g;
    return x;
  }
  if (CodeOfGlyph(g) != 0) return 0;  // the Macintosh subtable gave it one
  const std::optional<std::uint16_t> advance = AdvanceWidth(g);
  if (advance && *advance == 0) return 0;  // zero-width glyphs without a code are dropped
  const std::uint16_t x = NextAutoCode();
  if (x <= kMaxCode) GlyphByCode[x] = g;
  return x;
}

std::optional<std::uint16_t> TTrueTypeFile::AdvanceWidth(std::uint16_t g) {
  const int hmtx = TablePresent(kTagHmtx);
  const int hhea = TablePresent(kTagHhea);
  if (hmtx == 0 || hhea == 0) return std::nullopt;
  const std::span<const std::uint8_t> metrics = TableData(hmtx);
  const std::size_t entries =
      std::min<std::size_t>(TableRecord<THheaRecord>(hhea)->numberOfHMetrics, metrics.size() / kHMetricSize);
  if (entries == 0) return std::nullopt;
  // TrueType: a glyph at or beyond numberOfHMetrics takes the last entry's advance.
  const std::size_t at = std::min<std::size_t>(g, entries - 1) * kHMetricSize;
  return static_cast<std::uint16_t>(metrics[at] << 8 | metrics[at + 1]);
}

void TTrueTypeFile::FreeUnusedReservations() {
  for (std::uint16_t x = 0; x <= kMaxCode; ++x) {
    if (reserved_[x] && GlyphByCode[x] == kReservedSlot && UnicodeByCode[x] == 0) GlyphByCode[x] = 0;
  }
  reserved_ = {};
}

}  // namespace vez
