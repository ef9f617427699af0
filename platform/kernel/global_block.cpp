/*
 * Reserves a range of addresses for each block and makes only its first pages usable, so that a
 * block can grow without changing its address. The Create functions reserve the range and let
 * commit set the first size; Resize calls commit again, after move when the reservation is too
 * small. Shared blocks put a header before the bytes, which tells other processes the size and
 * whether the block was freed. In address sanitizer builds the slack after the bytes is poisoned,
 * so layout changes unpoison first and poison again at the end.
 */
#include "platform/kernel/global_block.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define VEZ_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEZ_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef VEZ_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace vez {
namespace {

constexpr std::uint32_t kMagic = 0x42475A56;  // "VZGB"
constexpr std::size_t kMinSpare = 1u << 20;     // address space kept for growth
constexpr std::size_t kMaxSpare = 256u << 20;

// Head of a shareable block's object.
struct SharedHeader {
  // Other processes read this layout, so offsets must not change; 4 + 4 + 8 + 48 bytes make 64,
  // and size sits at offset 8, aligned for atomic_ref.
  std::uint32_t magic;
  std::uint32_t freed;  // set by whichever process frees the block
  std::uint64_t size;
  std::uint8_t unused[48];
};
static_assert(sizeof(SharedHeader) == 64);

std::size_t pageSize() {
  static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return page;
}

std::size_t roundToPages(std::size_t n) { return (n + pageSize() - 1) / pageSize() * pageSize(); }

std::size_t reservationFor(std::size_t bytes) {
  // The spare equals the size within limits: 10 MiB reserve 20 MiB, 100 bytes reserve 1 MiB and
  // one more page, 300 MiB reserve 556 MiB.
  return roundToPages(bytes + std::clamp(bytes, kMinSpare, kMaxSpare));
}

std::string objectName(HANDLE handle) {
  char name[64];
  std::snprintf(name, sizeof name, "/vez-%u-global-%04X", static_cast<unsigned>(geteuid()), handle);
  return name;
}

SharedHeader* headerAt(BYTE* base) { return reinterpret_cast<SharedHeader*>(base); }

}  // namespace

