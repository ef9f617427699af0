// The writer's look-ups answer exactly what plain scans answer:
// codes by glyph as a scan of the 640 codes, names as a scan of the store
// from its head.
#include <random>
#include <string>
#include <vector>

#include "convert/glyph_writer_index.h"
#include "tests/convert/writer_fixture.h"

namespace vez::test {
namespace {

// The scan: the k-th code from 0 up whose glyph is g; code 0 ends the list.
// Only a glyph the writer writes (a node that is not left out) has codes.
TCodeSlot ScanNthCode(TTrueTypeFile& font, std::uint16_t g, int k) {
  const TBlockNode* node = font.GlyphStore.Find(static_cast<std::int16_t>(g));
  if (g == 0 || node == nullptr || (node->flags & nfExcluded) != 0) return {};
  int seen = 0;
  for (std::uint16_t x = 0; x < kCodeCount; ++x) {
    if (font.GlyphByCode[x] != g) continue;
    if (++seen == k) return x == 0 ? TCodeSlot{} : TCodeSlot{x, font.UnicodeByCode[x]};
  }
  return {};
}

TEST(GlyphCodeIndex, AgreesWithTheScanOfTheCodeSpace) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 20; ++round) {
    TTrueTypeFile font;
    // Glyphs 1, 2, 5, 255 and 40000 are written; 11 is left out and 256
    // has no node.
    for (std::uint16_t g : {1, 2, 5, 11, 255, 40000}) font.GlyphStore.Append(static_cast<std::int16_t>(g));
    font.GlyphStore.Find(11)->flags |= nfExcluded;
    // Few glyphs, so that many share codes; glyph 0 and the reserved 255
    // among them; sometimes code 0 taken.
    std::uniform_int_distribution<int> glyph(0, 13);
    for (std::uint16_t x = 0; x < kCodeCount; ++x) {
      const int g = glyph(random);
      font.GlyphByCode[x] = static_cast<std::uint16_t>(g == 12 ? 255 : g == 13 ? 40000 : (x % 3 == 0 ? 0 : g));
      font.UnicodeByCode[x] = static_cast<std::uint16_t>(random());
    }
    TGlyphCodeIndex index(font);
    for (std::uint16_t g : {0, 1, 2, 5, 11, 255, 256, 40000, 65535}) {
      for (int k = 0; k < 80; ++k) {
        const TCodeSlot want = ScanNthCode(font, g, k);
        const TCodeSlot got = index.Nth(g, k);
        ASSERT_EQ(got.code, want.code) << "glyph " << g << " k " << k;
        ASSERT_EQ(got.unicode, want.unicode) << "glyph " << g << " k " << k;
      }
      EXPECT_EQ(index.First(g), ScanNthCode(font, g, 1).code);
    }
  }
}

TEST(FirstNameIndex, AgreesWithFindNameBefore) {
  TGlyphStore store;
  const char* names[] = {"A", "B", nullptr, "A", "", "C", "B", nullptr, "space", "C"};
  std::int16_t key = 1;
  for (const char* name : names) {
    TBlockNode* node = store.Append(key++);
    if (name != nullptr) node->info->name = name;
  }
  // Asked in store order (the outline pass), then again from the start
  // (the reference pass), and in reverse.
  std::vector<const TBlockNode*> nodes;
  for (const TBlockNode* node = store.head; node != nullptr; node = node->next) nodes.push_back(node);
  std::vector<std::size_t> order;
  for (std::size_t p = 0; p < nodes.size(); ++p) order.push_back(p);
  for (std::size_t p = 0; p < nodes.size(); ++p) order.push_back(p);
  for (std::size_t p = nodes.size(); p-- > 0;) order.push_back(p);
  TFirstNameIndex index(store);
  for (std::size_t position : order) {
    for (const char* name : {"A", "B", "C", "", "space", "none"}) {
      const bool before = store.FindNameBefore(nodes[position], name) != nullptr;
      EXPECT_EQ(index.NamedBefore(name, position), before) << "position " << position << " name " << name;
    }
  }
}

// A font of thousands of names, many given more than once: the index keeps
// every first one as it grows.
TEST(FirstNameIndex, KeepsTheFirstOfManyNames) {
  TGlyphStore store;
  std::vector<std::string> names;
  for (int i = 0; i < 3000; ++i) names.push_back("g" + std::to_string(i % 1700 * 7 % 2300));
  std::int16_t key = 1;
  for (const std::string& name : names) store.Append(key++)->info->name = name;
  std::vector<const TBlockNode*> nodes;
  for (const TBlockNode* node = store.head; node != nullptr; node = node->next) nodes.push_back(node);
  TFirstNameIndex index(store);
  for (std::size_t position = 0; position < nodes.size(); position += 37) {
    for (const std::string& name : {names[position], names[(position * 5) % names.size()], std::string("g9999")}) {
      const bool before = store.FindNameBefore(nodes[position], name.c_str()) != nullptr;
      ASSERT_EQ(index.NamedBefore(name, position), before) << "position " << position << " name " << name;
    }
  }
}

}  // namespace
}  // namespace vez::test
