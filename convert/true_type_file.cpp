#include "convert/true_type_file.h"

#include <memory>

#include "convert/import_options.h"
#include "shell/hostlib/encodings.h"
#include "truetype/error_state.h"
#include "truetype/table_records.h"

namespace vez {

TTrueTypeFile::~TTrueTypeFile() { TTrueTypeFile::Done(); }

void TTrueTypeFile::Clear() {
  TGlyphLayer::Clear();
  PasteComposites = ImportOptions.PasteComposites != 0;
  AutoCodeCursor = kAutoCodeStart;
  MacGlyphArray.reset();
  SubsetTable.reset();
  KernPairs.clear();
  KernPairCount = 0;
  GlyphsWritten = 0;
  GlyphsSkipped = 0;
  HasMacCmap = HasSymbolCmap = HasUnicodeCmap = false;
  TranslateMacCopy = ImportOptions.TranslateMac != 0;
  UnicodeByCode.fill(0);
  GlyphByCode.fill(0);
  NameByUnicode.assign(kNameByUnicodeSize, 0);
  StandardEncoding.assign(kStandardEncodingSize, 0);
  SETREENC(NameByUnicode.data(), NameByUnicode.size(), "UGL2PS", 273, 1);
  SETENCTOSTANDARD(StandardEncoding.data(), StandardEncoding.size());
}

void TTrueTypeFile::ReleaseConversionState() {
  NameByUnicode.clear();
  NameByUnicode.shrink_to_fit();
  StandardEncoding.clear();
  StandardEncoding.shrink_to_fit();
  KernPairs.clear();
  KernPairs.shrink_to_fit();
  KernPairCount = 0;
  UnicodeByCode.fill(0);
  GlyphByCode.fill(0);
  SubsetTable.reset();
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
  const int glyf = FindTable(kTagGlyf);
  const GlyphOperation op = GlyphOperationFor(n);
  if (GlyphLocations.empty() || glyf == 0 || op == nullptr) return false;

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

  // A glyf table too long to load: the glyph comes from the file.
  const std::uint64_t start = std::uint64_t{Entry(glyf)->offset} + location.offset;
  const std::int32_t file_size = Input.GetSize();
  if (file_size < 0 || start + length > static_cast<std::uint64_t>(file_size)) {
    SetError(kErrReadFile, "");
    return false;
  }
  if (!SeekTo(static_cast<std::uint32_t>(start))) return false;
  std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[length]);
  if (!ReadBytes(block.get(), length)) return false;
  return (this->*op)(g, block.get());
}

}  // namespace vez
