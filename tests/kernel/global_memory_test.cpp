/*
 * Exercises the global memory calls: allocating, locking, resizing and freeing blocks by handle,
 * and finding a block from an address. The first tests stay in one process and check lock counts,
 * zeroed bytes, sizes and when a block may move. The later ones fork or run this same program
 * again, to check that shared blocks are reached by handle from another process, that private ones
 * are not, and what becomes of blocks when their process ends. There, pipes and exit codes carry
 * handles and results back to the parent, where the expectations are checked.
 */
#include "platform/kernel/global_memory.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace vez {
namespace {

// For a size of 0 it returns true without reading p.
bool allZero(const void* p, std::size_t n) {
  const auto* b = static_cast<const BYTE*>(p);
  for (std::size_t i = 0; i < n; ++i) {
    if (b[i] != 0) return false;
  }
  return true;
}

TEST(GlobalMemory, AllocLockUnlockFreeForEveryKindOfBlock) {
  // Two of the four kinds do not ask for zeroed memory, yet all are expected to start as zeros.
  const UINT kinds[] = {gmFixed, gmMoveable | gmZeroInit, gmShare | gmMoveable | gmZeroInit, gmShare};
  const DWORD sizes[] = {0, 1, 5, 256, 70000};
  for (UINT flags : kinds) {
    for (DWORD size : sizes) {
      SCOPED_TRACE("flags " + std::to_string(flags) + " size " + std::to_string(size));
      const HGLOBAL h = GlobalAlloc(flags, size);
      ASSERT_NE(h, kNoHandle);
      // The size asked for comes back exactly, without rounding, and a block of 0 bytes still has
      // a handle and an address.
      EXPECT_EQ(GlobalSize(h), size);
      auto* p = static_cast<BYTE*>(GlobalLock(h));
      ASSERT_NE(p, nullptr);
      EXPECT_TRUE(allZero(p, size));
      EXPECT_EQ(GlobalLock(h), p);
      if (size > 0) {
        // Filling the block also serves the rounds that follow: memory reused without clearing
        // would fail their zero check.
        std::memset(p, 0x5A, size);
        EXPECT_EQ(GlobalHandle(p + size - 1), h);
      }
      // The block was locked twice. The first unlock leaves one lock and returns true; the second
      // brings the count to 0 and returns false.
      EXPECT_TRUE(GlobalUnlock(h));
      EXPECT_FALSE(GlobalUnlock(h));
      EXPECT_FALSE(GlobalUnlock(h));  // not locked any more: nothing to count
      // GlobalFree returns kNoHandle when it succeeds and the handle itself when it fails, as the
      // second call below shows.
      EXPECT_EQ(GlobalFree(h), kNoHandle);
      EXPECT_EQ(GlobalLock(h), nullptr);
      EXPECT_EQ(GlobalSize(h), 0u);
      EXPECT_EQ(GlobalFree(h), h);
    }
  }
}

TEST(GlobalMemory, InvalidHandlesFailWithoutHarm) {
  const HGLOBAL freed = GlobalAlloc(gmShare, 8);
  ASSERT_EQ(GlobalFree(freed), kNoHandle);
  // A handle that was never given out and one that no longer is must fail alike in each call.
  for (HGLOBAL h : {HGLOBAL{0}, freed}) {
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GlobalFree(h), h);
    EXPECT_EQ(GlobalReAlloc(h, 16, gmMoveable), kNoHandle);
  }
  int local = 0;
  EXPECT_EQ(GlobalHandle(&local), kNoHandle);
  EXPECT_EQ(GlobalHandle(nullptr), kNoHandle);
  GlobalAddress where;
  EXPECT_FALSE(GlobalAddressOf(&local, where));
  EXPECT_EQ(GlobalAlloc(gmMoveable, kMaxGlobalBlock + 1), kNoHandle);
}

