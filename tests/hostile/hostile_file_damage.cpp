// Damage to the file as a whole: cut short, a directory that lies about
// its tables, glyph locations pointing anywhere, and 16 MB of junk.
#include <random>

#include "tests/hostile/hostile_fonts.h"

namespace vez::test {

namespace {

constexpr std::size_t kNumTablesAt = 4;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kFirstEntryAt = 12;
constexpr std::size_t kIndexToLocFormatAt = 50;  // in head
constexpr std::size_t kSixteenMegabytes = 16u << 20;

Bytes Cut(const Bytes& font, std::size_t length) {
  return Bytes(font.begin(), font.begin() + static_cast<long>(length));
}

// The good font with one directory entry's offset or length replaced.
Bytes WithEntry(const std::string& tag, EntryOverride entry) {
  const FontBuilder good = GoodFontBuilder();
  FontBuilder font;
  for (const FontBuilder::Table& t : good.tables()) font.Add(t.tag, t.bytes, t.tag == tag ? entry : t.entry);
  return font.Build();
}

// The good font with a loca of its own words (short format).
Bytes WithLocaWords(const std::vector<std::uint16_t>& words) {
  BeWriter loca;
  for (std::uint16_t w : words) loca.U16(w);
  return GoodFontBuilder().Replace("loca", loca.Take()).Build();
}

// Short loca words of the good font's glyphs.
std::vector<std::uint16_t> GoodLocaWords() {
  std::vector<std::uint16_t> words;
  const Bytes loca = BuildGlyfLoca(GoodGlyphs()).loca;
  for (std::size_t i = 0; i + 1 < loca.size(); i += 2)
    words.push_back(static_cast<std::uint16_t>(loca[i] << 8 | loca[i + 1]));
  return words;
}

// The good font with some glyphs' data taken away.
Bytes WithoutGlyphData(std::initializer_list<std::size_t> empty) {
  std::vector<Bytes> glyphs = GoodGlyphs();
  for (std::size_t g : empty) glyphs[g].clear();
  return WithGlyphs(GoodFontBuilder(), glyphs).Build();
}

Bytes Junk(std::size_t size, std::uint32_t seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

}  // namespace

// What a font cut at `length` shows: a directory cut short cannot be read;
// after it, the first required table (in the order of loading) that the
// cut leaves incomplete is missing; any other cut table cannot be read.
std::string CutFontMessage(const FontBuilder& font, std::size_t length) {
  if (length < kFirstEntryAt + kEntrySize * font.tables().size()) return kCannotRead;
  for (const char* tag : {"maxp", "head", "hhea", "cmap", "loca", "name"}) {
    for (const FontBuilder::Table& t : font.tables()) {
      if (t.tag == tag && TableOffset(font, t.tag) + t.bytes.size() > length)
        return std::string("Missing table: \"") + tag + "\"";
    }
  }
  return kCannotRead;
}

std::vector<HostileCase> TruncatedFonts() {
  const FontBuilder builder = GoodFontBuilder();
  const Bytes font = builder.Build();
  const FontBuilder::Table& last = builder.tables().back();
  // Bytes past the last table's data are padding; any shorter file lacks data.
  const std::size_t dataEnd = TableOffset(builder, last.tag) + last.bytes.size();
  std::vector<std::size_t> lengths = {
      0, 1, 4, 11, 12, 13, kFirstEntryAt + kEntrySize - 1, kFirstEntryAt + kEntrySize * builder.tables().size() - 1};
  for (const FontBuilder::Table& t : builder.tables()) {
    const std::size_t at = TableOffset(builder, t.tag);
    for (std::size_t length : {at, at + 1, at + t.bytes.size() / 2, at + t.bytes.size() - 1}) lengths.push_back(length);
  }
  std::vector<HostileCase> cases;
  for (std::size_t length : lengths) {
    if (length >= dataEnd) continue;
    cases.push_back(Fails("cut at " + std::to_string(length), Cut(font, length), CutFontMessage(builder, length)));
  }
  cases.push_back(Converts("cut in the last padding", Cut(font, dataEnd), font));
  return cases;
}

std::vector<HostileCase> DirectoryDamage() {
  const Bytes font = GoodFont();
  std::vector<HostileCase> cases;
  for (std::uint16_t count : {0, 51, 65535})
    cases.push_back(Fails("numTables " + std::to_string(count), PatchedU16(font, kNumTablesAt, count), kBadHeader));
  // Entries beyond the real ones are read from the table data: their tags
  // match nothing, so the font is read as it is.
  cases.push_back(Converts("numTables 50 over 11 entries", PatchedU16(font, kNumTablesAt, 50), font));
  // A required table that cannot be read is as good as missing.
  cases.push_back(
      Fails("cmap beyond the end of the file", WithEntry("cmap", {.offset = 0xFFFFFF00u}), "Missing table: \"cmap\""));
  // A glyf too long to load is read glyph by glyph, and each glyph is there.
  cases.push_back(Converts("glyf runs past the end of the file", WithEntry("glyf", {.length = 0x00FFFFF0u}), font));
  cases.push_back(Fails("glyf beyond the end of the file",
                        WithEntry("glyf", {.offset = 0x7FFFFF00u, .length = 0x10000u}), kCannotRead));
  cases.push_back(Fails("kern of 4 GB", WithEntry("kern", {.length = 0xFFFFFFFFu}), "kern FFFFFFFF"));
  cases.push_back(Fails("name of length 0", WithEntry("name", {.length = 0}), "Missing table: \"name\""));
  cases.push_back(Fails("loca at offset 0", WithEntry("loca", {.offset = 0}), "Missing table: \"loca\""));
  // Without glyph data there is nothing to convert, and nothing to say.
  cases.push_back(FailsSilently("no glyf", GoodFontBuilder().Remove("glyf").Build()));
  cases.push_back(
      Converts("glyf of length 0", WithEntry("glyf", {.length = 0}), WithoutGlyphData({0, 1, 2, 3, 4, 5, 6, 7})));
  return cases;
}

std::vector<HostileCase> LocationDamage() {
  const std::vector<std::uint16_t> good = GoodLocaWords();
  std::vector<HostileCase> cases;
  {
    std::vector<std::uint16_t> words = good;
    words[2] = 0xFFFF;  // glyph 1 ends and glyph 2 starts far beyond glyf
    cases.push_back(Converts("loca beyond glyf", WithLocaWords(words), WithoutGlyphData({1, 2})));
  }
  {
    std::vector<std::uint16_t> words = good;
    words[3] = 0;  // glyph 2 ends before it starts; glyph 3 spans glyphs 0 to 3
    std::vector<Bytes> glyphs = GoodGlyphs();
    glyphs[2].clear();
    glyphs[3] = glyphs[0];
    cases.push_back(Converts("loca going back", WithLocaWords(words), WithGlyphs(GoodFontBuilder(), glyphs).Build()));
  }
  cases.push_back(Converts("loca all zero", WithLocaWords(std::vector<std::uint16_t>(good.size(), 0)),
                           WithoutGlyphData({0, 1, 2, 3, 4, 5, 6, 7})));
  cases.push_back(Converts("loca of three entries", WithLocaWords({good[0], good[1], good[2]}),
                           WithoutGlyphData({2, 3, 4, 5, 6, 7})));
  {
    std::vector<std::uint16_t> words = good;
    words[3] += 1;  // glyph 3 begins inside its own header
    cases.push_back(Converts("loca inside a glyph", WithLocaWords(words)));
  }
  {
    Bytes font = GoodFont();
    const std::size_t head = TableOffset(GoodFontBuilder(), "head");
    cases.push_back(Converts("short loca read as long", PatchedU16(font, head + kIndexToLocFormatAt, 1)));
  }
  return cases;
}

std::vector<HostileCase> SixteenMegabyteFonts() {
  std::vector<HostileCase> cases;
  cases.push_back(Fails("16 MB of junk", Junk(kSixteenMegabytes, 1), kBadHeader));
  {
    // A sound directory whose glyph table is 16 MB of junk: too long to
    // load, so each glyph is read from the file, and loca (of the font's
    // own eight glyphs) points into the junk.
    FontBuilder font = GoodFontBuilder();
    font.Replace("glyf", Junk(kSixteenMegabytes - 4096, 2));
    cases.push_back(FailsSomehow("16 MB glyf of junk", font.Build()));
  }
  {
    // Junk behind a directory that names every table, in every table.
    Bytes bytes = Junk(kSixteenMegabytes, 3);
    const Bytes header = GoodFont();
    std::copy(header.begin(), header.begin() + kFirstEntryAt + kEntrySize * GoodFontBuilder().tables().size(),
              bytes.begin());
    cases.push_back(FailsSomehow("16 MB of junk behind a directory", bytes));
  }
  return cases;
}

}  // namespace vez::test
