// Speed of the glyph store and of the outline conversion: store lookups on
// a font-sized list, and glyphs converted per second (pass 1 and pass 2 of
// the glyph layer with the real reader) on Debian fonts of 2600 to 6300
// glyphs, with the glyf table in memory and read glyph by glyph.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "outline/run_conversion.h"
#include "tests/support/glyph_passes.h"
#include "truetype/glyph_store.h"

namespace vez {
namespace {

constexpr int kStoreGlyphs = 6500;

void BM_GlyphStoreFindOrAppend(benchmark::State& state) {
  std::mt19937 random(7);
  std::vector<std::int16_t> keys(kStoreGlyphs);
  for (auto& k : keys) k = static_cast<std::int16_t>(random() % kStoreGlyphs);
  for (auto _ : state) {
    TGlyphStore store;
    for (int g = 0; g < kStoreGlyphs; ++g) store.Append(static_cast<std::int16_t>(g));
    for (std::int16_t k : keys) benchmark::DoNotOptimize(store.FindOrAppend(k));
  }
  state.SetItemsProcessed(state.iterations() * 2 * kStoreGlyphs);
}
BENCHMARK(BM_GlyphStoreFindOrAppend);

void BM_FitRun(benchmark::State& state) {
  // A bowl of eight off-curve points, the longest kind of run in the fonts.
  std::vector<TPointF> run = {{470, 1402}, {447, 1402}, {404, 1381}, {372, 1345}, {353, 1298},
                              {353, 1244}, {372, 1196}, {404, 1161}, {447, 1140}, {470, 1140}};
  std::vector<TCubic> cubics;
  for (auto _ : state) {
    cubics.clear();
    ConvertRunCubics(run.data(), static_cast<int>(run.size()) - 1, cubics);
    benchmark::DoNotOptimize(cubics.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FitRun);

const char* const kFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSerif.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
};

// Pass 1 and pass 2 over every glyph of font range(0); range(1) = 1 keeps
// the glyf table in memory, 0 reads each glyph from the file.
void BM_ConvertGlyphs(benchmark::State& state) {
  const std::string path = kFonts[state.range(0)];
  if (!std::filesystem::exists(path)) {
    state.SkipWithError("font not installed");
    return;
  }
  SetLargeTables(state.range(1) != 0);
  std::size_t glyphs = 0;
  for (auto _ : state) {
    test::GlyphPassFile font;
    font.PasteComposites = true;
    if (!font.OpenForGlyphs(path) || !font.RunPass1() || !font.RunPass2()) {
      state.SkipWithError("conversion failed");
      break;
    }
    glyphs = font.NumGlyphs;
    benchmark::DoNotOptimize(font.GlyphStore.head);
  }
  SetLargeTables(false);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * glyphs));
  state.SetLabel(std::filesystem::path(path).filename().string() + (state.range(1) ? ", glyf in memory" : ", glyf read per glyph"));
}
BENCHMARK(BM_ConvertGlyphs)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vez
