// TTagStream: the host's native font file, a sequence of tagged records
// behind a fixed 16-byte header, over a buffered file stream.
//
// File header (little-endian):
//   0  FF 4E 56 53   signature words 0x4EFF, 0x5356
//   4  0A 0D         fixed bytes
//   6  Version       0 or 1 accepted on reading; 1 written
//   7  SubVersion    0x3C written; not checked
//   8  header length (32-bit): offset of the first record, 16 written
//   12 HeaderLong    (32-bit) 0 written; not checked
// Records: tag (16-bit), then the data length, then the data. Tags below
// 0xF000 are short records with a 16-bit length of at most 65520; tags from
// 0xF000 up are long records with a 32-bit length. Tag 2 with length 0 is
// the end record, the last of a file. No alignment, no checksum.
//
// Errors: the first failure of the file stream is copied into Status and
// stays; every boolean operation returns false from then on and the
// forwarded stream operations do nothing. A refused header (wrong
// signature) or a refused short record longer than 65520 bytes gives false
// but leaves Status alone: nothing failed in the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/streams/buffered_file_stream.h"
#include "platform/streams/stream.h"

namespace vez {

constexpr std::size_t kNativeBufferSize = 4096;
constexpr std::uint32_t kNativeHeaderSize = 16;
constexpr std::uint16_t kNativeSignature1 = 0x4EFF;
constexpr std::uint16_t kNativeSignature2 = 0x5356;
constexpr std::uint8_t kNativeHeaderByte4 = 0x0A;
constexpr std::uint8_t kNativeHeaderByte5 = 0x0D;
constexpr std::uint8_t kNativeVersion = 1;        // written; 2 and above are refused
constexpr std::uint8_t kNativeSubVersion = 0x3C;  // written
constexpr std::uint16_t kEndRecordTag = 2;
constexpr std::uint16_t kFirstLongTag = 0xF000;
constexpr std::uint32_t kMaxShortRecord = 0xFFF0;  // 65520 data bytes
constexpr std::uint32_t kShortRecordHeaderSize = 4;  // tag, 16-bit length
constexpr std::uint32_t kLongRecordHeaderSize = 6;   // tag, 32-bit length
constexpr std::uint16_t kStringRecordTag = 6;      // WriteStringRecord6

class TTagStream : public TStream {
 public:
  // Creates (or truncates) the file, read and write, 4096-byte buffer.
  // Test Status afterwards: non-zero when the file could not be created.
  explicit TTagStream(const char* fileName);
  // Over a stream the caller opened, for instance in shared read-only mode
  // to read an existing file. Status takes the stream's status.
  explicit TTagStream(std::unique_ptr<TBufferedFileStream> inner);
  // Closes the file if Close was not called (a failure then goes unseen).
  ~TTagStream() override;

  // Header fields as last written or read.
  std::uint8_t Version = kNativeVersion;
  std::uint8_t SubVersion = kNativeSubVersion;
  bool EndSeen = false;  // the end record has been read
  std::uint32_t HeaderLong = 0;
  bool HeaderValid = false;  // set by a successful ReadHeader

  // Inner's operations; a failure of Inner is copied into Status. Flush does
  // nothing: the buffer is written out by Close.
  std::int32_t GetPos() override;
  std::int32_t GetSize() override;
  void Read(void* buffer, std::size_t count) override;
  void Seek(std::int32_t pos) override;
  void Truncate() override;
  void Write(const void* buffer, std::size_t count) override;

  // Writes out the buffer and closes the file, exactly once; later calls do
  // nothing. A failed final write or close sets Status, so check IsOK after
  // Close before trusting the file.
  void Close();

  // The 16-byte header with Version and SubVersion, at the current position.
  bool WriteHeader();
  // Reads and checks the header at offset 0 and moves to the first record.
  bool ReadHeader();
  // After the end record every call reports it again (tag 2, length 0)
  // without reading.
  bool ReadRecordHeader(std::uint16_t& tag, std::uint32_t& length);
  bool SkipData(std::uint32_t length);
  // A short tag with a length above 65520 is refused: false, nothing written.
  bool WriteRecordHeader(std::uint16_t tag, std::uint32_t length);
  bool ReadData(void* buffer, std::uint32_t count);
  // Reads length bytes as a text, cut at its first zero byte. The text is
  // absent when empty; on failure it is left unchanged.
  bool ReadString(std::optional<std::string>& text, std::uint32_t length);
  bool WriteData(const void* buffer, std::uint32_t count);
  // Header and data; when the header is refused nothing is written.
  bool WriteRecord(std::uint16_t tag, const void* buffer, std::uint32_t count);
  bool WriteWordRecord(std::uint16_t tag, std::uint16_t value);
  // The text and its terminating zero byte; an absent text (nullptr) is the
  // empty text, a record of one zero byte.
  bool WriteStringRecord(std::uint16_t tag, const char* text);
  bool WriteStringRecord6(const char* text);
  // Reads records until tag (true, its length; the stream stands at its
  // data) or the end record (true, length 0, EndSeen set).
  bool FindRecord(std::uint16_t tag, std::uint32_t& length);

 private:
  // Payloads up to this size are written together with their header.
  static constexpr std::uint32_t kSmallRecordPayload = 64;
  // The header of a record into head: its size, 0 when a short record
  // cannot hold the length.
  static std::size_t PutRecordHeader(std::uint8_t* head, std::uint16_t tag, std::uint32_t length);
  bool innerReady();
  void takeInnerStatus();
  bool seekTo(std::int64_t pos);

  std::unique_ptr<TBufferedFileStream> Inner;
};

}  // namespace vez
