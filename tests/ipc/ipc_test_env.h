// Every ipc test program meets its peers in a rendezvous of its own: a
// scratch XDG_RUNTIME_DIR, set before any link starts and inherited by the
// peers it runs.
#pragma once

#include <string>

namespace vez::test {

// The scratch runtime directory (made on first use).
const std::string& IpcRuntimeDir();

}  // namespace vez::test
