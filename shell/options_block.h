// The host's options block: a global memory block whose first five bytes
// replace ImportOptions. The filter copies and frees it; the host must not
// use it afterwards.
#pragma once

#include "platform/kernel/win_types.h"

namespace vez {

// Locks the block, copies its first five bytes over ImportOptions and
// frees it. A handle that is no block changes nothing (the original used
// it without a test); a block shorter than five bytes is freed uncopied.
// True when the options were copied.
bool TakeOptionsBlock(HGLOBAL block);

}  // namespace vez
