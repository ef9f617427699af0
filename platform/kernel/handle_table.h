// Handles unique across every process of the user.
//
// A handle space is a table in POSIX shared memory ("/vez-<uid>-<space>",
// owner-only) with one entry per 16-bit handle: the id of the process that
// holds it, 0 when free. Reserving is a compare-and-swap on an entry, so
// two processes never get the same handle; an entry whose process has died
// is taken over by the next reservation that meets it. Global memory blocks
// use the space "global"; other kinds of handles (windows) may use their own.
//
// When the table cannot be created (no shared memory, or a table with that
// name that belongs to someone else) the space falls back to a table of
// this process only: handles are then unique within the process.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

#include "platform/kernel/win_types.h"

namespace vez {

class HandleTable {
 public:
  static constexpr unsigned kEntries = 0x10000;  // handle 0 is never given out

  // The process-wide table of a space (created on first use; never null).
  static HandleTable& Of(std::string_view space);

  // A free handle, now held by this process; 0 when every handle is taken.
  HANDLE Reserve();

  // Frees the entry, whoever holds it.
  void Release(HANDLE handle);

  // Makes this process the holder (a block handed over by another process).
  void TakeOver(HANDLE handle);

  // True when the handle is held by a live process.
  bool IsReserved(HANDLE handle) const;

  // True when this process holds the handle.
  bool IsHeldHere(HANDLE handle) const;

  // True when this table is shared with other processes.
  bool IsShared() const { return shared_; }

  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;

 private:
  explicit HandleTable(std::string_view space);
  ~HandleTable();

  std::uint32_t* entries_ = nullptr;
  bool shared_ = false;
  std::atomic<unsigned> cursor_ = 0;
};

}  // namespace vez