TEST(GlobalMemory, AddressesMapToBlockAndOffset) {
  const HGLOBAL a = GlobalAlloc(gmShare, 256);
  const HGLOBAL b = GlobalAlloc(gmMoveable, 100);
  auto* pa = static_cast<BYTE*>(GlobalLock(a));
  auto* pb = static_cast<BYTE*>(GlobalLock(b));
  const struct {
    const void* address;
    HGLOBAL handle;
    DWORD offset;
  } cases[] = {{pa, a, 0}, {pa + 255, a, 255}, {pb + 42, b, 42}, {pb + 100, kNoHandle, 0}};
  for (const auto& c : cases) {
    GlobalAddress where;
    EXPECT_EQ(GlobalAddressOf(c.address, where), c.handle != kNoHandle);
    EXPECT_EQ(where.handle, c.handle);
    EXPECT_EQ(where.offset, c.offset);
    EXPECT_EQ(GlobalHandle(c.address), c.handle);
  }
  GlobalFree(a);
  GlobalFree(b);
}

TEST(GlobalMemory, ReallocGrowsInPlaceWithZerosAndKeepsTheBytes) {
  for (UINT kind : std::initializer_list<UINT>{gmMoveable, gmShare | gmMoveable}) {
    SCOPED_TRACE(kind);
    const HGLOBAL h = GlobalAlloc(kind, 1024);
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    std::memset(p, 7, 1024);
    // The assembly buffer's steps: 1024 bytes at a time, locked throughout.
    for (DWORD size = 2048; size <= 64512; size += 1024) {
      // The block stays locked from the start, so each step has to keep the handle and the address
      // while adding 1024 bytes.
      ASSERT_EQ(GlobalReAlloc(h, size, 0), h);
      ASSERT_EQ(GlobalLock(h), p);
      // Pairs with the lock just made to read the address, so the count stays at one.
      GlobalUnlock(h);
      ASSERT_EQ(GlobalSize(h), size);
      EXPECT_TRUE(allZero(p + size - 1024, 1024));
    }
    // The last byte of the first fill, untouched by 62 steps of growth.
    EXPECT_EQ(p[1023], 7);
    // Shrinking and growing again gives zeros, not the old bytes.
    ASSERT_EQ(GlobalReAlloc(h, 10, 0), h);
    // Bytes 10 to 1023 held 7 before the block shrank to 10. Growing to 2000 must clear them, so
    // what lies past the end of a shrunken block cannot be taken as zero without that step.
    ASSERT_EQ(GlobalReAlloc(h, 2000, 0), h);
    EXPECT_EQ(p[9], 7);
    EXPECT_TRUE(allZero(p + 10, 1990));
    GlobalFree(h);
  }
}

TEST(GlobalMemory, LockedBlocksNeverMoveUnlockedOnesMayMove) {
  for (UINT kind : std::initializer_list<UINT>{gmMoveable, gmShare | gmMoveable}) {
    SCOPED_TRACE(kind);
    const HGLOBAL h = GlobalAlloc(kind, 16);
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    std::memcpy(p, "keep these bytes", 16);
    const DWORD huge = 64u << 20;
    // 64 MiB is too much to add in place, and the lock forbids a move, so the call fails and the
    // old block stays as it was.
    EXPECT_EQ(GlobalReAlloc(h, huge, gmMoveable), kNoHandle);
    EXPECT_EQ(GlobalSize(h), 16u);
    // Locks a second time to compare the address, so two unlocks are needed before the block is
    // free to move.
    EXPECT_EQ(GlobalLock(h), p);
    GlobalUnlock(h);
    GlobalUnlock(h);
    ASSERT_EQ(GlobalReAlloc(h, huge, gmMoveable), h);
    auto* moved = static_cast<BYTE*>(GlobalLock(h));
    EXPECT_EQ(std::memcmp(moved, "keep these bytes", 16), 0);
    EXPECT_TRUE(allZero(moved + 16, 4096));
    // Touches the very last byte, to show that the whole new size can be written.
    moved[huge - 1] = 1;
    GlobalFree(h);
  }
  // A fixed block, even unlocked, stays where it is.
  const HGLOBAL fixed = GlobalAlloc(gmFixed, 16);
  // gmFixed forbids the move even with no lock held.
  EXPECT_EQ(GlobalReAlloc(fixed, 64u << 20, 0), kNoHandle);
  GlobalFree(fixed);
}

TEST(GlobalMemory, HandlesAreDistinct) {
  std::vector<HGLOBAL> blocks;
  std::set<HGLOBAL> seen;
  for (int i = 0; i < 300; ++i) {
    // Shared and private blocks are mixed and all 300 stay allocated until the end, so a handle
    // used for both kinds at once would be caught.
    const HGLOBAL h = GlobalAlloc(i % 3 == 0 ? gmShare : gmMoveable, 4);
    ASSERT_NE(h, kNoHandle);
    EXPECT_TRUE(seen.insert(h).second) << h;
    blocks.push_back(h);
  }
  for (HGLOBAL h : blocks) EXPECT_EQ(GlobalFree(h), kNoHandle);
}

