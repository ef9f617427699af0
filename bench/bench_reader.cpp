// What opening a font and reading its tables costs: the directory, the
// record tables, the tables an import loads unchanged, and the name
// lookups of an import and of the file dialog's information panel.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "truetype/truetype_reader.h"

namespace vez {
namespace {

const char* const kFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",          // 742 KB
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSerif.ttf",         // 2 MB, kern and post above 65520 bytes
};

bool Skip(benchmark::State& state, const char* path) {
  if (std::filesystem::exists(path)) return false;
  state.SkipWithError("font not installed");
  return true;
}

void BM_OpenDirectory(benchmark::State& state) {
  const char* path = kFonts[state.range(0)];
  if (Skip(state, path)) return;
  for (auto _ : state) {
    TTrueTypeReader reader;
    reader.Open(kNoHandle, path);
    benchmark::DoNotOptimize(reader.ErrorCode);
  }
  state.SetLabel(std::filesystem::path(path).filename().string());
}
BENCHMARK(BM_OpenDirectory)->DenseRange(0, 2);

// The loads of an import, in its order, with every table lifted above the
// length limit so that all fonts load the same tables.
void BM_LoadImportTables(benchmark::State& state) {
  const char* path = kFonts[state.range(0)];
  if (Skip(state, path)) return;
  SetLargeTables(true);
  std::int64_t bytes = 0;
  for (auto _ : state) {
    TTrueTypeReader reader;
    reader.Open(kNoHandle, path);
    reader.LoadTableSwapped(kTagMaxp, kMaxpCodes);
    reader.LoadTableSwapped(kTagHead, kHeadCodes);
    reader.LoadTableSwapped(kTagHhea, kHheaCodes);
    for (const char* tag : {kTagCmap, kTagLoca, kTagName}) reader.LoadTable(tag);
    reader.LoadTableSwapped(kTagOS2, kOS2Codes);
    for (const char* tag : {kTagPost, kTagHmtx, kTagKern, kTagGlyf}) reader.LoadTable(tag);
    bytes = 0;
    for (std::size_t i = 1; i <= reader.Directory.size(); ++i) bytes += reader.TableData(static_cast<int>(i)).size();
    benchmark::DoNotOptimize(bytes);
  }
  SetLargeTables(false);
  state.SetBytesProcessed(state.iterations() * bytes);
  state.SetLabel(std::filesystem::path(path).filename().string());
}
BENCHMARK(BM_LoadImportTables)->DenseRange(0, 2);

// Name IDs 1, 2, 4, 5 and 6 of one loaded name table.
void BM_NameStrings(benchmark::State& state) {
  const char* path = kFonts[state.range(0)];
  if (Skip(state, path)) return;
  SetLargeTables(true);
  TTrueTypeReader reader;
  reader.Open(kNoHandle, path);
  reader.LoadTable(kTagName);
  SetLargeTables(false);
  for (auto _ : state) {
    for (std::uint16_t id : {1, 2, 4, 5, 6}) benchmark::DoNotOptimize(reader.NameString(id));
  }
  state.SetLabel(std::filesystem::path(path).filename().string());
}
BENCHMARK(BM_NameStrings)->DenseRange(0, 2);

}  // namespace
}  // namespace vez