std::unique_ptr<GlobalBlock> GlobalBlock::CreatePrivate(std::size_t size) {
  std::unique_ptr<GlobalBlock> block(new GlobalBlock());
  block->reserved_ = reservationFor(size);
  // PROT_NONE with MAP_NORESERVE takes addresses but no memory; commit opens the pages in use.
  void* base = mmap(nullptr, block->reserved_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (base == MAP_FAILED) return nullptr;
  block->base_ = static_cast<BYTE*>(base);
  if (!block->commit(size)) return nullptr;
  return block;
}

std::unique_ptr<GlobalBlock> GlobalBlock::CreateShared(HANDLE handle, std::size_t size) {
  const std::string name = objectName(handle);
  int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  if (fd < 0 && errno == EEXIST) {
    // The caller holds the handle, so an object of that name is a leftover.
    shm_unlink(name.c_str());
    fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  }
  if (fd < 0) return nullptr;
  std::unique_ptr<GlobalBlock> block(new GlobalBlock());
  // Set before commit, which tells a shared block by fd_; from here on the destructor closes it on
  // failure.
  block->fd_ = fd;
  block->headerBytes_ = sizeof(SharedHeader);
  block->reserved_ = reservationFor(sizeof(SharedHeader) + size);
  // The mapping is longer than the object, which is still empty. Pages past the object's end fault
  // when touched, so the header is written only after commit has set the length.
  void* base = mmap(nullptr, block->reserved_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (base == MAP_FAILED) {
    shm_unlink(name.c_str());
    return nullptr;
  }
  block->base_ = static_cast<BYTE*>(base);
  if (!block->commit(size)) {
    shm_unlink(name.c_str());
    return nullptr;
  }
  SharedHeader* header = headerAt(block->base_);
  header->magic = kMagic;
  header->freed = 0;
  return block;
}

std::unique_ptr<GlobalBlock> GlobalBlock::AttachShared(HANDLE handle) {
  const int fd = shm_open(objectName(handle).c_str(), O_RDWR, 0);
  if (fd < 0) return nullptr;
  std::unique_ptr<GlobalBlock> block(new GlobalBlock());
  block->fd_ = fd;  // closed by the destructor from here on
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_uid != geteuid() || (st.st_mode & 077) != 0) return nullptr;
  const auto fileBytes = static_cast<std::size_t>(st.st_size);
  if (fileBytes < sizeof(SharedHeader)) return nullptr;
  block->headerBytes_ = sizeof(SharedHeader);
  block->reserved_ = reservationFor(fileBytes);
  void* base = mmap(nullptr, block->reserved_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (base == MAP_FAILED) return nullptr;
  block->base_ = static_cast<BYTE*>(base);
  block->committed_ = roundToPages(fileBytes);
  const SharedHeader* header = headerAt(block->base_);
  // Read once, so that the value checked is the value stored. An object of 164 bytes can hold at
  // most 100 after its 64-byte header.
  const std::uint64_t size = std::atomic_ref<std::uint64_t>(headerAt(block->base_)->size).load();
  if (header->magic != kMagic || block->FreedElsewhere() || size > fileBytes - sizeof(SharedHeader)) {
    return nullptr;
  }
  block->size_ = static_cast<std::size_t>(size);
  block->poisonTail();
  return block;
}

void GlobalBlock::RemoveShared(HANDLE handle) { shm_unlink(objectName(handle).c_str()); }

GlobalBlock::~GlobalBlock() {
  if (base_ != nullptr) {
    // Poisoning belongs to the addresses, so a later mapping in the same place would inherit it.
    unpoisonAll();
    munmap(base_, reserved_);
  }
  if (fd_ >= 0) close(fd_);
}

bool GlobalBlock::Resize(std::size_t newSize, bool mayMove) {
  // move only enlarges the reservation; commit then sets the size. After a move, pointers from
  // data() are stale.
  if (roundToPages(headerBytes_ + newSize) > reserved_ && !(mayMove && move(newSize))) return false;
  return commit(newSize);
}

// Makes the first headerBytes_ + newSize bytes accessible, zeroing bytes
// that an earlier, larger size may have left.
bool GlobalBlock::commit(std::size_t newSize) {
  const std::size_t total = headerBytes_ + newSize;
  const std::size_t pages = roundToPages(total);
  if (pages > reserved_) return false;
  unpoisonAll();
  if (shared()) {
    if (ftruncate(fd_, static_cast<off_t>(total)) != 0) {
      poisonTail();
      return false;
    }
    std::atomic_ref<std::uint64_t>(headerAt(base_)->size).store(newSize);
  } else if (pages > committed_) {
    if (mprotect(base_ + committed_, pages - committed_, PROT_READ | PROT_WRITE) != 0) {
      poisonTail();
      return false;
    }
  } else if (pages < committed_) {
    // MADV_DONTNEED drops the contents, so these pages read as zero if a later growth opens them
    // again.
    madvise(base_ + pages, committed_ - pages, MADV_DONTNEED);
    mprotect(base_ + pages, committed_ - pages, PROT_NONE);
  }
  // Bytes past the old end inside pages that stayed mapped may hold old data.
  const std::size_t oldTotal = headerBytes_ + size_;
  // Take a private block with 4096-byte pages: shrunk from 5000 to 100 it keeps one page; grown
  // back to 5000, keptEnd is 4096 and bytes 100 to 4095 are cleared. The second page is already
  // zero.
  const std::size_t keptEnd = std::min(total, std::min(committed_, pages));
  if (keptEnd > oldTotal) std::memset(base_ + oldTotal, 0, keptEnd - oldTotal);
  committed_ = pages;
  size_ = newSize;
  poisonTail();
  return true;
}

// Moves the block into a larger reservation.
bool GlobalBlock::move(std::size_t newSize) {
  const std::size_t reserved = reservationFor(headerBytes_ + newSize);
  void* base;
  if (shared()) {
    // Both mappings show the same object, so a shared block needs no copy.
    base = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
  } else {
    base = mmap(nullptr, reserved, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base != MAP_FAILED && committed_ > 0 &&
        mprotect(base, committed_, PROT_READ | PROT_WRITE) != 0) {
      munmap(base, reserved);
      base = MAP_FAILED;
    }
  }
  if (base == MAP_FAILED) return false;
  unpoisonAll();
  if (!shared()) std::memcpy(base, base_, headerBytes_ + size_);
  // The old range is released only when the new one is ready, so a failed move leaves the block as
  // it was.
  munmap(base_, reserved_);
  base_ = static_cast<BYTE*>(base);
  reserved_ = reserved;
  poisonTail();
  return true;
}

void GlobalBlock::MarkFreed() {
  // Only the flag is set; the mapping stays until the block is destroyed. Private blocks have no
  // header, so nothing happens.
  if (shared()) std::atomic_ref<std::uint32_t>(headerAt(base_)->freed).store(1);
}

bool GlobalBlock::FreedElsewhere() const {
  return shared() && std::atomic_ref<std::uint32_t>(headerAt(base_)->freed).load() != 0;
}

// The bytes between the block's end and the end of its last page are not
// the block's: the address sanitizer reports any use of them.
void GlobalBlock::poisonTail() {
#ifdef VEZ_ADDRESS_SANITIZER
  // For a private block of 100 bytes and 4096-byte pages, bytes 100 to 4095 are poisoned.
  const std::size_t end = headerBytes_ + size_;
  if (committed_ > end) ASAN_POISON_MEMORY_REGION(base_ + end, committed_ - end);
#endif
}

void GlobalBlock::unpoisonAll() {
#ifdef VEZ_ADDRESS_SANITIZER
  if (committed_ > 0) ASAN_UNPOISON_MEMORY_REGION(base_, committed_);
#endif
}

}  // namespace vez
