// One scratch directory per fuzzing process, in $TMPDIR (else /tmp), made
// on first use and removed with what it holds when the process ends.
#pragma once

#include <string>

namespace vez::fuzz {

// The path of `name` inside the process's scratch directory.
std::string ScratchPath(const std::string& name);

}  // namespace vez::fuzz