#if defined(__SANITIZE_ADDRESS__)
// The bytes after a block's end belong to no one: the sanitizer run
// catches reads past the end of a loaded table.
TEST(GlobalMemoryDeathTest, ReadingPastTheEndIsReported) {
  for (UINT kind : std::initializer_list<UINT>{gmMoveable, gmShare}) {
    // 21 is no multiple of 8, so the end falls inside one of AddressSanitizer's 8-byte units, and
    // the very first byte past the block must still be caught.
    const HGLOBAL h = GlobalAlloc(kind, 21);
    volatile auto* p = static_cast<BYTE*>(GlobalLock(h));
    // EXPECT_DEATH runs the statement in a child process, so the parent's block is intact and can
    // be freed.
    EXPECT_DEATH(p[21] = p[21] + 1, "AddressSanitizer");
    GlobalFree(h);
  }
}
#endif

// ---- Other processes ------------------------------------------------------

// Runs `child` in a forked process; its return value is the exit status.
template <typename F>
int inChild(F&& child) {
  const pid_t pid = fork();
  // _exit skips the exit handlers and static destructors copied from the parent, which would
  // otherwise run a second time in the child.
  if (pid == 0) _exit(child());
  int status = 0;
  waitpid(pid, &status, 0);
  // 100 stands for a child ended by a signal. The tests here use 0 to 3 and 99 for their own
  // results, so it cannot be mistaken for one of them.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

// The helper run in a fresh process (see SharedBlockIsReadByAnotherProgram):
// reads the block named by VEZ_TEST_BLOCK and writes its answer into it.
TEST(GlobalMemoryHelper, DISABLED_AnswerInSharedBlock) {
  // DISABLED_ keeps this out of ordinary runs, where the variable is not set. A failed check makes
  // the helper program exit with a nonzero status, which is how the parent test learns of it.
  const char* handleText = std::getenv("VEZ_TEST_BLOCK");
  ASSERT_NE(handleText, nullptr);
  const auto h = static_cast<HGLOBAL>(std::atoi(handleText));
  ASSERT_EQ(GlobalSize(h), 256u);
  auto* p = static_cast<char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  ASSERT_STREQ(p, "/tmp/ZOD1234.TMP");
  // Offset 100 is clear of the 17 bytes that the path and its terminator take up, so the parent
  // can read the answer beside its own text.
  std::strcpy(p + 100, "seen");
  GlobalUnlock(h);
}

TEST(GlobalMemory, SharedBlockIsReadByAnotherProgram) {
  const HGLOBAL h = GlobalAlloc(gmShare | gmMoveable | gmZeroInit, 256);
  auto* p = static_cast<char*>(GlobalLock(h));
  std::strcpy(p, "/tmp/ZOD1234.TMP");
  const std::string handleText = std::to_string(h);
  const int status = inChild([&] {
    // Set in the child, so the parent's environment stays as it was.
    setenv("VEZ_TEST_BLOCK", handleText.c_str(), 1);
    // Replaces the forked copy with a fresh start of this same program. Nothing of the parent's
    // memory survives that, so the helper can reach the block by its handle alone.
    execl("/proc/self/exe", "tests_kernel", "--gtest_filter=GlobalMemoryHelper.*",
          "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
    // Reached only when execl fails.
    return 99;
  });
  EXPECT_EQ(status, 0);
  EXPECT_STREQ(p + 100, "seen");
  GlobalFree(h);
}

TEST(GlobalMemory, AnotherProcessMayFreeASharedBlockButNotSeePrivateOnes) {
  const HGLOBAL shared = GlobalAlloc(gmShare, 5);
  const HGLOBAL priv = GlobalAlloc(gmMoveable, 5);
  static_cast<BYTE*>(GlobalLock(shared))[4] = 1;
  GlobalUnlock(shared);
  const int status = inChild([&] {
    // The fork copied the parent's memory, private block included, but its handle must not work
    // here, and the failed free must leave the parent's block alone.
    if (GlobalLock(priv) != nullptr || GlobalFree(priv) != priv) return 1;
    auto* p = static_cast<BYTE*>(GlobalLock(shared));
    if (p == nullptr || p[4] != 1 || GlobalSize(shared) != 5) return 2;
    // As the filter does with the host's options block: free it while locked.
    return GlobalFree(shared) == kNoHandle ? 0 : 3;
  });
  EXPECT_EQ(status, 0);
  // The child's free counts for the parent too, while the private block can still be locked.
  EXPECT_EQ(GlobalLock(shared), nullptr);
  EXPECT_NE(GlobalLock(priv), nullptr);
  GlobalFree(priv);
}

TEST(GlobalMemory, HandlesOfOtherLiveProcessesAreNeverGivenOut) {
  std::vector<HGLOBAL> mine;
  // These stay allocated while the child makes its own, so both sets are live at the same time.
  for (int i = 0; i < 100; ++i) mine.push_back(GlobalAlloc(i % 2 ? gmShare : gmFixed, 1));
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const int status = inChild([&] {
    std::vector<HGLOBAL> theirs;
    for (int i = 0; i < 100; ++i) theirs.push_back(GlobalAlloc(i % 2 ? gmFixed : gmShare, 1));
    // inChild waits for the child to end before the parent reads, so all the handles must fit in
    // the pipe's buffer. A much larger count would leave the two waiting for each other.
    const bool written = write(fds[1], theirs.data(), theirs.size() * sizeof(HGLOBAL)) ==
                         static_cast<ssize_t>(theirs.size() * sizeof(HGLOBAL));
    // Done after the handles are sent. The parent compares them as numbers and does not use them.
    for (HGLOBAL h : theirs) GlobalFree(h);
    return written ? 0 : 1;
  });
  ASSERT_EQ(status, 0);
  std::vector<HGLOBAL> theirs(100);
  ASSERT_EQ(read(fds[0], theirs.data(), theirs.size() * sizeof(HGLOBAL)),
            static_cast<ssize_t>(theirs.size() * sizeof(HGLOBAL)));
  close(fds[0]);
  close(fds[1]);
  const std::set<HGLOBAL> own(mine.begin(), mine.end());
  EXPECT_EQ(own.size(), mine.size());
  for (HGLOBAL h : theirs) EXPECT_EQ(own.count(h), 0u) << h;
  for (HGLOBAL h : mine) GlobalFree(h);
}

TEST(GlobalMemory, BlocksOfAProcessThatEndedAreGoneUnlessHandedOver) {
  int toParent[2], toChild[2];
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toChild), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    HGLOBAL blocks[2] = {GlobalAlloc(gmShare, 4), GlobalAlloc(gmShare, 4)};
    std::memcpy(GlobalLock(blocks[1]), "opts", 4);
    char go;
    // Sends the handles, then waits for a byte from the parent. Without the wait the child could
    // end, and its blocks with it, before the parent had locked the second one.
    if (write(toParent[1], blocks, sizeof blocks) != sizeof blocks || read(toChild[0], &go, 1) != 1) {
      _exit(1);
    }
    // Unlike _exit, this runs the exit handlers and static destructors.
    std::exit(0);  // a normal end: the blocks it still holds are freed
  }
  HGLOBAL blocks[2] = {};
  ASSERT_EQ(read(toParent[0], blocks, sizeof blocks), static_cast<ssize_t>(sizeof blocks));
  auto* opts = static_cast<char*>(GlobalLock(blocks[1]));  // handed over: now ours
  // Sent only after the lock above, so the handover comes before the child's end.
  ASSERT_EQ(write(toChild[1], "g", 1), 1);
  int status = 0;
  waitpid(pid, &status, 0);
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Checked after waitpid, when the child's end is complete: the block nobody else locked is gone.
  EXPECT_EQ(GlobalLock(blocks[0]), nullptr);
  ASSERT_NE(opts, nullptr);
  EXPECT_EQ(std::memcmp(opts, "opts", 4), 0);
  // The handed-over block keeps its bytes and its address, and the parent is now the one to free
  // it.
  EXPECT_EQ(GlobalLock(blocks[1]), opts);
  EXPECT_EQ(GlobalFree(blocks[1]), kNoHandle);
}

}  // namespace
}  // namespace vez
