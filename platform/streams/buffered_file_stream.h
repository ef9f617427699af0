// A buffered stream over one file, in one of two modes:
//   StreamMode::Create      create the file, or truncate it; read and write
//   StreamMode::ReadShared  read only; others may read and write the file
// The buffer size is chosen by the user (the font reader uses 2048 bytes,
// the native file writer 4096).
//
// Errors follow TStream: the first failure sets Status and the stream does
// nothing more. Typical uses:
//
//   TBufferedFileStream out(path, StreamMode::Create, 4096);
//   out.Write(bytes, n); ...; out.Close();
//   if (!out.IsOK()) { /* not created, or a write failed (disk full) */ }
//
//   TBufferedFileStream in(path, StreamMode::ReadShared, 2048);
//   in.Seek(offset); in.Read(dest, n);
//   if (!in.IsOK()) { /* missing file, or read past the end */ }
//
// Writes are collected in the buffer and reach the file when it is full, on
// Flush, before a read, on Truncate and on Close; so a failed write (a full
// disk) may first show on Flush or Close, and Close must be checked. Close
// writes out the bytes accepted before a failure, but a failure always wins
// over a later success. Pipes, sockets and directories are refused at open
// (stOpenError) so that no read can block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/streams/stream.h"

namespace vez {

enum class StreamMode {
  Create,      // create or truncate, read and write access
  ReadShared,  // read-only access, sharing allowed
};

class TBufferedFileStream : public TStream {
 public:
  // A closed stream; every operation but Open fails with stError.
  TBufferedFileStream() = default;
  // Opens at once; test Status (stOpenError with errno in ErrorInfo).
  TBufferedFileStream(const char* path, StreamMode mode, std::size_t bufferSize);
  ~TBufferedFileStream() override;  // closes (a failure then goes unseen)

  // Closes any open file, then opens path afresh: Status starts at stOk.
  // True when the file is open.
  bool Open(const char* path, StreamMode mode, std::size_t bufferSize);
  // Writes out the buffer and closes the file. A closed stream stays closed:
  // calling Close again does nothing.
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  void Flush() override;
  std::int32_t GetPos() override;
  std::int32_t GetSize() override;
  void Read(void* buffer, std::size_t count) override;
  void Seek(std::int32_t pos) override;
  void Truncate() override;
  void Write(const void* buffer, std::size_t count) override;

 private:
  // Records the failure unless an earlier one is already recorded.
  void fail(std::int16_t code, int info);
  bool checkOpen();
  // Writes pending bytes out, whatever the status; false on a write error.
  bool flushBuffer();
  bool readDirect(std::byte* out, std::size_t count);
  bool writeDirect(std::int64_t at, const std::byte* data, std::size_t count);
  bool fillBuffer();

  int fd_ = -1;
  bool writable_ = false;
  std::vector<std::byte> buffer_;
  std::int64_t pos_ = 0;       // logical position of the next read or write
  std::int64_t bufStart_ = 0;  // file offset of buffer_[0]
  std::size_t bufLen_ = 0;     // bytes read ahead, or pending writes when dirty_
  bool dirty_ = false;         // the buffer holds writes not yet in the file
};

}  // namespace vez
