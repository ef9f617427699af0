// What the glyph store and the conversion pass cost on fonts of 6000 and
// more glyphs: the store's node lookups and payload copies alone, then the
// whole pass (tables, character map, names, kerning, pass 1, codes, pass 2)
// on a built font of square glyphs and composites, and on DejaVu Sans.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "convert/subset_selection.h"
#include "convert/true_type_file.h"
#include "tests/support/sample_font.h"
#include "tests/support/temp_file.h"
#include "truetype/error_state.h"

namespace vez {
namespace {

constexpr std::uint16_t kGlyphs = 6400;

// The store as the pass uses it: the character map creates nodes in code
// order, every glyph is then found again and given a payload.
void BM_GlyphStore(benchmark::State& state) {
  std::vector<std::uint8_t> payload(static_cast<std::size_t>(state.range(0)), 0x5A);
  for (auto _ : state) {
    TGlyphStore store;
    for (std::uint16_t g = kGlyphs; g > 0; --g) store.FindOrAppend(static_cast<std::int16_t>(g));
    for (std::uint16_t g = 0; g < kGlyphs; ++g) {
      store.ResetBuffer();
      store.PutBytes(payload.data(), payload.size());
      store.StoreGlyph(static_cast<std::int16_t>(g));
    }
    benchmark::DoNotOptimize(store.tail);
  }
  state.SetItemsProcessed(state.iterations() * kGlyphs);
}
BENCHMARK(BM_GlyphStore)->Arg(40)->Arg(400)->Unit(benchmark::kMillisecond);

// kGlyphs simple glyphs of two contours and, every tenth, a composite of
// two of them; a Macintosh character map, so no subset is asked for.
test::Bytes BuiltFont() {
  using namespace vez::test;
  std::vector<Bytes> glyphs;
  for (std::uint16_t g = 0; g < kGlyphs; ++g) {
    if (g % 10 == 9) {
      glyphs.push_back(CompositeGlyph({{.glyphIndex = static_cast<std::uint16_t>(g - 1)},
                                       {.glyphIndex = static_cast<std::uint16_t>(g - 2), .arg1 = 300}},
                                      0, 0, 900, 900));
    } else {
      const auto x = static_cast<std::int16_t>(g % 50);
      Contour curve = {{x, 0, true}, {x, 400, false}, {static_cast<std::int16_t>(x + 400), 400, true},
                       {static_cast<std::int16_t>(x + 400), 0, false}};
      glyphs.push_back(SimpleGlyph({Square(x, 0, 500), curve}));
    }
  }
  GlyfLoca gl = BuildGlyfLoca(glyphs, true);
  FontBuilder b = RequiredTables({.numGlyphs = kGlyphs}, {.unitsPerEm = 2048, .indexToLocFormat = 1},
                                 {.numberOfHMetrics = 1});
  std::map<std::uint8_t, std::uint8_t> mac;
  for (int c = 32; c < 256; ++c) mac[static_cast<std::uint8_t>(c)] = static_cast<std::uint8_t>(c - 29);
  b.Add("cmap", CmapTable({{1, 0, CmapFormat0(mac)}}));
  b.Add("loca", gl.loca);
  b.Add("glyf", gl.glyf);
  b.Add("name", NameTable({WinName(1, u"Bench")}));
  b.Add("hmtx", HmtxTable({{600, 0}}));
  std::vector<KernPairSpec> pairs;
  for (std::uint16_t g = 1; g < 2000; ++g) pairs.push_back({g, static_cast<std::uint16_t>(g + 1), -20});
  b.Add("kern", KernTable({{0x0001, pairs}}));
  return b.Build();
}

void ConvertOnce(benchmark::State& state, const std::string& path) {
  SetGlobalError(kErrNone, "");
  TTrueTypeFile font;
  font.Open(kNoHandle, path);
  if (font.ErrorCode != 0 || !font.ConvertFont()) {
    state.SkipWithError(("conversion failed, code " + std::to_string(ErrorCode) + " " + ErrorMessage).c_str());
  }
  state.counters["glyphs"] = font.NumGlyphs;
}

void BM_ConversionPassBuiltFont(benchmark::State& state) {
  test::TempFile file(BuiltFont());
  for (auto _ : state) ConvertOnce(state, file.path());
}
BENCHMARK(BM_ConversionPassBuiltFont)->Unit(benchmark::kMillisecond);

// A real font of about 6000 glyphs; its Unicode map asks for a subset,
// answered with the Latin and Cyrillic blocks.
void BM_ConversionPassDejaVuSans(benchmark::State& state) {
  const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(path)) {
    state.SkipWithError("font not installed");
    return;
  }
  SetSubsetPreselection({"ASCII,Latin1", "Cyrillic"});
  for (auto _ : state) ConvertOnce(state, path);
  ClearSubsetPreselection();
}
BENCHMARK(BM_ConversionPassDejaVuSans)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vez
