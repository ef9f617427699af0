// Damage in the tables beside the glyphs: the character map's segments,
// the naming table's counts and lengths, the post table's name indices,
// the kerning pairs, and counts at their largest.
#include <map>

#include "tests/hostile/hostile_fonts.h"

namespace vez::test {

namespace {

constexpr std::size_t kSegCountX2At = 6;  // in a format 4 subtable
constexpr std::size_t kNPairsAt = 4 + 6;  // kern header, then the subtable's nPairs
constexpr std::size_t kSubtableLengthAt = 4 + 2;
constexpr std::size_t kNameCountAt = 2;
constexpr std::size_t kNumberOfHMetricsAt = 34;

const std::map<std::uint16_t, std::uint16_t> kGoodMap = {{'A', 1}, {'B', 2}, {'C', 3}, {'D', 4},
                                                         {' ', 5}, {'E', 6}, {'F', 7}};
const std::vector<KernPairSpec> kGoodPairs = {{1, 2, -80}, {2, 3, 40}, {1, 4, -20}};

Bytes WithTable(const std::string& tag, Bytes table) {
  return GoodFontBuilder().Replace(tag, std::move(table)).Build();
}

Bytes UnicodeCmap(Bytes subtable) { return CmapTable({{3, 1, std::move(subtable)}}); }

struct Segment {
  std::uint16_t start, end, delta, rangeOffset;
};

// A format 4 subtable of the segments as given (the closing 0xFFFF segment
// included by the caller), then the glyph index array.
Bytes Format4(const std::vector<Segment>& segments, const std::vector<std::uint16_t>& glyphIds = {}) {
  BeWriter w;
  w.U16(4);                                                                           // format
  w.U16(static_cast<std::uint16_t>(16 + 8 * segments.size() + 2 * glyphIds.size()));  // length
  w.U16(0);                                                                           // language
  w.U16(static_cast<std::uint16_t>(2 * segments.size()));                             // segCountX2
  w.U16(0).U16(0).U16(0);                                  // searchRange, entrySelector, rangeShift
  for (const Segment& s : segments) w.U16(s.end);          // endCode
  w.U16(0);                                                // reservedPad
  for (const Segment& s : segments) w.U16(s.start);        // startCode
  for (const Segment& s : segments) w.U16(s.delta);        // idDelta
  for (const Segment& s : segments) w.U16(s.rangeOffset);  // idRangeOffset
  for (std::uint16_t g : glyphIds) w.U16(g);               // glyphIdArray
  return w.Take();
}

constexpr Segment kClosing = {0xFFFF, 0xFFFF, 1, 0};

// Segments of eight codes each, every one pointing at the same eight glyph
// indices (all glyph 1), in one subtable that four encoding records share:
// a quarter of a million codes for one glyph. The segments follow each
// other, or all cover the same eight codes (`firstCode` on); the records
// are Unicode or symbol ones.
Bytes OneGlyphForEveryCode(std::optional<std::uint16_t> firstCode, std::uint16_t encodingID) {
  constexpr std::size_t kSegments = 7000;
  constexpr std::uint16_t kRecords = 4;
  std::vector<Segment> segments;
  const std::size_t rangeOffsets = 16 + 6 * (kSegments + 1);  // idRangeOffset array, from the subtable
  const std::size_t glyphIds = rangeOffsets + 2 * (kSegments + 1);
  for (std::size_t i = 0; i < kSegments; ++i) {
    const auto start = firstCode.value_or(static_cast<std::uint16_t>(8 * i));
    segments.push_back({start, static_cast<std::uint16_t>(start + 7), 0,
                        static_cast<std::uint16_t>(glyphIds - (rangeOffsets + 2 * i))});
  }
  segments.push_back(kClosing);
  BeWriter cmap;
  cmap.U16(0);         // version
  cmap.U16(kRecords);  // numTables
  for (std::uint16_t i = 0; i < kRecords; ++i)
    cmap.U16(3).U16(encodingID).U32(4 + 8 * kRecords);  // all at one subtable
  cmap.Append(Format4(segments, std::vector<std::uint16_t>(8, 1)));
  return cmap.Take();
}

std::vector<NameRecordSpec> GoodNames() {
  return {WinName(1, u"Hardy"), WinName(2, u"Regular"), WinName(4, u"Hardy Regular"), WinName(6, u"HardyRegular")};
}

Bytes Post2(std::vector<std::uint16_t> indices, std::vector<std::string> names) {
  return PostTable({.formatType = 0x00020000, .glyphNameIndex = std::move(indices), .names = std::move(names)});
}

}  // namespace

std::vector<HostileCase> CharMapDamage() {
  const Bytes goodMap = CmapFormat4(kGoodMap);
  const Bytes unmapped = WithTable("cmap", UnicodeCmap(CmapFormat4({})));
  std::vector<HostileCase> cases;
  {
    Bytes subtable = PatchedU16(goodMap, kSegCountX2At, 7);
    cases.push_back(Converts("odd segCountX2", WithTable("cmap", UnicodeCmap(subtable)), unmapped));
  }
  cases.push_back(Fails("segCountX2 65534", WithTable("cmap", UnicodeCmap(PatchedU16(goodMap, kSegCountX2At, 0xFFFE))),
                        kBadFontMapping));
  cases.push_back(
      Fails("segCountX2 0", WithTable("cmap", UnicodeCmap(PatchedU16(goodMap, kSegCountX2At, 0))), kBadFontMapping));
  {
    Bytes cmap = UnicodeCmap(goodMap);
    cmap = PatchedU16(cmap, 8, 0x7FFF);  // the record's offset, high word
    cases.push_back(Fails("subtable beyond the table", WithTable("cmap", cmap), kBadMapping));
  }
  cases.push_back(
      Fails("Unicode subtable of format 6", WithTable("cmap", UnicodeCmap(PatchedU16(goodMap, 0, 6))), kBadMapping));
  {
    // numTables 65535: the records end with the table.
    Bytes cmap = PatchedU16(UnicodeCmap(goodMap), 2, 0xFFFF);
    cases.push_back(Converts("65535 encoding records", WithTable("cmap", cmap), GoodFont()));
  }
  {
    const Bytes bad = Format4({{'A', 'F', static_cast<std::uint16_t>(1 - 'A'), 0}, {0x200, 0x100, 0, 0}, kClosing});
    const Bytes fixedUp = Format4({{'A', 'F', static_cast<std::uint16_t>(1 - 'A'), 0}, kClosing});
    cases.push_back(Converts("segment ending before its start", WithTable("cmap", UnicodeCmap(bad)),
                             WithTable("cmap", UnicodeCmap(fixedUp))));
  }
  {
    // Glyph indices looked up past the table read as glyph 0.
    const Bytes bad = Format4({{'A', 'F', 0, 0x7FFE}, kClosing});
    const Bytes toNotdef = Format4({{'A', 'F', 0, 4}, kClosing}, std::vector<std::uint16_t>(6, 0));
    cases.push_back(Converts("glyph index array past the table", WithTable("cmap", UnicodeCmap(bad)),
                             WithTable("cmap", UnicodeCmap(toNotdef))));
  }
  cases.push_back(
      Converts("a quarter of a million codes for one glyph", WithTable("cmap", OneGlyphForEveryCode({}, 1))));
  cases.push_back(Converts("eight codes 32768 times for one glyph", WithTable("cmap", OneGlyphForEveryCode('A', 1))));
  cases.push_back(Converts("a quarter of a million symbol codes for one glyph",
                           WithTable("cmap", OneGlyphForEveryCode(0xF020, 0))));
  {
    // Macintosh-only maps: a byte array cut short, a trimmed array that
    // promises 65535 entries.
    Bytes byteArray = CmapFormat0({{'A', 1}, {'B', 2}, {'C', 3}});
    byteArray.resize(6 + 40);
    cases.push_back(Converts("Macintosh byte array cut short", WithTable("cmap", CmapTable({{1, 0, byteArray}}))));
    BeWriter trimmed;
    trimmed.U16(6).U16(16).U16(0);  // format, length, language
    trimmed.U16('A').U16(65535);    // firstCode, entryCount
    trimmed.U16(1).U16(2).U16(3);   // glyphIdArray, three of them
    cases.push_back(
        Converts("Macintosh trimmed array of 65535 entries", WithTable("cmap", CmapTable({{1, 0, trimmed.Take()}}))));
  }
  return cases;
}

std::vector<HostileCase> NameAndPostDamage() {
  const Bytes noNames = WithTable("name", NameTable({}));
  std::vector<HostileCase> cases;
  cases.push_back(Converts("name count 65535",
                           WithTable("name", PatchedU16(NameTable(GoodNames()), kNameCountAt, 65535)), noNames));
  cases.push_back(Converts("name count 4999 over four records",
                           WithTable("name", PatchedU16(NameTable(GoodNames()), kNameCountAt, 4999))));
  {
    std::vector<NameRecordSpec> names = GoodNames();
    NameRecordSpec tooLong = WinName(1, u"Bogus");
    tooLong.length = 65535;
    NameRecordSpec outside = WinName(1, u"Bogus");
    outside.offset = 60000;
    names.insert(names.begin(), {tooLong, outside});
    cases.push_back(Converts("name records past the table", WithTable("name", NameTable(names)), GoodFont()));
  }
  {
    std::vector<NameRecordSpec> names = GoodNames();
    names[0] = WinName(1, std::u16string(127, u'W'));  // 254 bytes, the longest taken
    names.insert(names.begin(), MacName(4, std::string(255, 'M')));
    cases.push_back(Converts("overlong names", WithTable("name", NameTable(names))));
  }
  {
    std::vector<NameRecordSpec> names = GoodNames();
    names[0].length = 9;  // half a UTF-16 character at the end
    names[1].offset = 1;  // inside the family name, between the bytes of a character
    cases.push_back(Converts("names of odd lengths and offsets", WithTable("name", NameTable(names))));
  }
  const std::vector<std::uint16_t> goodIndices = {0, 36, 37, 38, 39, 3, 40, 258};
  const Bytes unnamedF = WithTable("post", Post2(goodIndices, {""}));
  {
    std::vector<std::uint16_t> indices = goodIndices;
    indices[7] = 258 + 500;
    cases.push_back(Converts("post name index past the names", WithTable("post", Post2(indices, {"F.alt"})), unnamedF));
  }
  cases.push_back(Converts("post name indices 32767",
                           WithTable("post", Post2(std::vector<std::uint16_t>(8, 32767), {"F.alt"})),
                           WithTable("post", Post2(std::vector<std::uint16_t>(8, 258), {""}))));
  {
    Bytes post = Post2(goodIndices, {"F.alt"});
    post.resize(post.size() - 2);  // the stored name's length byte promises more than is left
    cases.push_back(Converts("post name past the table", WithTable("post", post), unnamedF));
  }
  {
    Bytes post = Post2(goodIndices, {"F.alt"});
    post.resize(34 + 2 * 4);  // the indices of glyphs 4 to 7 are cut off
    cases.push_back(Converts("post indices cut short", WithTable("post", post),
                             WithTable("post", Post2({0, 36, 37, 38, 258, 258, 258, 258}, {""}))));
  }
  cases.push_back(
      Converts("post name of 255 characters", WithTable("post", Post2(goodIndices, {std::string(255, 'f')}))));
  cases.push_back(Fails("post format 4", WithTable("post", PostTable({.formatType = 0x00040000})), kBadPostFormat));
  return cases;
}

std::vector<HostileCase> KernDamage() {
  const Bytes goodKern = KernTable({{0x0001, kGoodPairs}});
  std::vector<HostileCase> cases;
  cases.push_back(Converts("nPairs 65535", WithTable("kern", PatchedU16(goodKern, kNPairsAt, 65535)), GoodFont()));
  cases.push_back(
      Converts("subtable length 0", WithTable("kern", PatchedU16(goodKern, kSubtableLengthAt, 0)), GoodFont()));
  cases.push_back(Converts("nTables 65535", WithTable("kern", PatchedU16(goodKern, 2, 65535)), GoodFont()));
  {
    std::vector<KernPairSpec> pairs = kGoodPairs;
    pairs.push_back({60000, 2, 10});  // a glyph the font does not have
    cases.push_back(
        Converts("pair of a glyph past numGlyphs", WithTable("kern", KernTable({{0x0001, pairs}})), GoodFont()));
  }
  {
    Bytes kern = goodKern;
    kern.resize(6);  // the subtable's header is cut
    cases.push_back(
        Converts("kern cut inside its subtable", WithTable("kern", kern), GoodFontBuilder().Remove("kern").Build()));
  }
  return cases;
}

std::vector<HostileCase> HugeCountFonts() {
  const FontBuilder good = GoodFontBuilder();
  std::vector<HostileCase> cases;
  cases.push_back(Converts("numGlyphs 65535", WithTable("maxp", MaxpTable({.numGlyphs = 65535}))));
  cases.push_back(Converts("numGlyphs 0", WithTable("maxp", MaxpTable({.numGlyphs = 0}))));
  cases.push_back(Converts("maxp of two bytes", WithTable("maxp", Bytes{0, 1})));
  {
    const Bytes font = GoodFont();
    const std::size_t hhea = TableOffset(good, "hhea");
    cases.push_back(Converts("numberOfHMetrics 65535", PatchedU16(font, hhea + kNumberOfHMetricsAt, 65535)));
    cases.push_back(Converts("numberOfHMetrics 0", PatchedU16(font, hhea + kNumberOfHMetricsAt, 0)));
  }
  cases.push_back(
      Fails("unitsPerEm 0", WithTable("head", HeadTable({.unitsPerEm = 0})), "Invalid Font Header: unitsPerEm is 0"));
  cases.push_back(Converts("unitsPerEm 1", WithTable("head", HeadTable({.unitsPerEm = 1}))));
  cases.push_back(Converts("OS/2 of two bytes", WithTable("OS/2", Bytes{0, 0})));
  return cases;
}

}  // namespace vez::test
