// libFuzzer entry of the import_run target (fuzz/targets).
#include <cstddef>
#include <cstdint>

#include "fuzz/targets/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vez::fuzz::FuzzImportRun({data, size});
  return 0;
}
