// Writes the seed corpora of the fuzz targets: small inputs, each a sound
// or slightly damaged case of what its target reads, built with the test
// font builder so that the fuzzer starts from structure it could not guess.
//
//   vez-fuzz-seeds DIR    writes DIR/<target>/<name> (scripts/fuzz --seeds)
//
// The input layouts are those of fuzz/targets/*.cpp.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/targets/glyph_store_script.h"
#include "tests/nativefile/sample_native_file.h"
#include "tests/support/sample_font.h"

namespace vez::test {
namespace {

namespace fs = std::filesystem;

// Stores each input as one file below the root directory and counts the calls. A second input with
// the same target and name would replace the first.
class SeedWriter {
 public:
  explicit SeedWriter(fs::path dir) : dir_(std::move(dir)) {}

  void Write(const std::string& target, const std::string& name, const Bytes& bytes) {
    // Directories that exist already are no error, so the tool can run again over an old corpus.
    fs::create_directories(dir_ / target);
    std::ofstream out(dir_ / target / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ++count_;
  }
  int count() const { return count_; }

 private:
  fs::path dir_;
  int count_ = 0;
};

// Joins the parts in order, with nothing between them. A braced number among the parts, such as
// {0x01}, is a list of one byte and not a length, which is how callers write option bytes and
// separators.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// No terminating zero is added; inputs that need one as a separator insert it themselves.
Bytes TextBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// ---- fonts --------------------------------------------------------------

// A triangle with one off-curve point, so the outline has a curve.
Contour Bump() { return {{0, 0, true}, {300, 600, false}, {600, 0, true}}; }

// Four glyphs that differ in kind: 0 has no code, 1 has a code but no outline, 2 has two contours
// and two codes, and 3 has the curve. WithComposite refers to glyphs 2 and 3 by index, so their
// order matters.
SampleFontSpec SmallFont(bool longLoca, bool kern) {
  SampleFontSpec recipe;
  recipe.glyphs = {{{Square(50, 0, 400)}, {}, 500},
                 {{}, {0x20}, 250},
                 {{Square(0, 0, 600), Square(100, 100, 200)}, {0x41, 0xC0}, 650},
                 {{Bump()}, {0x42}, 600}};
  recipe.longLoca = longLoca;
  // The same two glyphs in both orders, with different values, so a mix-up of left and right
  // shows.
  if (kern) recipe.kernPairs = {{2, 3, -40}, {3, 2, -20}};
  return recipe;
}

// Glyph 4 is a composite of glyphs 2 and 3.
FontBuilder WithComposite(FontBuilder font, const SampleFontSpec& recipe) {
  // An added glyph changes glyf, loca and the glyph count together, so all three tables are
  // replaced. The recipe must be the one the font was built from: the loca format has to agree
  // with the font's other tables, which stay as they are. The cmap is among those, so glyph 4 gets
  // no code.
  std::vector<Bytes> glyphs;
  for (const SampleGlyph& g : recipe.glyphs) glyphs.push_back(g.contours.empty() ? Bytes{} : SimpleGlyph(g.contours));
  // The box follows from the parts: glyph 2 spans 0 to 600, and glyph 3, halved to a width of 300
  // and moved by 700, ends at 1000.
  glyphs.push_back(CompositeGlyph({{.glyphIndex = 2}, {.glyphIndex = 3, .arg1 = 700, .scale = 0.5}}, 0, 0, 1000, 600));
  const GlyfLoca glyfLoca = BuildGlyfLoca(glyphs, recipe.longLoca);
  font.Replace("glyf", glyfLoca.glyf).Replace("loca", glyfLoca.loca);
  font.Replace("maxp", MaxpTable({.numGlyphs = static_cast<std::uint16_t>(glyphs.size())}));
  return font;
}

struct NamedFont {
  std::string name;
  Bytes bytes;
};

// The order counts: ConvertSeeds and ImportRunSeeds choose the options by position, so a font
// inserted in the middle changes the options of those after it. In the post table of format 2,
// name indices below 258 are the standard Macintosh names (3 is space, 36 is A) and 258 is the
// first string of the table's own, here "bump".
std::vector<NamedFont> SeedFonts() {
  return {
      {"sample.ttf", SampleFont(SmallFont(false, true)).Build()},
      {"sample-long-loca.ttf", SampleFont(SmallFont(true, false)).Build()},
      {"composite.ttf", WithComposite(SampleFont(SmallFont(false, false)), SmallFont(false, false)).Build()},
      {"required-only.ttf", RequiredTables().Build()},
      {"mac-cmap-post2.ttf",
       SampleFont(SmallFont(false, false))
           .Replace("cmap", CmapTable({{1, 0, CmapFormat0({{0x20, 1}, {0x41, 2}, {0x42, 3}})},
                                       {3, 1, CmapFormat4({{0x20, 1}, {0x41, 2}})}}))
           .Replace("post", PostTable({.formatType = 0x00020000, .glyphNameIndex = {0, 3, 36, 258}, .names = {"bump"}}))
           .Replace("name", NameTable({MacName(1, "Seed"), MacName(2, "Bold")}))
           .Replace("OS/2", Os2Table({.version = 5}))
           .Build()},
      // A directory entry that runs past the end of the file.
      {"entry-past-end.ttf",
       RequiredTables().Add("name", NameTable({WinName(1, u"Seed")}), {.length = 0x7000}).Build()},
  };
}

// This target takes the bare font without an options byte; it derives its large-table setting from
// whether the size is odd.
void ReaderSeeds(SeedWriter& out) {
  for (const NamedFont& font : SeedFonts()) out.Write("reader", font.name, font.bytes);
}

// Options byte of conversion_run.h: SkipEmpty, PasteComposites,
// TranslateMac, LargeTables.
void ConvertSeeds(SeedWriter& out) {
  std::uint8_t options = 0;
  for (const NamedFont& font : SeedFonts()) {
    out.Write("convert", font.name, Concat({{options}, font.bytes}));
    // Steps of 3 give the six fonts 0, 3, 6, 9, 12 and 15, so each of the four bits occurs both
    // set and clear.
    options = static_cast<std::uint8_t>((options + 3) & 0x0F);
  }
}

// Options byte (SkipEmpty, PasteComposites, TranslateMac), then the font.
void ImportRunSeeds(SeedWriter& out) {
  std::uint8_t options = 0;
  for (const NamedFont& font : SeedFonts()) {
    out.Write("import_run", font.name, Concat({{options}, font.bytes}));
    // The six fonts get 0 to 5, which already shows each of the three bits set and clear; the mask
    // keeps the value within them if fonts are added.
    options = static_cast<std::uint8_t>((options + 1) & 0x07);
  }
}

// Options byte, extra glyphs byte, cmap table (char_map_target.cpp).
void CharMapSeeds(SeedWriter& out) {
  // 0x41 to 0x43 are consecutive values but lead to glyphs 2, 5 and 6, so one delta cannot serve
  // the whole run. 0x410 is a Cyrillic letter, beyond the one-byte codes.
  const Bytes unicode = CmapFormat4({{0x20, 1}, {0x41, 2}, {0x410, 3}, {0x42, 5}, {0x43, 6}});
  out.Write("char_map", "unicode", Concat({{0x00, 0x00}, CmapTable({{3, 1, unicode}})}));
  out.Write("char_map", "unicode-subset", Concat({{0x01, 200}, CmapTable({{3, 1, unicode}})}));
  // Symbol fonts place their codes in the private-use zone: U+F041 stands for code 0x41.
  out.Write("char_map", "symbol", Concat({{0x00, 0x00}, CmapTable({{3, 0, CmapFormat4({{0xF020, 1}, {0xF041, 4}})}})}));
  out.Write("char_map", "macintosh",
            Concat({{0x04, 0x01}, CmapTable({{1, 0, CmapFormat0({{0x20, 1}, {0x41, 2}, {0xC0, 3}})}})}));
  out.Write("char_map", "macintosh-and-unicode",
            Concat({{0x04, 0x02}, CmapTable({{1, 0, CmapFormat0({{0x41, 2}})}, {3, 1, unicode}})}));
  // A cmap table without a single encoding record.
  out.Write("char_map", "no-encoding", Concat({{0x00, 0x00}, CmapTable({})}));
}

void CommandLineSeeds(SeedWriter& out) {
  out.Write("command_line", "one-shot", TextBytes("1234 @/home/user/fonts/Seed Sans.ttf $1F"));
  out.Write("command_line", "resident", TextBytes("$0ABC /fonts/seed.ttf 17"));
  out.Write("command_line", "window-only", TextBytes("+42"));
  // 4294967296 is one more than an unsigned 32-bit number can hold.
  out.Write("command_line", "bad-numbers", TextBytes("-7 @x -$FFFFFFFF 4294967296"));
  out.Write("command_line", "blank-first", TextBytes(" @ $"));
}

// ---- name tables ----------------------------------------------------------

void NameSeeds(SeedWriter& out) {
  out.Write("name_string", "windows",
            NameTable({WinName(1, u"Seed Sans"), WinName(2, u"Regular"), WinName(4, u"Seed Sans Regular"),
                       WinName(6, u"SeedSans-Regular")}));
  out.Write("name_string", "macintosh", NameTable({MacName(1, "Seed"), MacName(2, "Italic"), MacName(1, "Graine", 2)}));
  // Text of platform 0 is big-endian UTF-16, so {0, 'U'} is one letter, while the record of
  // platform 2 has one byte per letter. The last name is Cyrillic and does not fit in Latin-1.
  out.Write("name_string", "mixed-platforms",
            NameTable({{.platformID = 0, .encodingID = 3, .nameID = 1, .text = {0, 'U'}},
                       {.platformID = 2, .encodingID = 0, .languageID = 0, .nameID = 1, .text = TextBytes("Iso")},
                       WinName(1, u"Symbol", 0x0409, 0), WinName(2, u"\u0416\u0438\u0440\u043d\u044b\u0439")}));
  // The first record claims 300 bytes for a text of 2, the second starts at 65520, far past the
  // storage. A sound record follows, so a look-up that passes over the damaged ones still has a
  // name to find.
  out.Write("name_string", "false-length-and-offset",
            NameTable({{.nameID = 1, .text = {0, 'A'}, .length = 300},
                       {.nameID = 1, .text = {0, 'B'}, .offset = 0xFFF0},
                       WinName(1, u"Good")}));
  // The header announces 40 records where one is present.
  out.Write("name_string", "count-past-storage", NameTable({WinName(1, u"Counted")}, {.count = 40}));
  out.Write("name_string", "gap-before-storage", NameTable({WinName(1, u"Gap")}, {.gapBeforeStorage = 7}));
}

// ---- native files ----------------------------------------------------------

Bytes SampleNativeFile() {
  // The sample writer works on a path, so the bytes go through a temporary file that is removed
  // once read. The process number keeps two runs at the same time from sharing it.
  const std::string path = fs::temp_directory_path() / ("vez-seed-" + std::to_string(getpid()) + ".zod");
  WriteSampleNativeFile(path);
  std::ifstream in(path, std::ios::binary);
  // Stream buffer iterators take the bytes as they are; formatted input would skip those that look
  // like white space.
  Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::remove(path.c_str());
  return bytes;
}

// The 16-byte header with the given header length, little-endian.
Bytes NativeHeader(std::uint32_t headerLength) {
  Bytes h = {0xFF, 0x4E, 0x56, 0x53, 0x0A, 0x0D, 0x01, 0x3C};
  // Lowest byte first: a length of 20 becomes 14 00 00 00 in hexadecimal.
  for (int i = 0; i < 4; ++i) h.push_back(static_cast<std::uint8_t>(headerLength >> (8 * i)));
  h.insert(h.end(), 4, 0);
  return h;
}

void NativeSeeds(SeedWriter& out) {
  const Bytes sample = SampleNativeFile();
  out.Write("native_dump", "sample", Concat({{0x00}, sample}));
  out.Write("native_dump", "sample-hex", Concat({{0x01}, sample}));
  // The glyph number follows the options byte, high byte first: 0x00, 0x41 is 65.
  out.Write("native_dump", "sample-glyph-65", Concat({{0x02, 0x00, 0x41}, sample}));
  const Bytes end = {0x02, 0x00, 0x00, 0x00};
  out.Write("native_dump", "empty-font", Concat({{0x00}, NativeHeader(16), end}));
  // A longer header, a long record (tag 0xF001, 32-bit length) and trailing bytes.
  out.Write("native_dump", "long-record",
            Concat({{0x00}, NativeHeader(20), {0, 0, 0, 0}, {0x01, 0xF0, 3, 0, 0, 0, 'a', 'b', 'c'}, end, {9, 9}}));
  // The options byte counts in the halving but stays in front, so the target still reads its
  // options and then a file that stops halfway.
  Bytes cut = Concat({{0x00}, sample});
  cut.resize(cut.size() / 2);
  out.Write("native_dump", "cut-short", cut);
}

// ---- profile files ------------------------------------------------------------

void ProfileSeeds(SeedWriter& out) {
  // One text serves both line-end variants, so the two seeds differ in line ends and in the
  // directory after the zero byte.
  const std::string settings =
      "[TrueTypeImport]\n"
      "directory=/usr/share/fonts/truetype\n"
      "SkipEmpty=yes\n"
      "PasteComposites=no\n"
      "TranslateMac=yes\n"
      "Optimize=no\n"
      "Autohint=no\n"
      "\n"
      "[Pref]\n"
      "UserLevel=2\n";
  // The zero byte separates the profile text from the directory; the text itself must not contain
  // one.
  out.Write("profile", "krv.ini", Concat({TextBytes(settings), {0}, TextBytes("/home/user/fonts")}));
  std::string crlf;
  for (char c : settings) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  out.Write("profile", "krv-crlf.ini", Concat({TextBytes(crlf), {0}, TextBytes("  C:\\FONTS  ")}));
  // Tests what a parser may take for granted: sections and keys in other case, indented keys, a
  // trailing comment, and a section that appears twice with different directories.
  out.Write("profile", "comments.ini",
            Concat({TextBytes("; settings\n[pref]\n  userlevel = 1 ; trailing\n[Other]\nk=v\n"
                              "[TrueTypeImport]\n\tDIRECTORY = old\n\n\n[TrueTypeImport]\ndirectory=second\n"),
                    {0},
                    TextBytes("/new")}));
  // A key before any section, a section header without its bracket, a key without a value and a
  // value without a key; the directory has a line break inside.
  out.Write("profile", "no-section.ini", Concat({TextBytes("directory=/x\n[broken\nkey\n=value\n"), {0}, TextBytes("a\nb")}));
  // No bytes at all, so even the separating zero is absent.
  out.Write("profile", "empty.ini", {});
}

// ---- glyph locations -------------------------------------------------------------

Bytes LocationsInput(std::int16_t format, std::uint16_t numGlyphs, std::uint32_t glyfLength, const Bytes& loca) {
  // Eight big-endian bytes come before the loca table: format (2), glyph count (2) and glyf length
  // (4). The glyf bytes themselves are not part of the input.
  BeWriter w;
  w.S16(format).U16(numGlyphs).U32(glyfLength).Append(loca);
  return w.Take();
}

void LocationSeeds(SeedWriter& out) {
  // The empty glyph in the middle gives two equal neighbouring offsets, which is how loca marks a
  // glyph without an outline.
  const std::vector<Bytes> glyphs = {SimpleGlyph({Square(0, 0, 100)}), {}, SimpleGlyph({Bump()})};
  const GlyfLoca shortForm = BuildGlyfLoca(glyphs, false);
  const GlyfLoca longForm = BuildGlyfLoca(glyphs, true);
  const auto glyfLength = static_cast<std::uint32_t>(shortForm.glyf.size());
  out.Write("glyph_locations", "short", LocationsInput(0, 3, glyfLength, shortForm.loca));
  out.Write("glyph_locations", "long", LocationsInput(1, 3, glyfLength, longForm.loca));
  // A loca table has one offset more than there are glyphs: nine glyphs would need ten, and this
  // one has four.
  out.Write("glyph_locations", "more-glyphs-than-loca", LocationsInput(0, 9, glyfLength, shortForm.loca));
  // Half the true glyf length leaves the end of the last glyph outside the table.
  out.Write("glyph_locations", "past-glyf", LocationsInput(1, 3, glyfLength / 2, longForm.loca));
  BeWriter backwards;
  // Short offsets are stored halved, so these mean 80, 20, 60 and 60: glyph 0 ends before it
  // starts, glyph 1 has 40 bytes and glyph 2 is empty. All lie within the 100 bytes, so the order
  // is the sole defect.
  backwards.U16(40).U16(10).U16(30).U16(30);
  out.Write("glyph_locations", "backwards", LocationsInput(0, 3, 100, backwards.Take()));
}

// ---- glyph store scripts ---------------------------------------------------------

// Scripts of glyph store operations (glyph_store_script.h).
void StoreSeeds(SeedWriter& out) {
  using namespace vez::fuzz;
  // Key 1 is appended twice, so looking it up meets a duplicate. Key 3 is sought before it exists
  // and then created, and name 4 goes to two nodes before it is looked up.
  out.Write("glyph_store", "build-and-find",
            {kAppend, 1, kAppend, 2, kAppend, 1, kPutBytes, 5, 'n', 'o', 'd', 'e', 's', kStoreGlyph, 1, kFind, 1,
             kFind, 2, kFind, 3, kFindOrAppend, 3, kNameCurrent, 4, kFindOrAppend, 2, kNameCurrent, 4, kFindName, 4,
             kResetBuffer, kPutByte, 7, kStoreCurrent});
  // A leading 0x80 announces a key of two bytes. 0xFFFF, 0x8000 and 0x7FFF lie where a signed
  // 16-bit key changes sign.
  out.Write("glyph_store", "wide-keys",
            {kAppend, 0x80, 0xFF, 0xFF, kAppend, 0x80, 0x80, 0x00, kFind, 0x80, 0xFF, 0xFF, kFindOrAppend, 0x80, 0x7F,
             0xFF, kFind, 0x80, 0x80, 0x00});
  // Uses the store after kDone as well: a byte is put before kInit sets it up again, and the
  // script ends with a look-up after the second kDone.
  out.Write("glyph_store", "grow-and-reset",
            {kEnsureCapacity, 0x03, 0xFF, 4, kEnsureCapacity, 0xFF, 0xFF, 255, kDone, kPutByte, 1, kInit, 0x00, 0x10,
             kPutBytes, 3, 1, 2, 3, kStoreGlyph, 9, kDone, kFind, 9});
}

// ---- glyphs ---------------------------------------------------------------------------

Bytes GlyphInput(std::uint8_t options, std::uint8_t uncoded, const std::vector<Bytes>& glyphs) {
  // The letters GLYF separate the glyphs, so three glyphs have two separators and an empty last
  // glyph is a separator with nothing behind it. A glyph's index is its position in the list, and
  // the composites refer to that.
  Bytes out = {options, uncoded};
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    if (i != 0) out.insert(out.end(), {'G', 'L', 'Y', 'F'});
    out.insert(out.end(), glyphs[i].begin(), glyphs[i].end());
  }
  return out;
}

void GlyphSeeds(SeedWriter& out) {
  const Bytes square = SimpleGlyph({Square(0, 0, 500)});
  // The second contour has no on-curve point at all: its curve passes through the midpoints
  // between neighbours, such as (50, 10) between the first two.
  const Bytes curves = SimpleGlyph({Bump(), {{10, 10, false}, {90, 10, false}, {90, 90, false}, {10, 90, false}}},
                                   {0xB0, 0x01});
  const Bytes composite = CompositeGlyph({{.glyphIndex = 0}, {.glyphIndex = 1, .arg1 = 600, .arg2 = -20}}, 0, -20, 1200, 600);
  // The vertical scale of -1 mirrors the square below the baseline, from 0 to 500 into -500 to 0,
  // which gives the box its lower edge.
  const Bytes scaled = CompositeGlyph({{.glyphIndex = 1, .scale = 0.75}, {.glyphIndex = 0, .xyScale = {{1.5, -1.0}}}},
                                      0, -500, 900, 500);
  const Bytes nested = CompositeGlyph({{.glyphIndex = 2}, {.glyphIndex = 3, .arg2 = 700}}, 0, 0, 1200, 1400);
  // In this list the nested glyph at index 4 uses 2 and 3, which are composites themselves, so
  // resolving it takes two levels.
  out.Write("glyph_parse", "simple-and-composite", GlyphInput(0x00, 0x00, {square, curves, composite, scaled, nested, {}}));
  out.Write("glyph_parse", "paste-composites", GlyphInput(0x01 | 0x04, 0x00, {square, curves, composite, nested}));
  out.Write("glyph_parse", "uncoded-components", GlyphInput(0x02 | 0x08, 0x03, {square, curves, composite, scaled}));
  out.Write("glyph_parse", "glyf-in-file", GlyphInput(0x10, 0x00, {square, curves, composite}));
  const Bytes self = CompositeGlyph({{.glyphIndex = 0}}, 0, 0, 10, 10);
  const Bytes cycleA = CompositeGlyph({{.glyphIndex = 2}}, 0, 0, 10, 10);
  const Bytes cycleB = CompositeGlyph({{.glyphIndex = 1}, {.glyphIndex = 9}}, 0, 0, 10, 10);
  // Glyph 0 contains itself, 1 and 2 contain each other, and 2 also names glyph 9, which does not
  // exist among the three.
  out.Write("glyph_parse", "cycles", GlyphInput(0x00, 0x00, {self, cycleA, cycleB}));
}

}  // namespace
}  // namespace vez::test

// Returns 2 without writing anything unless exactly one directory is given. The seed functions are
// independent of each other, so a new target needs just one more call here.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vez-fuzz-seeds DIR\n");
    return 2;
  }
  vez::test::SeedWriter out(argv[1]);
  vez::test::ReaderSeeds(out);
  vez::test::ConvertSeeds(out);
  vez::test::ImportRunSeeds(out);
  vez::test::CharMapSeeds(out);
  vez::test::CommandLineSeeds(out);
  vez::test::NameSeeds(out);
  vez::test::NativeSeeds(out);
  vez::test::ProfileSeeds(out);
  vez::test::LocationSeeds(out);
  vez::test::StoreSeeds(out);
  vez::test::GlyphSeeds(out);
  std::printf("%d seeds in %s\n", out.count(), argv[1]);
  return 0;
}
