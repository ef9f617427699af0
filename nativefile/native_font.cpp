/*
 * Builds a NativeFont from a native file in a single pass. ReadNativeFont empties the target, then
 * feeds the reader's records to a FontBuilder, which stores font values directly and gathers glyph
 * values in a pending glyph. That glyph joins the font when its closing record arrives. Payloads
 * of the wrong size raise the problem count without stopping the read, while an error from the
 * reader ends it.
 */
#include "nativefile/native_font.h"

#include <bit>

#include "nativefile/native_reader.h"
#include "nativefile/native_records.h"

namespace vez {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Little-endian, without a bounds check: the caller must know that at + 1 is inside d. Bytes 9C FF
// give 0xFF9C, which i16 turns into -100.
std::uint16_t u16(const Bytes& d, std::size_t at) {
  return static_cast<std::uint16_t>(d[at] | d[at + 1] << 8);
}
std::int16_t i16(const Bytes& d, std::size_t at) { return static_cast<std::int16_t>(u16(d, at)); }
// Joins two 16-bit halves and reinterprets the bits: 00 00 80 3F becomes 0x3F800000, which is 1.0.
float f32(const Bytes& d, std::size_t at) {
  return std::bit_cast<float>(static_cast<std::uint32_t>(u16(d, at)) |
                              static_cast<std::uint32_t>(u16(d, at + 2)) << 16);
}

// A text record's characters up to its first zero byte.
std::string text(const Bytes& d) {
  std::string s;
  for (std::uint8_t c : d) {
    if (c == 0) break;
    s += static_cast<char>(c);
  }
  return s;
}

// Each digit shifts the value up by four bits, so the characters 0041 give 0x41, or 65. Lower-case
// digits and any length but 4 give no value.
std::optional<std::uint32_t> unicodeHex(const Bytes& d) {
  if (d.size() != 4) return std::nullopt;
  std::uint32_t value = 0;
  for (std::uint8_t c : d) {
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return std::nullopt;
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  return value;
}

// The division rounds down, so reads stay inside d: 12 bytes make 2 nodes, and the 2 bytes left
// over are ignored.
std::vector<NativeNode> nodes(const Bytes& d) {
  std::vector<NativeNode> out(d.size() / kOutlineNodeSize);
  for (std::size_t i = 0; i < out.size(); ++i) {
    std::size_t at = i * kOutlineNodeSize;
    out[i] = {i16(d, at), i16(d, at + 2), d[at + 4]};
  }
  return out;
}

// The initializers follow the member order of NativeComponent: four matrix values, dx, dy, and the
// code at byte 24.
std::vector<NativeComponent> components(const Bytes& d) {
  std::vector<NativeComponent> out(d.size() / kNativeComponentRefSize);
  for (std::size_t i = 0; i < out.size(); ++i) {
    std::size_t at = i * kNativeComponentRefSize;
    out[i] = {f32(d, at), f32(d, at + 4), f32(d, at + 8), f32(d, at + 12),
              f32(d, at + 16), f32(d, at + 20), u16(d, at + 24)};
  }
  return out;
}

class FontBuilder {
 public:
  explicit FontBuilder(NativeFont& font) : font_(font) {}

  void record(const NativeRecord& rec) {
    const Bytes& d = rec.data;
    // The reader skipped this payload as too long, so d is empty and must not reach the cases
    // below.
    if (!rec.loaded && rec.length > 0) {
      ++font_.problems;
      return;
    }
    switch (rec.tag) {
      case kTagFamilyName: font_.familyName = text(d); break;
      case kTagFullName: font_.fullName = text(d); break;
      case kTagSubfamilyName: font_.subfamilyName = text(d); break;
      case kTagFontBox:
        if (sized(d, 8)) font_.box = NativeFontBox{i16(d, 0), i16(d, 2), i16(d, 4), i16(d, 6)};
        break;
      case kTagAscender:
        if (sized(d, 2)) font_.ascender = i16(d, 0);
        break;
      case kTagDescender:
        if (sized(d, 2)) font_.descender = i16(d, 0);
        break;
      case kTagKernPair:
        if (sized(d, kNativeKernPairSize)) ++font_.kernPairs;
        break;
      // Starts from default values, so nothing carries over from the entry before.
      case kTagGlyphOpen: glyph_ = NativeGlyph{}; break;
      case kTagGlyphClose:
        if (glyph_) font_.glyphs.push_back(std::move(*glyph_));
        // Moving the glyph out leaves the optional engaged. The reset is what makes later records
        // outside an entry be ignored; a close without an opener adds nothing.
        glyph_.reset();
        break;
      default:
        if (glyph_) glyphRecord(rec.tag, d);
        break;
    }
  }

 private:
  // Guards the fixed-offset reads. On a mismatch the field keeps its earlier value and the problem
  // is counted.
  bool sized(const Bytes& d, std::size_t want) {
    if (d.size() == want) return true;
    ++font_.problems;
    return false;
  }

  // Requires a pending glyph; record() checks that before the call.
  void glyphRecord(std::uint16_t tag, const Bytes& d) {
    NativeGlyph& g = *glyph_;
    switch (tag) {
      case kTagGlyphCode:
        if (sized(d, 2)) g.code = u16(d, 0);
        break;
      case kTagGlyphUnicode:
        g.unicode = unicodeHex(d);
        if (!g.unicode) ++font_.problems;
        break;
      case kTagGlyphName: g.name = text(d); break;
      case kTagSideBearingShift:
        if (sized(d, 2)) g.sideBearingShift = i16(d, 0);
        break;
      case kTagAdvanceWidth:
        if (sized(d, 2)) g.advance = i16(d, 0);
        break;
      case kTagOutline:
        // Leftover bytes count as one problem, but the whole nodes before them are still kept.
        if (d.size() % kOutlineNodeSize != 0) ++font_.problems;
        g.nodes = nodes(d);
        break;
      case kTagComponents:
        if (d.size() % kNativeComponentRefSize != 0) ++font_.problems;
        g.components = components(d);
        break;
      default: break;
    }
  }

  NativeFont& font_;
  std::optional<NativeGlyph> glyph_;
};

}  // namespace

// Scans in file order, so the first of several entries with one code wins. The pointer goes into
// glyphs and is valid just until that vector changes; null means no match.
const NativeGlyph* NativeFont::ByCode(std::uint16_t code) const {
  for (const NativeGlyph& g : glyphs) {
    if (g.code == code) return &g;
  }
  return nullptr;
}

const std::string& NativeFont::DisplayName() const { return fullName.empty() ? familyName : fullName; }

bool ReadNativeFont(const std::string& path, NativeFont& font, std::string& error) {
  // Clears results of an earlier read. After a failure part way through, font still holds what was
  // read up to that point.
  font = NativeFont{};
  NativeFileReader reader;
  if (!reader.Open(path)) {
    error = path + ": " + reader.ErrorText();
    return false;
  }
  FontBuilder builder(font);
  NativeRecord rec;
  for (;;) {
    switch (reader.Next(rec)) {
      case NativeFileReader::Step::Record: builder.record(rec); break;
      case NativeFileReader::Step::End: return true;
      case NativeFileReader::Step::Error: error = path + ": " + reader.ErrorText(); return false;
    }
  }
}

}  // namespace vez
