// The host's code space: codes by standard encoding, the automatic code
// allocator, and the look-ups of a glyph's codes.
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "convert/code_space.h"
#include "convert/name_hash.h"
#include "convert/true_type_file.h"
#include "hostlib/encodings.h"
#include "hostlib/text_ops.h"

namespace vez {

namespace {

constexpr std::uint16_t kLastEightBitCode = 255;

// Unicode values above 255 that the host's standard encoding places in
// codes 1 to 255: (code, Unicode), searched in this order.
constexpr std::array<std::pair<std::uint16_t, std::uint16_t>, 37> kUnicodeToCodeTable = {{
    {5, 0x02D8},   {6, 0x02D9},   {8, 0x02DA},   {10, 0x02DD},  {11, 0x02DB},  {12, 0x02C7},
    {13, 0x0131},  {25, 0x2215},  {28, 0x0141},  {29, 0x0142},  {30, 0x017D},  {31, 0x017E},
    {130, 0x201A}, {131, 0x0192}, {132, 0x201E}, {133, 0x2026}, {134, 0x2020}, {135, 0x2021},
    {136, 0x02C6}, {137, 0x2030}, {138, 0x0160}, {139, 0x2039}, {140, 0x0152}, {145, 0x2018},
    {146, 0x2019}, {147, 0x201C}, {148, 0x201D}, {149, 0x2022}, {150, 0x2013}, {151, 0x2014},
    {152, 0x02DC}, {153, 0x2122}, {154, 0x0161}, {155, 0x203A}, {156, 0x0153}, {159, 0x0178},
    {183, 0x2219},
}};

// Whether any value of the table has this high byte: most values of a
// font have none, and need no search.
constexpr auto kTableHighBytes = [] {
  std::array<bool, 256> high{};
  for (const auto& entry : kUnicodeToCodeTable) high[entry.second >> 8] = true;
  return high;
}();

}  // namespace

std::optional<std::uint16_t> EightBitCodeOfValue(std::uint16_t u) {
  if (u <= kLastEightBitCode) return u;
  if (!kTableHighBytes[u >> 8]) return std::nullopt;
  for (const auto& [code, unicode] : kUnicodeToCodeTable) {
    if (unicode == u) return code;
  }
  return std::nullopt;
}

std::size_t TEncodingNameIndex::PlaceOf(std::string_view name) { return NameHash(name) % kPlaces; }

bool TEncodingNameIndex::Names(std::uint8_t code, std::string_view name) const {
  const std::uint8_t* slot = block_ + std::size_t{code} * kEncodingEntrySize;
  return slot[0] == name.size() && std::memcmp(slot + 1, name.data(), name.size()) == 0;
}

void TEncodingNameIndex::Build(const std::uint8_t* block, std::size_t blockSize) {
  static_assert(kLongestName == kMaxSlotName);
  static_assert(kPlaces > kCodes, "a free place is always left");
  block_ = block;
  places_.fill(0);
  if (block == nullptr) return;
  const std::size_t codes = std::min({kCodes, kBlockEntries, blockSize / kEncodingEntrySize});
  // Code 0 is never given (FINDENCCODE starts at 1); names longer than
  // any name looked up are never found. Codes go in ascending, so a name
  // given twice keeps its lower code.
  for (std::size_t code = 1; code < codes; ++code) {
    const std::uint8_t* slot = block + code * kEncodingEntrySize;
    const std::uint8_t length = slot[0];
    if (length < 1 || length > kLongestName) continue;
    const std::string_view name(reinterpret_cast<const char*>(slot + 1), length);
    std::size_t place = PlaceOf(name);
    while (places_[place] != 0 && !Names(places_[place], name)) place = (place + 1) % kPlaces;
    if (places_[place] == 0) places_[place] = static_cast<std::uint8_t>(code);
  }
}

std::uint16_t TEncodingNameIndex::CodeOf(std::string_view name) const {
  if (block_ == nullptr || name.empty() || name.size() > kLongestName) return 0;
  for (std::size_t place = PlaceOf(name); places_[place] != 0; place = (place + 1) % kPlaces) {
    if (Names(places_[place], name)) return places_[place];
  }
  return 0;
}

std::uint16_t TTrueTypeFile::StandardCode(std::uint16_t u, const std::optional<std::string>& name) const {
  std::optional<std::uint16_t> code = EightBitCodeOfValue(u);
  return code ? *code : CodeOfName(name);
}

std::uint16_t TTrueTypeFile::CodeOfName(const std::optional<std::string>& name) const {
  if (!name || StandardEncoding.empty()) return 0;
  const std::string_view text = std::string_view(*name).substr(0, kMaxLibraryText);
  if (!standard_names_.Built()) standard_names_.Build(StandardEncoding.data(), StandardEncoding.size());
  return standard_names_.CodeOf(text);
}

std::uint16_t TTrueTypeFile::NextAutoCode() {
  // Automatic codes run 256, 257, ..., 639, and only then fill free codes
  // below 256. The run passes over codes already taken: the search below
  // can leave the cursor on 255, and a run restarted from there must not
  // hand out the codes of 256 and on a second time.
  if (AutoCodeCursor >= kAutoCodeStart && AutoCodeCursor < kMaxCode) {
    for (std::uint16_t x = AutoCodeCursor + 1; x <= kMaxCode; ++x) {
      if (GlyphByCode[x] == 0) {
        AutoCodeCursor = x;
        return x;
      }
    }
  }
  for (std::uint16_t x = 1; x <= kMaxCode; ++x) {
    if (GlyphByCode[x] == 0) {
      AutoCodeCursor = x;
      return x;
    }
  }
  AutoCodeCursor = kCodeSpaceFull;
  return kCodeSpaceFull;
}

void TTrueTypeFile::SetSlot(std::uint16_t x, std::uint16_t u, std::uint16_t g) {
  if (x > kMaxCode) return;
  UnicodeByCode[x] = u;
  GlyphByCode[x] = g;
}

std::uint16_t TTrueTypeFile::CodeOfGlyph(std::uint16_t g) const {
  for (std::uint16_t x = 0; x <= kMaxCode; ++x) {
    if (GlyphByCode[x] == g) return x;
  }
  return 0;
}

TCodeSlot TTrueTypeFile::NthCodeOfGlyph(std::uint16_t g, int k) const {
  int seen = 0;
  for (std::uint16_t x = 0; x <= kMaxCode; ++x) {
    if (GlyphByCode[x] != g) continue;
    if (++seen == k) return x == 0 ? TCodeSlot{} : TCodeSlot{x, UnicodeByCode[x]};
  }
  return {};
}

}  // namespace vez
