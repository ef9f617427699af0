// The storage of one global memory block: a reservation of address space
// whose first pages hold the block, so that a block can grow in place (its
// address stays valid) until the reservation is used up.
//
// Private blocks are anonymous memory of this process. Shareable blocks live
// in a POSIX shared memory object named after their handle
// ("/vez-<uid>-global-XXXX", owner-only), a header followed by the bytes, so
// that another process of the same user can map them by handle.
//
// Used by global_memory.cpp; the rest of the program uses that interface.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/kernel/win_types.h"

namespace vez {

class GlobalBlock {
 public:
  static std::unique_ptr<GlobalBlock> CreatePrivate(std::size_t size);
  // Replaces a stale object of the same name (left by a process that died).
  static std::unique_ptr<GlobalBlock> CreateShared(HANDLE handle, std::size_t size);
  // Maps the shareable block of another process; null when there is none,
  // it was freed, or its object is not this user's alone.
  static std::unique_ptr<GlobalBlock> AttachShared(HANDLE handle);
  // Removes the object's name; mappings that exist stay valid.
  static void RemoveShared(HANDLE handle);

  ~GlobalBlock();
  GlobalBlock(const GlobalBlock&) = delete;
  GlobalBlock& operator=(const GlobalBlock&) = delete;

  BYTE* data() const { return base_ + headerBytes_; }
  std::size_t size() const { return size_; }
  bool shared() const { return fd_ >= 0; }

  // Changes the size; new bytes are zero. Stays in place when the
  // reservation allows; otherwise moves only when mayMove.
  bool Resize(std::size_t newSize, bool mayMove);

  // Shareable blocks: tells every mapping that the block is gone.
  void MarkFreed();
  bool FreedElsewhere() const;

 private:
  GlobalBlock() = default;
  bool commit(std::size_t newSize);
  bool move(std::size_t newSize);
  void poisonTail();
  void unpoisonAll();

  BYTE* base_ = nullptr;
  std::size_t reserved_ = 0;     // bytes of address space at base_
  std::size_t headerBytes_ = 0;  // before the block's bytes (shareable blocks)
  std::size_t size_ = 0;
  std::size_t committed_ = 0;    // accessible bytes from base_ (whole pages)
  int fd_ = -1;
};

}  // namespace vez
