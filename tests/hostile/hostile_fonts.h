// Damaged and hostile fonts, built in code from one good font: each
// generator makes one kind of damage and says what the filter must make of
// it (the one message shown, silence, or a conversion, possibly the same
// as that of a repaired font).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/sample_font.h"

namespace vez::test {

enum class Outcome {
  Converts,       // a native file arrives
  Fails,          // no file; exactly `message` is shown
  FailsSilently,  // no file and nothing shown
  FailsSomehow,   // no file; one message of the filter's own texts is shown
  Survives,       // converts, or fails as FailsSomehow: the limits decide
};

struct HostileCase {
  std::string name;
  Bytes font;
  Outcome outcome = Outcome::Fails;
  std::string message;          // Fails: the text shown, exactly
  std::optional<Bytes> sameAs;  // Converts: a font whose conversion this one equals
  // Made to take all the time the limits allow: a build with sanitizers,
  // which cannot judge time and runs many times slower, leaves it out.
  bool costly = false;
};

inline HostileCase Costly(HostileCase c) {
  c.costly = true;
  return c;
}

inline HostileCase Fails(std::string name, Bytes font, std::string message) {
  return {std::move(name), std::move(font), Outcome::Fails, std::move(message), std::nullopt};
}
inline HostileCase FailsSomehow(std::string name, Bytes font) {
  return {std::move(name), std::move(font), Outcome::FailsSomehow, "", std::nullopt};
}
inline HostileCase FailsSilently(std::string name, Bytes font) {
  return {std::move(name), std::move(font), Outcome::FailsSilently, "", std::nullopt};
}
inline HostileCase Survives(std::string name, Bytes font) {
  return {std::move(name), std::move(font), Outcome::Survives, "", std::nullopt};
}
inline HostileCase Converts(std::string name, Bytes font, std::optional<Bytes> sameAs = std::nullopt) {
  return {std::move(name), std::move(font), Outcome::Converts, "", std::move(sameAs)};
}

// Texts of the filter's error table as the user reads them.
inline constexpr const char* kCannotRead = "Can not Read File";
inline constexpr const char* kBadHeader = "Invalid Font Header";
inline constexpr const char* kBadGlyf = "Invalid Glyf Data";
inline constexpr const char* kBadComposite = "Invalid Composite Data";
inline constexpr const char* kBadMapping = "Usupported Mapping Data";
inline constexpr const char* kBadPostFormat = "Usupported PS Names Format";
inline constexpr const char* kTooBig = "Too Big Glyph";
inline constexpr const char* kBadFlags = "Invalid Glyf Flags";
inline constexpr const char* kBadFontMapping = "Invalid Font Mapping";
// Every text an import may show for damaged data (FailsSomehow, Survives).
bool IsFilterErrorText(const std::string& text);

// The font imported after every hostile one: outlines with curves, a
// composite, an empty space, glyph names, metrics and kerning.
FontBuilder GoodFontBuilder();
Bytes GoodFont();
// The good font's glyphs as glyf data, one entry per glyph (for fixtures
// that damage or rearrange them).
std::vector<Bytes> GoodGlyphs();
// The good font with other glyph data (loca in the font's own format).
FontBuilder WithGlyphs(FontBuilder font, const std::vector<Bytes>& glyphs);
// A font's bytes with a big-endian word or long overwritten at a file offset.
Bytes PatchedU16(Bytes font, std::size_t at, std::uint16_t value);
// Where the table with this tag starts in the built file.
std::size_t TableOffset(const FontBuilder& font, const std::string& tag);

// One generator per kind of damage.
std::vector<HostileCase> TruncatedFonts();     // cut at many lengths
std::vector<HostileCase> DirectoryDamage();    // table counts, entries past the file
std::vector<HostileCase> LocationDamage();     // loca pointing anywhere
std::vector<HostileCase> SimpleGlyphDamage();  // contour, instruction, flag counts
std::vector<HostileCase> CompositeDamage();    // self, mutual and deep references
std::vector<HostileCase> CharMapDamage();      // segment counts, odd segCountX2
std::vector<HostileCase> NameAndPostDamage();  // name counts, long names, post indices
std::vector<HostileCase> KernDamage();         // pair counts past the table
std::vector<HostileCase> HugeCountFonts();     // numGlyphs and friends at their maximum
// Composites that paste one large glyph thousands of times.
std::vector<HostileCase> CompositeAmplification();
// Inputs of up to 16 MB (junk, and a glyph table of junk behind a sound
// directory); built on demand, they are large.
std::vector<HostileCase> SixteenMegabyteFonts();
// Fonts just within and just beyond the points a font may have in all.
std::vector<HostileCase> PointBudgetFonts();
// Fonts that ask for the most work and memory their bytes can: their
// outcome is whatever the limits make of them.
std::vector<HostileCase> CostlyFonts();

using HostileGenerator = std::vector<HostileCase> (*)();
// Every generator above.
std::vector<HostileGenerator> AllGenerators();

}  // namespace vez::test
