// Global memory: blocks named by 16-bit handles, locked to get their
// address.
//
// - Handles are unique across all processes of the user (handle_table.h),
//   so a handle can travel to another process on a command line or in a
//   message.
// - gmShare blocks live in POSIX shared memory (owner-only, mode 0600):
//   another process of the same user locks them by handle and sees the same
//   bytes. Any process may free such a block. Locking a block of another
//   process makes this process its holder: a block handed over survives
//   the exit of the process that made it.
// - Blocks are always zero-filled when made, and grow with zero bytes.
// - A locked block never moves: its address stays valid until it is freed.
//   An unlocked block moves on growth when it must and may (gmMoveable
//   given at allocation or reallocation).
// - Every call with an invalid handle fails with its failure result.
// - Blocks this process still holds at exit are freed then.
//
// Far addresses across processes travel as (handle, offset): the sender
// finds them with GlobalAddressOf; the receiver locks the handle, checks
// the offset against GlobalSize, adds it, and unlocks when it is done.
#pragma once

#include <cstddef>

#include "platform/kernel/win_types.h"

namespace vez {

// Allocation flags.
constexpr UINT gmFixed = 0x0000;
constexpr UINT gmMoveable = 0x0002;
constexpr UINT gmZeroInit = 0x0040;  // accepted; blocks are zero-filled anyway
constexpr UINT gmShare = 0x2000;     // shareable between processes

// The largest block (1 GiB).
constexpr DWORD kMaxGlobalBlock = 0x40000000;

// A new block of `bytes` bytes; 0 when it cannot be made.
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);

// The block's address, counting one more lock; null for an invalid handle.
void* GlobalLock(HGLOBAL handle);

// Counts one lock less. True while the block is still locked; false when
// it is now unlocked (or the handle is invalid).
BOOL GlobalUnlock(HGLOBAL handle);

// Frees the block, locked or not. 0 on success; the handle on failure.
HGLOBAL GlobalFree(HGLOBAL handle);

// The block's size in bytes; 0 for an invalid handle.
DWORD GlobalSize(HGLOBAL handle);

// Changes the block's size (new bytes are zero); the handle stays the same.
// Returns the handle, or 0 when the size cannot be had (the block is then
// unchanged). flags may add gmMoveable.
HGLOBAL GlobalReAlloc(HGLOBAL handle, DWORD bytes, UINT flags);

// The block that holds an address of this process, or 0.
HGLOBAL GlobalHandle(const void* address);

// An address inside a block of this process, as block and offset.
struct GlobalAddress {
  HGLOBAL handle = kNoHandle;
  DWORD offset = 0;
};
// False when the address lies in no block.
bool GlobalAddressOf(const void* address, GlobalAddress& out);

}  // namespace vez
