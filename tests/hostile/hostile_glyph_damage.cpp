// Damage inside the glyph table: counts of contours, points, instruction
// bytes and flag repeats beyond the data, and composites that refer to
// themselves, to each other, or down long chains.
#include "tests/hostile/hostile_fonts.h"

namespace vez::test {

namespace {

constexpr std::size_t kVictim = 3;  // the glyph the simple-glyph damage replaces
constexpr std::uint8_t kOnCurveRepeat = 0x01 | 0x08;
constexpr std::uint16_t kArgsAreWords = 0x0001;
constexpr std::uint16_t kMoreComponents = 0x0020;

// A glyph header and whatever follows it, written field by field.
BeWriter GlyphHeader(std::int16_t numberOfContours) {
  BeWriter w;
  w.S16(numberOfContours);            // numberOfContours
  w.S16(0).S16(0).S16(700).S16(700);  // xMin, yMin, xMax, yMax
  return w;
}

Bytes WithGlyph(std::size_t g, Bytes glyph) {
  std::vector<Bytes> glyphs = GoodGlyphs();
  glyphs[g] = std::move(glyph);
  return WithGlyphs(GoodFontBuilder(), glyphs).Build();
}

// The good font's tables around these glyphs; maxp counts them all.
Bytes WithGlyphsCounted(const std::vector<Bytes>& glyphs, bool longLoca = true) {
  FontBuilder font = GoodFontBuilder();
  GlyfLoca gl = BuildGlyfLoca(glyphs, longLoca);
  font.Replace("glyf", gl.glyf).Replace("loca", gl.loca);
  font.Replace("maxp", MaxpTable({.numGlyphs = static_cast<std::uint16_t>(glyphs.size())}));
  if (longLoca) font.Replace("head", HeadTable({.indexToLocFormat = 1}));
  return font.Build();
}

// The good font followed by `extra` more glyphs.
Bytes WithExtraGlyphs(const std::vector<Bytes>& extra, bool longLoca = false) {
  std::vector<Bytes> glyphs = GoodGlyphs();
  glyphs.insert(glyphs.end(), extra.begin(), extra.end());
  return WithGlyphsCounted(glyphs, longLoca);
}

Bytes Composite(std::vector<ComponentSpec> components) { return CompositeGlyph(components, 0, 0, 700, 700); }

// A glyph of `points` points on a circle-like zigzag, every other one off
// the curve, so that its outline is as large as points allow.
Bytes BigGlyph(std::size_t points) {
  Contour c;
  for (std::size_t i = 0; i < points; ++i) {
    const auto x = static_cast<std::int16_t>((i * 37) % 1000);
    const auto y = static_cast<std::int16_t>((i * 91) % 1000);
    c.push_back({x, y, i % 2 == 0});
  }
  return SimpleGlyph({c});
}

std::vector<HostileCase> CountDamage() {
  std::vector<HostileCase> cases;
  cases.push_back(Fails("numberOfContours 32767", WithGlyph(kVictim, GlyphHeader(32767).U16(3).Take()), kTooBig));
  cases.push_back(Fails("numberOfContours 1001", WithGlyph(kVictim, GlyphHeader(1001).Zeros(2004).Take()), kTooBig));
  cases.push_back(
      Fails("1000 contours and no end points", WithGlyph(kVictim, GlyphHeader(1000).U16(3).Take()), kBadGlyf));
  cases.push_back(Fails("last end point 65535", WithGlyph(kVictim, GlyphHeader(1).U16(65535).U16(0).Take()), kTooBig));
  cases.push_back(Fails("instructions past the glyph",
                        WithGlyph(kVictim, GlyphHeader(1).U16(3).U16(65535).U8(1).U8(1).Take()), kBadGlyf));
  cases.push_back(Fails("flag repeat past the points",
                        WithGlyph(kVictim, GlyphHeader(1).U16(3).U16(0).U8(kOnCurveRepeat).U8(255).Zeros(16).Take()),
                        kBadFlags));
  cases.push_back(Fails("glyph shorter than its header", WithGlyph(kVictim, Bytes{0, 1, 0, 0, 0, 0}), kBadGlyf));
  {
    Bytes glyph = SimpleGlyph({Square(0, 0, 700)});
    glyph.resize(glyph.size() - 2);  // the last y delta is cut off
    cases.push_back(Fails("coordinates cut short", WithGlyph(kVictim, glyph), kBadGlyf));
  }
  {
    // End points 3, 1, 7: the second does not lie ahead, so the contour
    // runs to the last point, as if the end points were 3 and 7.
    Bytes glyph = SimpleGlyph({Square(0, 0, 700), Square(100, 100, 300), {}});
    Bytes twoContours = SimpleGlyph({Square(0, 0, 700), Square(100, 100, 300)});
    glyph = PatchedU16(glyph, 10, 3);
    glyph = PatchedU16(glyph, 12, 1);
    glyph = PatchedU16(glyph, 14, 7);
    cases.push_back(Converts("end points out of order", WithGlyph(kVictim, glyph), WithGlyph(kVictim, twoContours)));
  }
  cases.push_back(Converts("5000 points", WithGlyph(kVictim, BigGlyph(5000))));
  return cases;
}

}  // namespace

std::vector<HostileCase> SimpleGlyphDamage() { return CountDamage(); }

std::vector<HostileCase> CompositeDamage() {
  std::vector<HostileCase> cases;
  cases.push_back(Converts("composite of itself", WithGlyph(4, Composite({{.glyphIndex = 4}}))));
  {
    std::vector<Bytes> glyphs = GoodGlyphs();
    glyphs[4] = Composite({{.glyphIndex = 6}});
    glyphs[6] = Composite({{.glyphIndex = 4, .scale = 0.5}});
    cases.push_back(Converts("composites of each other", WithGlyphs(GoodFontBuilder(), glyphs).Build()));
  }
  {
    std::vector<Bytes> glyphs = GoodGlyphs();
    glyphs[4] = Composite({{.glyphIndex = 6}, {.glyphIndex = 1}});
    glyphs[6] = Composite({{.glyphIndex = 7, .scale = 0.5}});
    glyphs[7] = Composite({{.glyphIndex = 4, .arg1 = 10}});
    cases.push_back(Converts("a ring of three composites", WithGlyphs(GoodFontBuilder(), glyphs).Build()));
  }
  {
    // Glyph 8 uses glyph 7, glyph 9 uses glyph 8, and so on.
    std::vector<Bytes> chain;
    for (std::uint16_t g = 8; g < 4008; ++g)
      chain.push_back(Composite({{.glyphIndex = static_cast<std::uint16_t>(g - 1), .arg1 = 1}}));
    cases.push_back(Converts("a chain of 4000 composites", WithExtraGlyphs(chain)));
  }
  {
    // Each link uses the one before twice: the outline doubles each time.
    std::vector<Bytes> chain;
    for (std::uint16_t g = 8; g < 40; ++g) {
      const auto before = static_cast<std::uint16_t>(g - 1);
      chain.push_back(Composite({{.glyphIndex = before}, {.glyphIndex = before, .arg1 = 5}}));
    }
    cases.push_back(Fails("a chain of doubling composites", WithExtraGlyphs(chain), kTooBig));
  }
  cases.push_back(
      Converts("300 components", WithGlyph(4, Composite(std::vector<ComponentSpec>(300, {.glyphIndex = 2})))));
  cases.push_back(Converts("component 65535", WithGlyph(4, Composite({{.glyphIndex = 65535}, {.glyphIndex = 2}}))));
  {
    Bytes glyph = Composite({{.glyphIndex = 1}, {.glyphIndex = 2, .arg1 = 700}});
    glyph.resize(glyph.size() - 3);  // the last record's arguments cut
    cases.push_back(Fails("component cut short", WithGlyph(4, glyph), kBadComposite));
  }
  cases.push_back(Fails("more components promised than there are",
                        WithGlyph(4, GlyphHeader(-1).U16(kArgsAreWords | kMoreComponents).U16(1).S16(0).S16(0).Take()),
                        kBadComposite));
  // No contours: an empty glyph, whatever follows its header.
  cases.push_back(
      Converts("no contours", WithGlyph(4, GlyphHeader(0).U16(kMoreComponents).Take()), WithGlyph(4, Bytes{})));
  return cases;
}

// Many small composites that each paste one large glyph (glyph 8): a font
// of a few hundred kilobytes whose outlines would fill gigabytes. Then the
// same pastes, all used by one composite that the font maps ("D").
std::vector<HostileCase> CompositeAmplification() {
  constexpr std::uint16_t kPastes = 16000;
  constexpr std::uint16_t kFirstPaste = 9;
  std::vector<Bytes> extra = {BigGlyph(4000)};
  for (int i = 0; i < kPastes; ++i) extra.push_back(Composite({{.glyphIndex = 8, .scale = 1.0}}));
  std::vector<HostileCase> cases = {Survives("16000 pastes of a 4000-point glyph", WithExtraGlyphs(extra, true))};
  std::vector<ComponentSpec> everyPaste;
  for (std::uint16_t g = kFirstPaste; g < kFirstPaste + kPastes; ++g) everyPaste.push_back({.glyphIndex = g});
  std::vector<Bytes> glyphs = GoodGlyphs();
  glyphs[4] = Composite(everyPaste);
  glyphs.insert(glyphs.end(), extra.begin(), extra.end());
  cases.push_back(Costly(Fails("a composite of 16000 pastes", WithGlyphsCounted(glyphs), kTooBig)));
  return cases;
}

}  // namespace vez::test
