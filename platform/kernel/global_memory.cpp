#include "platform/kernel/global_memory.h"

#include <pthread.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/kernel/global_block.h"
#include "platform/kernel/handle_table.h"

namespace vez {
namespace {

constexpr const char* kHandleSpace = "global";

HandleTable& handles() { return HandleTable::Of(kHandleSpace); }

struct Entry {
  std::unique_ptr<GlobalBlock> block;
  UINT flags = 0;
  int locks = 0;
  bool attached = false;  // another process's shareable block, mapped here
};

// The blocks this process has mapped.
class Heap {
 public:
  // Never destroyed: blocks are freed by an exit handler, after which the
  // heap is empty but still usable by later destructors.
  static Heap& instance() {
    static Heap* heap = new Heap();
    return *heap;
  }

  std::mutex mutex;

  // The entry of a handle, or null. An entry of a shareable block that
  // another process has freed is dropped here.
  Entry* find(HGLOBAL handle) {
    auto it = entries_.find(handle);
    if (it == entries_.end()) return nullptr;
    if (it->second.block->FreedElsewhere()) {
      entries_.erase(it);
      return nullptr;
    }
    return &it->second;
  }

  // The entry, attaching another process's shareable block when needed.
  Entry* findOrAttach(HGLOBAL handle) {
    if (Entry* e = find(handle)) return e;
    if (!handles().IsReserved(handle)) return nullptr;
    auto block = GlobalBlock::AttachShared(handle);
    if (!block) return nullptr;
    Entry& e = entries_[handle];
    e.block = std::move(block);
    e.attached = true;
    return &e;
  }

  Entry& add(HGLOBAL handle, std::unique_ptr<GlobalBlock> block, UINT flags) {
    Entry& e = entries_[handle];
    e.block = std::move(block);
    e.flags = flags;
    return e;
  }

  // Drops an attached entry that nobody has locked.
  void detachIfIdle(HGLOBAL handle, const Entry& e) {
    if (e.attached && e.locks == 0) entries_.erase(handle);
  }

  void erase(HGLOBAL handle) { entries_.erase(handle); }

  template <typename F>
  HGLOBAL findAddress(const void* address, F&& found) {
    const auto* p = static_cast<const BYTE*>(address);
    for (auto& [handle, e] : entries_) {
      const BYTE* data = e.block->data();
      const std::size_t size = e.block->size();
      if (p >= data && (p < data + size || (size == 0 && p == data))) {
        found(static_cast<DWORD>(p - data));
        return handle;
      }
    }
    return kNoHandle;
  }

 private:
  Heap() {
    handles();  // made first, so that it outlives the exit handler
    pthread_atfork([] { instance().mutex.lock(); }, [] { instance().mutex.unlock(); },
                   [] { instance().forgetAfterFork(); });
    std::atexit([] { instance().freeAtExit(); });
  }

  // Frees the blocks this process holds; blocks it handed over stay.
  void freeAtExit() {
    std::lock_guard lock(mutex);
    for (auto& [handle, e] : entries_) {
      if (!handles().IsHeldHere(handle)) continue;
      if (e.block->shared()) {
        e.block->MarkFreed();
        GlobalBlock::RemoveShared(handle);
      }
      handles().Release(handle);
    }
    entries_.clear();
  }

  // A forked child is a new process: the parent's blocks are not its own.
  // Their mappings stay (the child may still read what it inherited), but
  // the handles now name the parent's blocks.
  void forgetAfterFork() {
    mutex.unlock();
    for (auto& [handle, e] : entries_) inherited_.push_back(std::move(e.block));
    entries_.clear();
  }

  std::unordered_map<HGLOBAL, Entry> entries_;
  std::vector<std::unique_ptr<GlobalBlock>> inherited_;
};

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
  if (bytes > kMaxGlobalBlock) return kNoHandle;
  const HGLOBAL handle = handles().Reserve();
  if (handle == kNoHandle) return kNoHandle;
  auto block = (flags & gmShare) != 0 ? GlobalBlock::CreateShared(handle, bytes)
                                      : GlobalBlock::CreatePrivate(bytes);
  if (!block) {
    handles().Release(handle);
    return kNoHandle;
  }
  Heap& heap = Heap::instance();
  std::lock_guard lock(heap.mutex);
  heap.add(handle, std::move(block), flags);
  return handle;
}

void* GlobalLock(HGLOBAL handle) {
  Heap& heap = Heap::instance();
  std::lock_guard lock(heap.mutex);
  Entry* e = heap.findOrAttach(handle);
  if (e == nullptr) return nullptr;
  if (e->attached && e->locks == 0) handles().TakeOver(handle);
  ++e->locks;
  return e->block->data();
}

BOOL GlobalUnlock(HGLOBAL handle) {
  Heap& heap = Heap::instance();
  std::lock_guard lock(heap.mutex);
  Entry* e = heap.find(handle);
  if (e == nullptr) return false;
  if (e->locks > 0) --e->locks;
  const bool stillLocked = e->locks > 0;
  heap.detachIfIdle(handle, *e);
  return stillLocked;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  Heap& heap = Heap::instance();
  std::lock_guard lock(heap.mutex);
  Entry* e = heap.findOrAttach(handle);
  if (e == nullptr) return handle;
  if (e->block->shared()) {
    e->block->MarkFreed();
    GlobalBlock::RemoveShared(handle);
  }
  heap.erase(handle);
  handles().Release(handle);
  return kNoHandle;
}

DWORD GlobalSize(HGLOBAL handle) {
  Heap& heap = Heap::instance();
  std::lock_guard lock(heap.mutex);
  Entry* e = heap.findOrAttach(handle);
  if (e == nullptr) return 0;
  const auto size = static_cast<DWORD>(e->block->size());
  heap.detachIfIdle(handle, *e);
  return size;
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, DWORD bytes, UINT flags) {
  if (bytes > kMaxGlobalBlock) return kNoHandle;
  Heap& heap = Heap::instance();
  std::lock_guard lock(heap.mutex);
  Entry* e = heap.findOrAttach(handle);
  if (e == nullptr) return kNoHandle;
  const bool mayMove = e->locks == 0 && ((e->flags | flags) & gmMoveable) != 0;
  const bool resized = e->block->Resize(bytes, mayMove);
  heap.detachIfIdle(handle, *e);
  return resized ? handle : kNoHandle;
}

HGLOBAL GlobalHandle(const void* address) {
  Heap& heap = Heap::instance();
  std::lock_guard lock(heap.mutex);
  return heap.findAddress(address, [](DWORD) {});
}

bool GlobalAddressOf(const void* address, GlobalAddress& out) {
  Heap& heap = Heap::instance();
  std::lock_guard lock(heap.mutex);
  DWORD offset = 0;
  const HGLOBAL handle = heap.findAddress(address, [&](DWORD o) { offset = o; });
  if (handle == kNoHandle) return false;
  out = {handle, offset};
  return true;
}

}  // namespace vez
