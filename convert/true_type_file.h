// TTrueTypeFile: the import's font object. Above the reader and the glyph
// layer it holds the conversion state: the host's code space, the cmap
// flags, the kerning pairs, the subset table and the host-family name
// tables, and it runs the conversion pass (ConvertFont) that fills the glyph
// store for the writer.
//
// Life of one object: Open (reader) calls Clear, ConvertFont runs once, the
// writer reads what it left, Done releases everything and closes the status
// window.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "convert/code_space.h"
#include "convert/kern_pairs.h"
#include "convert/subset_table.h"
#include "outline/glyph_layer.h"

namespace vez {

constexpr std::uint16_t kCodeCount = 640;          // host codes 0 to 639
constexpr std::uint16_t kMaxCode = 639;
constexpr std::uint16_t kCodeSpaceFull = 649;      // NextAutoCode when no code is left
constexpr std::uint16_t kReservedSlot = 255;       // GlyphByCode: reserved by ReserveCodes
constexpr std::uint16_t kAutoCodeStart = 255;      // AutoCodeCursor before the first code
constexpr std::uint16_t kNoUnicode = 0xFFFF;       // UnicodeByCode: the glyph has no value
constexpr std::size_t kNameByUnicodeSize = 24453;  // the "UGL2PS" table block
constexpr std::size_t kStandardEncodingSize = 22971;

// A code a glyph occupies and the Unicode value recorded with it.
struct TCodeSlot {
  std::uint16_t code = 0;     // 0 = none
  std::uint16_t unicode = 0;
};

class TTrueTypeFile : public TGlyphLayer {
 public:
  TTrueTypeFile() = default;
  ~TTrueTypeFile() override;

  // The glyph layer's Clear, then the conversion state empty, the
  // TranslateMac and PasteComposites options taken, and the code tables and
  // the host-family name tables allocated (zero-filled) and filled.
  void Clear() override;
  // Releases the conversion state, then the glyph layer's and the reader's.
  void Done() override;

  // The conversion pass; true when the writer may run. False means stop,
  // with or without an error code (none: nothing is shown).
  bool ConvertFont();

  // A glyph operation of the font object: ParseGlyph, ConvertComposite.
  using GlyphOperation = bool (TGlyphLayer::*)(std::int16_t g, const std::uint8_t* data);
  // The operation with number n (kOpParseGlyph, kOpConvertComposite), or
  // null when the object has none. A derived class may replace one.
  virtual GlyphOperation GlyphOperationFor(int n) const;
  // Runs glyph operation n on glyph g with exactly the glyph's bytes (from
  // the glyf table in memory, or read from the file).
  bool RunGlyphOperation(std::int16_t g, int n);

  // Kerning pairs, read after the glyph names: the last qualifying
  // subtable's pairs.
  void LoadKernPairs();

  // --- Character mapping ---------------------------------------------------
  // Errors (103, 107) go to the error state; the pass stops at its next check.
  void ReadCharMap();
  // The format 4 subtable at offset s of the cmap table.
  bool ReadFormat4(std::uint32_t s);
  // Appends value to glyph's code list (creating its node; it becomes current).
  void AddCode(std::uint16_t glyph, std::uint16_t value);
  // Entry k (from 1) of the glyph's code list; absent when it has none.
  std::optional<std::uint16_t> CodeListEntry(const TBlockNode* node, int k) const;
  std::uint16_t StandardCode(std::uint16_t u, const std::optional<std::string>& name) const;
  std::uint16_t NextAutoCode();
  void SetSlot(std::uint16_t x, std::uint16_t u, std::uint16_t g);
  std::uint16_t CodeOfGlyph(std::uint16_t g) const override;
  TCodeSlot NthCodeOfGlyph(std::uint16_t g, int k) const;
  void ReserveCodes();
  void AssignCodes();
  std::uint16_t AssignCode(TBlockNode* node, int k);

  // --- Glyph names -----------------------------------------------------------
  // False when the post format is not supported (code 104).
  bool ReadGlyphNames();

  // --- Subset ----------------------------------------------------------------
  void SelectSubset();
  // Entry 0 to 50 of SubsetTable whose range holds v, or -1.
  int BlockOfValue(std::uint16_t v) const;

  // --- Conversion state ------------------------------------------------------
  std::uint16_t AutoCodeCursor = kAutoCodeStart;
  // Offset in the cmap table of the 256-byte glyph array of the last
  // Macintosh encoding record (subtable start + 6); absent when none.
  std::optional<std::uint32_t> MacGlyphArray;
  std::array<std::uint16_t, kCodeCount> UnicodeByCode{};
  std::array<std::uint16_t, kCodeCount> GlyphByCode{};  // 0 free, 255 reserved
  std::unique_ptr<TSubsetTable> SubsetTable;            // absent unless the subset dialog ran
  std::uint16_t GlyphsWritten = 0;
  std::uint16_t GlyphsSkipped = 0;
  // Why glyphs are left out, as AssignCodes decides it (for reports; the
  // conversion itself goes by nfExcluded alone).
  std::uint16_t GlyphsLeftOutBySubset = 0;
  std::uint16_t EmptyGlyphsSkipped = 0;
  std::vector<TKernPair> KernPairs;  // glyph indices and font units until the writer
  std::uint16_t KernPairCount = 0;
  // CompositesDone is the glyph layer's (pass 2 counts there).
  bool HasMacCmap = false;
  bool HasSymbolCmap = false;
  bool HasUnicodeCmap = false;
  std::vector<std::uint8_t> NameByUnicode;     // "UGL2PS", kNameByUnicodeSize bytes
  std::vector<std::uint8_t> StandardEncoding;  // code to glyph name, kStandardEncodingSize
  bool TranslateMacCopy = false;

