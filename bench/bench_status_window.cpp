// What the progress status window costs a conversion: the counter written
// and PumpStatus called after every glyph, as the conversion does, with the
// window painted into memory (headless) each time.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/backend/backend.h"
#include "shell/status_window.h"
#include "truetype/status_link.h"
#include "ui/toolkit_setup.h"

namespace vez {
namespace {

void BM_PumpAfterEveryGlyph(benchmark::State& state) {
  std::unique_ptr<Backend> backend = StartBackend(BackendChoice::Headless, true);
  InitDialogToolkit();
  OpenStatusWindow();
  PumpStatus();
  int glyph = 0;
  for (auto _ : state) {
    SetStatusText(StatusField::CountGlyphs, std::to_string(++glyph));
    benchmark::DoNotOptimize(PumpStatus());
  }
  state.SetItemsProcessed(state.iterations());
  CloseStatusWindowNow();
}
BENCHMARK(BM_PumpAfterEveryGlyph)->Unit(benchmark::kMicrosecond);

// PumpStatus with nothing new to show: the floor of its cost.
void BM_PumpWithNothingToDo(benchmark::State& state) {
  std::unique_ptr<Backend> backend = StartBackend(BackendChoice::Headless, true);
  InitDialogToolkit();
  OpenStatusWindow();
  PumpStatus();
  for (auto _ : state) benchmark::DoNotOptimize(PumpStatus());
  state.SetItemsProcessed(state.iterations());
  CloseStatusWindowNow();
}
BENCHMARK(BM_PumpWithNothingToDo)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vez
