/*
 * Sets up and empties the state of one font conversion, and hands single glyphs to the glyph
 * layer. Clear refills the tables that ReleaseConversionState empties, so an object can serve
 * another font once Clear has run again. RunGlyphOperation looks up a glyph's place in
 * GlyphLocations and passes its bytes on, from the loaded glyf table or else from the copy that
 * GlyfFromFile keeps.
 */
#include "convert/true_type_file.h"

#include <algorithm>
#include <memory>

#include "convert/import_options.h"
#include "hostlib/encodings.h"
#include "truetype/error_state.h"
#include "truetype/table_records.h"

namespace vez {

TTrueTypeFile::~TTrueTypeFile() { TTrueTypeFile::Done(); }

void TTrueTypeFile::Clear() {
  TGlyphLayer::Clear();
  PasteComposites = ImportOptions.PasteComposites != 0;
  glyf_from_file_.clear();
  glyf_from_file_read_ = false;
  defer_outlines_ = false;
  ForgetCodeNotes();
  AutoCodeCursor = kAutoCodeStart;
  MacGlyphArray.reset();
  SubsetTable.reset();
  subset_index_.Clear();
  // The pointer tells which table the index was built from. Left set, it could match a new table
  // that happens to get the old address.
  subset_index_for_ = nullptr;
  KernPairs.clear();
  KernPairCount = 0;
  GlyphsWritten = 0;
  GlyphsSkipped = 0;
  GlyphsLeftOutBySubset = 0;
  EmptyGlyphsSkipped = 0;
  HasMacCmap = HasSymbolCmap = HasUnicodeCmap = false;
  TranslateMacCopy = ImportOptions.TranslateMac != 0;
  UnicodeByCode.fill(0);
  GlyphByCode.fill(0);
  // SETREENC and SETENCTOSTANDARD write through data(), so both vectors need their full size
  // first; after a release they have size 0.
  NameByUnicode.assign(kNameByUnicodeSize, 0);
  StandardEncoding.assign(kStandardEncodingSize, 0);
  standard_names_.Clear();
  SETREENC(NameByUnicode.data(), NameByUnicode.size(), "UGL2PS", 273, 1);
  SETENCTOSTANDARD(StandardEncoding.data(), StandardEncoding.size());
}

// clear() alone would keep the memory, so shrink_to_fit asks for it back. The glyph counters and
// cmap flags keep their values. A second call finds empty containers and does no harm, as when the
// destructor follows Done.
void TTrueTypeFile::ReleaseConversionState() {
  glyf_from_file_.clear();
  glyf_from_file_.shrink_to_fit();
  glyf_from_file_read_ = false;
  glyph_has_code_.clear();
  glyph_has_code_.shrink_to_fit();
  value_selected_.clear();
  value_selected_.shrink_to_fit();
  NameByUnicode.clear();
  NameByUnicode.shrink_to_fit();
  StandardEncoding.clear();
  StandardEncoding.shrink_to_fit();
  standard_names_.Clear();
  KernPairs.clear();
  KernPairs.shrink_to_fit();
  KernPairCount = 0;
  UnicodeByCode.fill(0);
  GlyphByCode.fill(0);
  SubsetTable.reset();
  subset_index_.Clear();
  subset_index_for_ = nullptr;
  MacGlyphArray.reset();
}

void TTrueTypeFile::Done() {
  ReleaseConversionState();
  TGlyphLayer::Done();
}

TTrueTypeFile::GlyphOperation TTrueTypeFile::GlyphOperationFor(int n) const {
  switch (n) {
    case kOpParseGlyph:
      return &TGlyphLayer::ParseGlyph;
    case kOpConvertComposite:
      return &TGlyphLayer::ConvertComposite;
    default:
      return nullptr;
  }
}

bool TTrueTypeFile::RunGlyphOperation(std::int16_t g, int n) {
  const int glyf = GlyfTable();
  const GlyphOperation op = GlyphOperationFor(n);
  if (GlyphLocations.empty() || glyf == 0 || op == nullptr) return false;

  // Glyph 40000 arrives as -25536 and becomes 40000 again here.
  const auto index = static_cast<std::uint16_t>(g);
  const TGlyphLocation location = index < GlyphLocations.size() ? GlyphLocations[index] : TGlyphLocation{};
  if (location.length <= 0) {
    // An empty glyph still gets its node, without payload.
    GlyphStore.ResetBuffer();
    GlyphStore.FindOrAppend(g);
    return true;
  }
  const auto length = static_cast<std::uint32_t>(location.length);

  std::span<const std::uint8_t> table = TableData(glyf);
  if (!table.empty()) {
    // The locations keep every glyph inside the glyf table.
    if (location.offset > table.size() || length > table.size() - location.offset) return false;
    return (this->*op)(g, table.data() + location.offset);
  }

  // A glyf table too long to load: the glyph comes from the file, through
  // one copy of the table's bytes that the file holds.
  const std::span<const std::uint8_t> copy = GlyfFromFile(glyf);
  // The offset is tested first so that the subtraction cannot wrap: with 100 bytes, offset 90 and
  // length 20 give 20 > 10, an error.
  if (location.offset > copy.size() || length > copy.size() - location.offset) {
    SetError(kErrReadFile, "");
    return false;
  }
  return (this->*op)(g, copy.data() + location.offset);
}

std::span<const std::uint8_t> TTrueTypeFile::GlyfFromFile(int glyf) {
  if (glyf_from_file_read_) return glyf_from_file_;
  // Set before the attempt, so a failed read is not repeated; later glyphs then get an empty span.
  glyf_from_file_read_ = true;
  // Only what lies within the file: a glyph beyond its end cannot be read,
  // and says so when its turn comes.
  const TTableEntry* entry = Entry(glyf);
  const std::int32_t file_size = Input.GetSize();
  if (entry == nullptr || file_size < 0 || entry->offset >= static_cast<std::uint32_t>(file_size)) return {};
  const std::uint32_t available = static_cast<std::uint32_t>(file_size) - entry->offset;
  // In a file of 1000 bytes, a table at 900 with length 300 yields 100 bytes.
  const std::uint32_t length = std::min(entry->length, available);
  std::vector<std::uint8_t> block(length);
  if (!SeekTo(entry->offset) || !ReadBytes(block.data(), length)) return {};
  glyf_from_file_ = std::move(block);
  return glyf_from_file_;
}

}  // namespace vez
