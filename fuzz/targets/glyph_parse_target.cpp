// Glyph parsing (pass 1) and composite conversion (pass 2) on glyph data of
// arbitrary bytes, in a font that is otherwise sound. The input:
//   byte 0   options: bit 0 PasteComposites, bit 1 long loca, bits 2-3
//            unitsPerEm (2048, 1000, 1024, 2000), bit 4 a glyf table too
//            long to load, so that each glyph is read from the file
//   byte 1   glyphs 0 to 7 without a host code (bit i: glyph i)
//   rest     the glyphs' data, separated by kGlyphSeparator
#include <algorithm>
#include <string_view>
#include <vector>

#include "fuzz/targets/fuzz_bytes.h"
#include "fuzz/targets/fuzz_targets.h"
#include "outline/component_ref.h"
#include "outline/node_encoding.h"
#include "tests/support/glyph_passes.h"
#include "tests/support/sample_font.h"
#include "tests/support/temp_file.h"
#include "truetype/error_state.h"

namespace vez::fuzz {

namespace {

constexpr std::string_view kGlyphSeparator = "GLYF";
constexpr std::size_t kMaxGlyphs = 64;  // the rest of the data stays in the last glyph
constexpr std::uint16_t kUnitsPerEm[] = {2048, 1000, 1024, 2000};
constexpr std::uint8_t kOptionPaste = 0x01;
constexpr std::uint8_t kOptionLongLoca = 0x02;
constexpr int kUnitsShift = 2;
constexpr std::uint8_t kUnitsMask = 0x03;
constexpr std::uint8_t kOptionGlyfInFile = 0x10;
constexpr std::size_t kUncodedGlyphs = 8;

std::vector<test::Bytes> SplitGlyphs(FuzzInput data) {
  std::vector<test::Bytes> glyphs;
  const auto* begin = data.data();
  const auto* end = data.data() + data.size();
  while (glyphs.size() + 1 < kMaxGlyphs) {
    const auto* cut = std::search(begin, end, kGlyphSeparator.begin(), kGlyphSeparator.end());
    if (cut == end) break;
    glyphs.emplace_back(begin, cut);
    begin = cut + kGlyphSeparator.size();
  }
  glyphs.emplace_back(begin, end);
  return glyphs;
}

test::Bytes BuildFont(const std::vector<test::Bytes>& glyphs, std::uint8_t options) {
  const bool longLoca = (options & kOptionLongLoca) != 0;
  test::GlyfLoca glyfLoca = test::BuildGlyfLoca(glyphs, longLoca);
  if (options & kOptionGlyfInFile) glyfLoca.glyf.resize(kMaxTableLength + 2, 0);
  const test::HeadFields head{.unitsPerEm = kUnitsPerEm[(options >> kUnitsShift) & kUnitsMask],
                              .indexToLocFormat = static_cast<std::int16_t>(longLoca ? 1 : 0)};
  return test::RequiredTables({.numGlyphs = static_cast<std::uint16_t>(glyphs.size())}, head)
      .Add("loca", glyfLoca.loca)
      .Add("glyf", glyfLoca.glyf)
      .Build();
}

// Outline nodes outside composites; references (or a composite's
// placeholder, when it lies on a cycle) in them.
void CheckPayloads(const TGlyphStore& store) {
  for (const TBlockNode* node = store.head; node != nullptr; node = node->next) {
    if (!node->HasPayload()) continue;
    if (node->flags & nfComposite) {
      FuzzCheck(node->size == 1 || node->size % kComponentRefSize == 0, "a composite holds component references");
    } else {
      FuzzCheck(node->size % kNodeSize == 0, "a glyph holds whole outline nodes");
    }
  }
}

}  // namespace

void FuzzGlyphParse(FuzzInput data) {
  SetGlobalError(kErrNone, "");
  ByteTaker input(data);
  const std::uint8_t options = input.U8();
  const std::uint8_t uncoded = input.U8();
  test::TempFile file(BuildFont(SplitGlyphs(input.Rest()), options));

  test::GlyphPassFile font;
  for (std::uint16_t g = 0; g < kUncodedGlyphs; ++g) {
    if (uncoded & (1u << g)) font.Uncoded.insert(g);
  }
  FuzzCheck(font.OpenForGlyphs(file.path()), "a font with loca and glyf opens for its glyphs");
  font.PasteComposites = (options & kOptionPaste) != 0;
  if (font.RunPass1() && font.RunPass2()) CheckPayloads(font.GlyphStore);
  font.Done();
  SetGlobalError(kErrNone, "");
}

}  // namespace vez::fuzz
