// Reading the glyph names from the post table, by its format:
//   1    the standard Macintosh names, or in a Unicode font the library's
//        name of each glyph's first Unicode value;
//   2    a name index per glyph into the Macintosh names (below 258) or the
//        names stored in the table (258 to 32767);
//   2.5, 3  no names.
//
// Leniency: nothing outside the post table is read. An index or a stored
// name that lies beyond the end of the table gives its glyph no name (the
// table is cut, not refused); so does a name index of 32768 or more, which
// TrueType reserves.
#include "convert/glyph_names.h"

#include <vector>

#include "convert/true_type_file.h"
#include "hostlib/encodings.h"
#include "truetype/error_state.h"
#include "truetype/field_codes.h"
#include "truetype/table_records.h"

namespace vez {

namespace {

constexpr std::uint16_t kMacNameCount = 258;      // standard Macintosh names
constexpr std::uint16_t kLastCustomIndex = 32767;  // higher indices are reserved
constexpr std::size_t kNameIndexStart = 34;        // after the header and numberOfGlyphs
constexpr std::uint32_t kFractionFormat25 = 0x8000;

// The standard Macintosh names ("APPLENAMES"), alive while names are read.
class MacNameTable {
 public:
  MacNameTable() : block_(kEncodingBlockSize, 0) {
    SETENCTO(block_.data(), block_.size(), "APPLENAMES", 273, 0);
  }
  // Entry i, absent past the table's entries.
  std::optional<std::string> Name(std::size_t i) const {
    if (i >= kBlockEntries) return std::nullopt;
    const std::string_view bytes(reinterpret_cast<const char*>(block_.data()), block_.size());
    return NameCopy(LengthPrefixedText(bytes, i * kEncodingEntrySize));
  }

 private:
  std::vector<BYTE> block_;
};

void SetName(TBlockNode* node, std::optional<std::string> name) {
  if (node != nullptr && node->info != nullptr) node->info->name = std::move(name);
}

}  // namespace

std::optional<std::string> NameCopy(std::optional<std::string_view> text) {
  if (!text || text->empty()) return std::nullopt;
  for (char c : *text) {
    if (c < kFirstNameChar || c > kLastNameChar) return std::nullopt;
  }
  return std::string(*text);
}

std::optional<std::string_view> LengthPrefixedText(std::string_view bytes, std::size_t at) {
  if (at >= bytes.size()) return std::nullopt;
  const std::size_t length = static_cast<unsigned char>(bytes[at]);
  if (length > bytes.size() - at - 1) return std::nullopt;
  return bytes.substr(at + 1, length);
}

bool TTrueTypeFile::ReadGlyphNames() {
  const int post = TablePresent(kTagPost);
  if (post == 0) return true;
  SwapRecordToHost(TableData(post), kPostHeaderCodes);
  SetFlags(post, static_cast<std::uint16_t>(Flags(post) | tfSwapped));

  const std::uint32_t formatType = TableRecord<TPostHeader>(post)->formatType;
  const std::uint32_t major = formatType >> 16;
  const std::uint32_t fraction = formatType & 0xFFFF;
  if (major == 2 && fraction == 0) {
    ReadPostFormat2();
  } else if (major == 2 && fraction == kFractionFormat25) {
    // no names
  } else if (major == 1) {
    ReadPostFormat1();
  } else if (major == 3) {
    // no names
  } else {
    SetError(kErrPostFormat, "");
    return false;
  }
  return true;
}

void TTrueTypeFile::ReadPostFormat2() {
  const std::span<const std::uint8_t> table = TableData(TablePresent(kTagPost));
  const std::string_view bytes(reinterpret_cast<const char*>(table.data()), table.size());
  const std::size_t n = NumGlyphs;
  auto nameIndex = [&](std::size_t g) -> std::optional<std::uint16_t> {
    const std::size_t at = kNameIndexStart + 2 * g;
    if (at > table.size() || table.size() - at < 2) return std::nullopt;
    return static_cast<std::uint16_t>(table[at] << 8 | table[at + 1]);
  };

  // The stored names, entry 0 the first; as many as the highest index needs.
  std::size_t custom = 0;
  for (std::size_t g = 0; g < n; ++g) {
    std::optional<std::uint16_t> index = nameIndex(g);
    if (index && *index >= kMacNameCount && *index <= kLastCustomIndex) {
      custom = std::max<std::size_t>(custom, *index - kMacNameCount + 1);
    }
  }
  std::vector<std::optional<std::string_view>> stored(custom);
  std::size_t at = kNameIndexStart + 2 * n;
  for (std::size_t i = 0; i < custom && at < bytes.size(); ++i) {
    stored[i] = LengthPrefixedText(bytes, at);
    at += 1 + static_cast<unsigned char>(bytes[at]);
  }

  const MacNameTable macNames;
  for (std::size_t g = 0; g < n; ++g) {
    TBlockNode* node = GlyphStore.FindOrAppend(static_cast<std::int16_t>(g));
    std::optional<std::uint16_t> index = nameIndex(g);
    std::optional<std::string> name;
    if (!index) {
      // beyond the table: no name
    } else if (*index < kMacNameCount) {
      name = macNames.Name(*index);
    } else if (*index <= kLastCustomIndex) {
      name = NameCopy(stored[*index - kMacNameCount]);
    }
    SetName(node, std::move(name));
  }
}

void TTrueTypeFile::ReadPostFormat1() {
  const std::size_t n = NumGlyphs;
  if (HasUnicodeCmap) {
    for (std::size_t g = 0; g < n; ++g) {
      TBlockNode* node = GlyphStore.FindOrAppend(static_cast<std::int16_t>(g));
      const std::optional<std::uint16_t> first = CodeListEntry(node, 1);
      if (!first) continue;
      const BYTE* name = FINDREENCNAME(NameByUnicode.data(), NameByUnicode.size(), *first);
      if (name == nullptr) continue;
      const std::string_view slot(reinterpret_cast<const char*>(name),
                                  NameByUnicode.size() - static_cast<std::size_t>(name - NameByUnicode.data()));
      SetName(node, NameCopy(LengthPrefixedText(slot, 0)));
    }
  } else if (MacGlyphArray && HasMacCmap) {
    const MacNameTable macNames;
    for (std::size_t g = 0; g < n; ++g) {
      SetName(GlyphStore.FindOrAppend(static_cast<std::int16_t>(g)), macNames.Name(g));
    }
  }
}

}  // namespace vez
