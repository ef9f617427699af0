// What a whole conversion costs beside FreeType's decoding of the same
// font: the import (open, ConvertFont, WriteNativeFile into a file) against
// FreeType loading every glyph unscaled and unhinted and walking its
// outline, on a small font, DejaVu Sans and Droid Sans Fallback.
//
// The same program is FreeType's side of the whole-process comparison of
// bench/compare_freetype.sh:
//   bench_convert --freetype-decode FONT   decodes FONT once and exits
// Without that argument it runs the benchmarks (Google Benchmark options).
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "convert/import_options.h"
#include "convert/native_writer.h"
#include "convert/true_type_file.h"
#include "truetype/error_state.h"
#include "truetype/truetype_reader.h"

namespace vez {
namespace {

struct BenchFont {
  const char* path;
  bool largeTables;  // tables above 65520 bytes: converted with LargeTables on
};
const BenchFont kFonts[] = {
    {"/usr/share/fonts/truetype/ttf-bitstream-vera/Vera.ttf", false},      // 268 glyphs, kerning
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", false},            // 6253 glyphs, a subset
    {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", true},   // 49382 glyphs
};

bool Skip(benchmark::State& state, const char* path) {
  if (std::filesystem::exists(path)) return false;
  state.SkipWithError("font not installed");
  return true;
}

// Outline walk callbacks that only count, so the walk cannot be left out.
struct Walk {
  long points = 0;
};
int MoveTo(const FT_Vector*, void* user) { return ++static_cast<Walk*>(user)->points, 0; }
int LineTo(const FT_Vector*, void* user) { return ++static_cast<Walk*>(user)->points, 0; }
int ConicTo(const FT_Vector*, const FT_Vector*, void* user) { return static_cast<Walk*>(user)->points += 2, 0; }
int CubicTo(const FT_Vector*, const FT_Vector*, const FT_Vector*, void* user) {
  return static_cast<Walk*>(user)->points += 3, 0;
}
const FT_Outline_Funcs kWalkFuncs = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};

// FreeType's decoding of every glyph of the font; the points walked.
long FreeTypeDecode(const char* path, long& glyphs) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  Walk walk;
  glyphs = 0;
  if (FT_Init_FreeType(&library) != 0) return -1;
  if (FT_New_Face(library, path, 0, &face) == 0) {
    for (FT_Long g = 0; g < face->num_glyphs; ++g) {
      if (FT_Load_Glyph(face, static_cast<FT_UInt>(g), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) continue;
      ++glyphs;
      if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_Decompose(&face->glyph->outline, &kWalkFuncs, &walk);
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return walk.points;
}

// One import of the font into `output`, as vez-convert runs it.
bool Convert(const BenchFont& font, const std::string& output, TNativeFileCounts& counts) {
  SetGlobalError(kErrNone, "");
  ImportOptions = TImportOptions{1, 0, 1, 1, 1};
  SetLargeTables(font.largeTables);
  TTrueTypeFile file;
  file.Open(kNoHandle, font.path);
  const bool ok = file.ErrorCode == 0 && file.ConvertFont() && WriteNativeFile(file, output.c_str(), &counts);
  SetLargeTables(false);
  return ok;
}

std::string BenchOutput() {
  return (std::filesystem::temp_directory_path() / ("vez-bench-" + std::to_string(getpid()) + ".zod")).string();
}

void BM_ConvertFont(benchmark::State& state) {
  const BenchFont& font = kFonts[state.range(0)];
  if (Skip(state, font.path)) return;
  const std::string output = BenchOutput();
  TNativeFileCounts counts;
  for (auto _ : state) {
    if (!Convert(font, output, counts)) {
      state.SkipWithError("conversion failed");
      break;
    }
  }
  state.counters["entries"] = counts.glyphEntries;
  state.counters["file_KB"] = static_cast<double>(std::filesystem::file_size(output)) / 1024.0;
  std::filesystem::remove(output);
  state.SetLabel(std::filesystem::path(font.path).filename().string());
}
BENCHMARK(BM_ConvertFont)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The writer alone: the font is converted outside the timing (the writer
// scales the font object in place, so each iteration needs a fresh one).
void BM_WriteNativeFile(benchmark::State& state) {
  const BenchFont& font = kFonts[state.range(0)];
  if (Skip(state, font.path)) return;
  const std::string output = BenchOutput();
  for (auto _ : state) {
    state.PauseTiming();
    SetGlobalError(kErrNone, "");
    ImportOptions = TImportOptions{1, 0, 1, 1, 1};
    SetLargeTables(font.largeTables);
    auto file = std::make_unique<TTrueTypeFile>();
    file->Open(kNoHandle, font.path);
    const bool converted = file->ErrorCode == 0 && file->ConvertFont();
    SetLargeTables(false);
    state.ResumeTiming();
    if (!converted || !WriteNativeFile(*file, output.c_str())) {
      state.SkipWithError("conversion failed");
      break;
    }
    state.PauseTiming();
    file.reset();
    state.ResumeTiming();
  }
  std::filesystem::remove(output);
  state.SetLabel(std::filesystem::path(font.path).filename().string());
}
BENCHMARK(BM_WriteNativeFile)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_FreeTypeDecode(benchmark::State& state) {
  const BenchFont& font = kFonts[state.range(0)];
  if (Skip(state, font.path)) return;
  long glyphs = 0;
  for (auto _ : state) benchmark::DoNotOptimize(FreeTypeDecode(font.path, glyphs));
  state.counters["glyphs"] = static_cast<double>(glyphs);
  state.SetLabel(std::filesystem::path(font.path).filename().string());
}
BENCHMARK(BM_FreeTypeDecode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vez

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--freetype-decode") == 0) {
    long glyphs = 0;
    const long points = vez::FreeTypeDecode(argv[2], glyphs);
    if (points < 0 || glyphs == 0) {
      std::fprintf(stderr, "bench_convert: FreeType cannot decode %s\n", argv[2]);
      return 1;
    }
    std::printf("%ld glyphs, %ld outline points\n", glyphs, points);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
