#include "platform/kernel/handle_table.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace vez {
namespace {

constexpr std::size_t kTableBytes = HandleTable::kEntries * sizeof(std::uint32_t);

std::uint32_t thisProcess() { return static_cast<std::uint32_t>(getpid()); }

// A process id that no longer exists. EPERM means it exists under another
// user: not ours to take.
bool processIsGone(std::uint32_t pid) {
  return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

std::atomic_ref<std::uint32_t> entry(std::uint32_t* entries, HANDLE h) {
  return std::atomic_ref<std::uint32_t>(entries[h]);
}

// Maps the shared table of a space; null when that is not possible or the
// object is not safely ours.
std::uint32_t* mapSharedTable(std::string_view space) {
  const std::string name = "/vez-" + std::to_string(geteuid()) + "-" + std::string(space);
  const int fd = shm_open(name.c_str(), O_RDWR | O_CREAT, 0600);
  if (fd < 0) return nullptr;
  struct stat st {};
  void* table = MAP_FAILED;
  if (fstat(fd, &st) == 0 && st.st_uid == geteuid() && (st.st_mode & 077) == 0) {
    // Two processes creating the table at once both extend it to the same
    // size; the new bytes are zero, meaning "free".
    if (static_cast<std::size_t>(st.st_size) >= kTableBytes || ftruncate(fd, kTableBytes) == 0) {
      table = mmap(nullptr, kTableBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
  }
  close(fd);
  return table == MAP_FAILED ? nullptr : static_cast<std::uint32_t*>(table);
}

}  // namespace

HandleTable& HandleTable::Of(std::string_view space) {
  static std::mutex mutex;
  // Never destroyed: blocks and windows may be released by other static
  // objects' destructors at exit.
  static auto* tables = new std::map<std::string, HandleTable*, std::less<>>();
  std::lock_guard lock(mutex);
  auto it = tables->find(space);
  if (it == tables->end()) it = tables->emplace(std::string(space), new HandleTable(space)).first;
  return *it->second;
}

HandleTable::HandleTable(std::string_view space) {
  entries_ = mapSharedTable(space);
  shared_ = entries_ != nullptr;
  if (!shared_) entries_ = new std::uint32_t[kEntries]();
  // Processes start their search in different places, so that they rarely
  // meet on the same entries.
  cursor_ = (thisProcess() * 40503u) % (kEntries - 1);
}

HandleTable::~HandleTable() {
  if (shared_) {
    munmap(entries_, kTableBytes);
  } else {
    delete[] entries_;
  }
}

HANDLE HandleTable::Reserve() {
  const std::uint32_t me = thisProcess();
  for (unsigned tries = 0; tries < kEntries - 1; ++tries) {
    const auto h = static_cast<HANDLE>(cursor_.fetch_add(1) % (kEntries - 1) + 1);
    auto slot = entry(entries_, h);
    std::uint32_t holder = slot.load();
    if (holder == 0 || (holder != me && processIsGone(holder))) {
      if (slot.compare_exchange_strong(holder, me)) return h;
    }
  }
  return kNoHandle;
}

void HandleTable::Release(HANDLE handle) {
  if (handle != kNoHandle) entry(entries_, handle).store(0);
}

void HandleTable::TakeOver(HANDLE handle) {
  if (handle != kNoHandle) entry(entries_, handle).store(thisProcess());
}

bool HandleTable::IsReserved(HANDLE handle) const {
  if (handle == kNoHandle) return false;
  const std::uint32_t holder = entry(entries_, handle).load();
  return holder != 0 && !processIsGone(holder);
}

bool HandleTable::IsHeldHere(HANDLE handle) const {
  return handle != kNoHandle && entry(entries_, handle).load() == thisProcess();
}

}  // namespace vez
