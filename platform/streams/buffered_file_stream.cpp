/*
 * Reads and writes one descriptor through a single buffer, which holds either read-ahead or
 * pending writes; dirty_ tells which. File access is positional (pread, pwrite) at pos_ or
 * bufStart_, so the kernel's own file offset plays no part and a seek costs no system call.
 * Reading, writing, seeking and truncating pass checkOpen first, which makes them idle once a
 * failure is recorded. Read writes pending bytes out before it looks in the buffer, and Write
 * drops read-ahead before it collects bytes.
 */
#include "platform/streams/buffered_file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace vez {
namespace {

// Positions are kept in 64 bits but held to this limit, so the casts to 32 bits in GetPos and
// GetSize lose nothing.
constexpr std::int64_t kMaxPos = std::numeric_limits<std::int32_t>::max();

// Regular files and character devices (/dev/null, /dev/full) only: a pipe,
// socket or directory could block a read or cannot be read at all.
int refusedKind(int fd, struct stat& st) {
  // The result is an errno value, or 0 when the file is acceptable.
  if (fstat(fd, &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode)) return EINVAL;
  return 0;
}

}  // namespace

TBufferedFileStream::TBufferedFileStream(const char* path, StreamMode mode,
                                         std::size_t bufferSize) {
  Open(path, mode, bufferSize);
}

TBufferedFileStream::~TBufferedFileStream() { Close(); }

void TBufferedFileStream::fail(std::int16_t code, int info) {
  if (Status == stOk) Error(code, static_cast<std::int16_t>(info));
}

bool TBufferedFileStream::Open(const char* path, StreamMode mode,
                               std::size_t bufferSize) {
  // Closing the old file may record a failure, which the reset below wipes out; a caller who needs
  // it must call Close and test Status before reopening.
  Close();
  Status = stOk;
  ErrorInfo = 0;
  pos_ = bufStart_ = 0;
  bufLen_ = 0;
  dirty_ = false;
  if (path == nullptr || bufferSize == 0) {
    fail(stOpenError, EINVAL);
    return false;
  }
  writable_ = mode == StreamMode::Create;
  // O_NONBLOCK keeps the open of a pipe from waiting for its other end. It is taken off again
  // below, once the kind of file is known.
  int flags = O_CLOEXEC | O_NONBLOCK | (writable_ ? O_RDWR | O_CREAT : O_RDONLY);
  int fd;
  do {
    fd = ::open(path, flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    fail(stOpenError, errno);
    return false;
  }
  struct stat st {};
  int refused = refusedKind(fd, st);
  // Only a file with contents is truncated: truncating marks a file for
  // writing out at its close (ext4 does so, that a rewrite survives a
  // crash), a cost a file made empty just before (the import's reserved
  // temporary file) need not pay.
  if (refused == 0 && writable_ && S_ISREG(st.st_mode) && st.st_size > 0 && ftruncate(fd, 0) != 0) refused = errno;
  if (refused == 0 && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) refused = errno;
  if (refused != 0) {
    ::close(fd);
    fail(stOpenError, refused);
    return false;
  }
  fd_ = fd;
  buffer_.assign(bufferSize, std::byte{0});
  return true;
}

void TBufferedFileStream::Close() {
  if (fd_ < 0) return;
  // This runs whatever Status says, so bytes accepted before a failure still reach the file.
  flushBuffer();
  // EINTR is not counted as a failure, and close is not repeated: on Linux the descriptor is
  // already released by then, and its number may belong to another file.
  if (::close(fd_) != 0 && errno != EINTR) fail(stWriteError, errno);
  fd_ = -1;
  buffer_.clear();
  buffer_.shrink_to_fit();
  bufLen_ = 0;
  dirty_ = false;
}

bool TBufferedFileStream::checkOpen() {
  if (!IsOK()) return false;
  if (fd_ < 0) {
    fail(stError, EBADF);
    return false;
  }
  return true;
}

bool TBufferedFileStream::writeDirect(std::int64_t at, const std::byte* data,
                                      std::size_t count) {
  while (count > 0) {
    // pwrite may take fewer bytes than asked, so the loop goes on with the rest at the advanced
    // offset.
    ssize_t n = ::pwrite(fd_, data, count, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing sets no errno; it is reported as a full disk, and ends a loop
      // that would otherwise spin.
      fail(stWriteError, n < 0 ? errno : ENOSPC);
      return false;
    }
    data += n;
    count -= static_cast<std::size_t>(n);
    at += n;
  }
  return true;
}

bool TBufferedFileStream::flushBuffer() {
  // Read-ahead is left in place here, so a Flush between two reads costs no refill.
  if (!dirty_) return true;
  bool ok = fd_ < 0 || bufLen_ == 0 || writeDirect(bufStart_, buffer_.data(), bufLen_);
  // A failed buffer is dropped: writing it again could only fail again.
  dirty_ = false;
  // With the buffer empty and clean, the next Write starts a new run at its own position.
  bufLen_ = 0;
  return ok;
}

void TBufferedFileStream::Flush() {
  if (checkOpen()) flushBuffer();
}

std::int32_t TBufferedFileStream::GetPos() {
  if (!checkOpen()) return -1;
  return static_cast<std::int32_t>(pos_);
}

std::int32_t TBufferedFileStream::GetSize() {
  if (!checkOpen()) return -1;
  struct stat st {};
  if (fstat(fd_, &st) != 0) {
    fail(stError, errno);
    return -1;
  }
  std::int64_t size = st.st_size;
  // Pending bytes may reach past the end of the file: with 100 bytes on disk and 30 pending from
  // offset 90, the size is 120.
  if (dirty_) size = std::max(size, bufStart_ + static_cast<std::int64_t>(bufLen_));
  if (size > kMaxPos) {
    fail(stError, EOVERFLOW);
    return -1;
  }
  return static_cast<std::int32_t>(size);
}

void TBufferedFileStream::Seek(std::int32_t pos) {
  if (!checkOpen()) return;
  if (pos < 0) {
    fail(stSeekError, EINVAL);
    return;
  }
  // The buffer stays as it is; Read and Write compare pos_ with its range later. A position past
  // the end is accepted, and only a read there fails.
  pos_ = pos;
}

bool TBufferedFileStream::readDirect(std::byte* out, std::size_t count) {
  while (count > 0) {
    ssize_t n = ::pread(fd_, out, count, pos_);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // ErrorInfo 0 marks the end of the file, as opposed to a system error.
      fail(stReadError, n < 0 ? errno : 0);
      return false;
    }
    out += n;
    count -= static_cast<std::size_t>(n);
    pos_ += n;
  }
  return true;
}