 private:
  // Steps of ConvertFont.
  bool LoadRequiredTables();
  void LoadOptionalTables();
  bool ShowFamilyName();
  bool BuildLocations();
  void ReleaseConversionState();
  // Deferred outlines (deferred_outlines.cpp): a glyph that cannot reach
  // the file keeps its nodes unbuilt until a composite copies it.
  bool MayDeferOutline(const TBlockNode& node) const override;
  const std::uint8_t* GlyphDataAgain(std::int16_t g) override;
  // Before codes are assigned: will the subset surely leave the glyph out
  // or without a code?
  bool PredictedOutOfFile(const TBlockNode& node) const;
  // After: may the writer write the glyph? (Any glyph it writes is one.)
  bool WriterMayReach(const TBlockNode& node) const;
  // The codes are final: which glyphs hold one (CodeOfGlyph (g) != 0).
  void NoteGlyphsWithCodes();
  // Pass 1 begins: nothing noted about codes or values yet.
  void ForgetCodeNotes();
  // From that note while the passes run, else as CodeOfGlyph says.
  bool HasCode(std::uint16_t g) const override;
  // Builds every waiting outline the writer may write.
  void BuildReachableOutlines();
  bool defer_outlines_ = false;       // within pass 1 and pass 2
  std::vector<bool> glyph_has_code_;  // by glyph index; empty until codes are final
  // BlockSelected (v, kUnknownBlock) by value, while pass 1 guesses: -1 not
  // asked yet.
  mutable std::vector<std::int8_t> value_selected_;

  // The bytes of a glyf table left in the file (too long to load), read once
  // as far as the file holds them.
  std::span<const std::uint8_t> GlyfFromFile(int glyf);
  std::vector<std::uint8_t> glyf_from_file_;
  bool glyf_from_file_read_ = false;

  // Character mapping (char_map.cpp, code_space*.cpp).
  class GlyphCodes;  // StandardCode for one glyph's values, its name looked up once
  void ReadMacGlyphArray(std::uint32_t s);
  // The host's standard code of a glyph name, 0 when it has none.
  std::uint16_t CodeOfName(const std::optional<std::string>& name) const;
  // StandardEncoding by name, built at the first look-up.
  mutable TEncodingNameIndex standard_names_;
  bool BlockSelected(std::uint16_t v, int lastEntry) const;
  // SubsetBlockOf on SubsetTable, from the index when it was built for it.
  int SubsetBlockOfValue(std::uint16_t v, int lastEntry) const;
  TSubsetBlockIndex subset_index_;                  // built by SelectSubset
  const TSubsetTable* subset_index_for_ = nullptr;  // the table it was built from
  void AssignAllCodes(TBlockNode* node);
  std::uint16_t AssignCodeValue(TBlockNode* node, int k, std::optional<std::uint16_t> v, GlyphCodes& standard);
  std::uint16_t AssignUnicodeCode(TBlockNode* node, int k, std::optional<std::uint16_t> v, GlyphCodes& standard);
  std::uint16_t AssignSymbolCode(std::uint16_t g, int k, std::optional<std::uint16_t> v);
  std::uint16_t AssignMacCode(std::uint16_t g, GlyphCodes& standard);
  // The glyph's advance width from hmtx; absent without metrics.
  std::optional<std::uint16_t> AdvanceWidth(std::uint16_t g);
  // Symbol fonts: every glyph's own symbol codes, in store order; true when
  // the glyph's first position asks for an automatic code, which
  // AssignAutomaticSymbolCode gives once every symbol code is placed.
  bool AssignSymbolCodes(TBlockNode* node);
  void AssignAutomaticSymbolCode(TBlockNode* node);
  // The code a symbol font's value gives (U+F041: 0x41), when it is 1 to 638.
  static std::optional<std::uint16_t> SymbolCodeOf(std::optional<std::uint16_t> v);
  // Marks code x reserved (GlyphByCode 255) for a mapped glyph.
  void Reserve(std::uint16_t x);
  // Codes still reserved after the assignment belong to no glyph: the ones
  // Reserve marked and no glyph took are freed.
  void FreeUnusedReservations();
  std::array<bool, kCodeCount> reserved_{};
  std::uint32_t mapped_codes_ = 0;  // codes the format 4 subtables added

  // Glyph names (glyph_names.cpp).
  void ReadPostFormat1();
  void ReadPostFormat2();
};

}  // namespace vez
