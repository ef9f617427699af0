// Damaged fonts: whatever the bytes, the reader neither crashes nor reads
// outside the file or a table (the sanitizer build watches), and it never
// hangs. Each case is a fixed seed, so a failure replays.
#include <random>

#include "tests/support/sample_font.h"
#include "tests/truetype/reader_fixture.h"

namespace vez::test {
namespace {

Bytes SeedFont() {
  SampleFontSpec recipe;
  recipe.glyphs = {{{Square(0, 0, 100)}, {}, 500}, {{Square(10, 0, 300)}, {u'A'}, 600}, {{}, {u' '}, 250}};
  recipe.kernPairs = {{1, 2, -40}};
  FontBuilder b = SampleFont(recipe);
  b.Replace("name", NameTable({MacName(1, "Seed"), WinName(1, u"Seed"), WinName(4, u"Seed Regular"),
                               MacName(2, "Regular", 1)}));
  b.Replace("OS/2", Os2Table({.version = 1}));
  return b.Build();
}

// Every operation of the reader on one font.
void Exercise(const Bytes& bytes) {
  OpenedFont font = OpenFont(bytes);
  font->LoadTableSwapped(kTagMaxp, kMaxpCodes);
  font->LoadTableSwapped(kTagHead, kHeadCodes);
  font->LoadTableSwapped(kTagHhea, kHheaCodes);
  font->LoadTableSwapped(kTagOS2, kOS2Codes);
  font->LoadTableSwapped(kTagPost, kPostHeaderCodes);
  for (const char* tag : {kTagCmap, kTagLoca, kTagName, kTagGlyf, kTagKern, kTagHmtx}) font->LoadTable(tag);
  font->ConvertTable(font->FindTable(kTagCmap), kCmapHeaderCodes, kFileToHost);
  for (std::uint16_t id = 0; id < 8; ++id) font->NameString(id);
  for (int i = -1; i < 12; ++i) font->TagText(i);
  font->Done();
}

enum class Damage { Bytes, Directory, NameTable, Cut };

struct DamageCase {
  const char* name;
  Damage damage;
  unsigned seed;
};

class DamagedFontTest : public ReaderTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFontTest, NothingBreaks) {
  const DamageCase& c = GetParam();
  const Bytes seed_font = SeedFont();
  const std::size_t directory_end = 12 + 16 * 11;
  std::size_t name_offset = 0, name_length = 0;
  for (std::size_t entry = 12; entry < directory_end; entry += 16) {
    if (std::string(seed_font.begin() + entry, seed_font.begin() + entry + 4) == "name") {
      name_offset = BigEndianWord(seed_font, entry + 10);  // the font is small: the high words are 0
      name_length = BigEndianWord(seed_font, entry + 14);
    }
  }
  ASSERT_NE(name_length, 0u);
  std::mt19937 random(c.seed);
  for (int round = 0; round < 300; ++round) {
    Bytes bytes = seed_font;
    switch (c.damage) {
      case Damage::Bytes:
        for (int k = 0; k < 8; ++k) bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        break;
      case Damage::Directory:
        // Extreme offsets and lengths, counts and tags.
        for (int k = 0; k < 4; ++k) {
          const std::size_t at = random() % directory_end;
          const std::uint8_t values[] = {0x00, 0xFF, 0x7F, 0x80, 0x01, static_cast<std::uint8_t>(random())};
          bytes[at] = values[random() % std::size(values)];
        }
        break;
      case Damage::NameTable:
        // The header, the records and the strings of the name table.
        for (int k = 0; k < 3; ++k) {
          bytes[name_offset + random() % name_length] = static_cast<std::uint8_t>(random() % 4 == 0 ? 0xFF : random());
        }
        break;
      case Damage::Cut:
        bytes.resize(random() % bytes.size());
        break;
    }
    Exercise(bytes);
  }
  SUCCEED();
}

const DamageCase kDamageCases[] = {
    {"RandomBytes1", Damage::Bytes, 1},     {"RandomBytes2", Damage::Bytes, 2},
    {"Directory1", Damage::Directory, 11},  {"Directory2", Damage::Directory, 12},
    {"NameTable1", Damage::NameTable, 31},  {"NameTable2", Damage::NameTable, 32},
    {"CutShort", Damage::Cut, 21},
};

INSTANTIATE_TEST_SUITE_P(Reader, DamagedFontTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReaderTest, SeedFontIsWhole) {
  OpenedFont font = OpenFont(SeedFont());
  ASSERT_EQ(font->ErrorCode, 0);
  font->LoadTable(kTagName);
  EXPECT_EQ(font->NameString(4), "Seed Regular");
}

}  // namespace
}  // namespace vez::test