bool TBufferedFileStream::fillBuffer() {
  bufStart_ = pos_;
  bufLen_ = 0;
  for (;;) {
    ssize_t n = ::pread(fd_, buffer_.data(), buffer_.size(), pos_);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      fail(stReadError, n < 0 ? errno : 0);  // 0: past the end
      return false;
    }
    // A short read is enough, since Read comes back for more when these bytes are used up.
    bufLen_ = static_cast<std::size_t>(n);
    return true;
  }
}

void TBufferedFileStream::Read(void* buffer, std::size_t count) {
  auto* out = static_cast<std::byte*>(buffer);
  std::size_t left = count;
  if (checkOpen() && count > static_cast<std::uint64_t>(kMaxPos - pos_)) fail(stReadError, EOVERFLOW);
  if (IsOK()) flushBuffer();  // the file must hold what was written before
  while (IsOK() && left > 0) {
    // Example: with 2048 bytes buffered from offset 0 and pos_ at 2000, a read of 100 copies 48,
    // refills at 2048 and copies the other 52.
    if (pos_ >= bufStart_ && pos_ < bufStart_ + static_cast<std::int64_t>(bufLen_)) {
      std::size_t offset = static_cast<std::size_t>(pos_ - bufStart_);
      std::size_t n = std::min(left, bufLen_ - offset);
      std::memcpy(out, buffer_.data() + offset, n);
      out += n;
      left -= n;
      pos_ += static_cast<std::int64_t>(n);
    } else if (left >= buffer_.size()) {
      // A remainder at least as large as the buffer goes straight to the destination, which saves
      // a copy.
      if (readDirect(out, left)) left = 0;
    } else {
      // A failure here needs no test: it sets Status, and that ends the loop.
      fillBuffer();
    }
  }
  // A failed read leaves no stale or uninitialised bytes behind.
  if (!IsOK() && count > 0) std::memset(buffer, 0, count);
}

void TBufferedFileStream::Write(const void* buffer, std::size_t count) {
  if (!checkOpen()) return;
  if (!writable_) {
    fail(stWriteError, EBADF);
    return;
  }
  // Comparing with the room left, not with pos_ + count, keeps a huge count from overflowing the
  // sum.
  if (count > static_cast<std::uint64_t>(kMaxPos - pos_)) {
    fail(stWriteError, EFBIG);
    return;
  }
  const auto* data = static_cast<const std::byte*>(buffer);
  // Pending bytes must be contiguous with the new ones; read-ahead is dropped.
  if (dirty_ && pos_ != bufStart_ + static_cast<std::int64_t>(bufLen_) && !flushBuffer()) return;
  if (!dirty_) {
    bufStart_ = pos_;
    bufLen_ = 0;
    dirty_ = true;
  }
  while (count > 0) {
    // Example: with a 4096-byte buffer holding 1000 bytes, a write of 10000 copies 3096, flushes,
    // and sends the remaining 6904 directly.
    if (bufLen_ == 0 && count >= buffer_.size()) {
      if (!writeDirect(pos_, data, count)) return;
      pos_ += static_cast<std::int64_t>(count);
      bufStart_ = pos_;
      return;
    }
    std::size_t n = std::min(count, buffer_.size() - bufLen_);
    std::memcpy(buffer_.data() + bufLen_, data, n);
    bufLen_ += n;
    data += n;
    count -= n;
    pos_ += static_cast<std::int64_t>(n);
    if (bufLen_ == buffer_.size()) {
      if (!flushBuffer()) return;
      // flushBuffer has cleared dirty_, so the run is opened again at the new position for the
      // bytes still to come.
      bufStart_ = pos_;
      dirty_ = true;
    }
  }
}

void TBufferedFileStream::Truncate() {
  if (!checkOpen()) return;
  if (!writable_) {
    fail(stWriteError, EBADF);
    return;
  }
  // Pending bytes must go out before the cut; written afterwards, those beyond pos_ would lengthen
  // the file again.
  if (!flushBuffer()) return;
  bufLen_ = 0;  // read-ahead may describe cut bytes
  if (::ftruncate(fd_, pos_) != 0) fail(stWriteError, errno);
}

}  // namespace vez
