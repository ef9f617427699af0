#include "hostlib/library_module.h"

#include "platform/kernel/module.h"
#include "platform/kernel/resources.h"
#include "hostlib/host_tables.h"

namespace vez {

HINSTANCE HostLibraryModule() {
  static const HINSTANCE module = [] {
    const HINSTANCE m = RegisterModule(kHostLibraryName);
    const auto& blocks = GetHostTables().unicodeBlocks;
    for (std::size_t i = 0; i < blocks.size() && i < kBlockStringCount; ++i) {
      RegisterString(m, kFirstBlockString + static_cast<UINT>(i), blocks[i]);
    }
    return m;
  }();
  return module;
}

}  // namespace vez
