#include "tests/ipc/ipc_test_env.h"

#include <cstdlib>

#include "tests/support/child_process.h"

namespace vez::test {

const std::string& IpcRuntimeDir() {
  static ScratchSpace* space = [] {
    // A peer inherits its parent's directory.
    auto* s = std::getenv("VEZ_IPC_PEER") ? nullptr : new ScratchSpace();
    if (s) setenv("XDG_RUNTIME_DIR", s->path().c_str(), 1);
    return s;
  }();
  static const std::string path = space ? space->path() : std::getenv("XDG_RUNTIME_DIR");
  return path;
}

// Set at start, before the tests make links.
static const bool kRuntimeDirReady = !IpcRuntimeDir().empty();

}  // namespace vez::test
