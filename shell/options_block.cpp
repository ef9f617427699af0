/*
 * Copies a host's block over ImportOptions; the size is checked before the copy, and the block is
 * unlocked before it is freed.
 */
#include "shell/options_block.h"

#include <cstring>

#include "convert/import_options.h"
#include "platform/kernel/global_memory.h"

namespace vez {

bool TakeOptionsBlock(HGLOBAL block) {
  const void* bytes = GlobalLock(block);
  if (!bytes) return false;
  bool copied = GlobalSize(block) >= kImportOptionsSize;
  if (copied) std::memcpy(&ImportOptions, bytes, kImportOptionsSize);
  GlobalUnlock(block);
  GlobalFree(block);
  return copied;
}

}  // namespace vez
