/*
 * Reads and writes tagged, length-prefixed little-endian records through an owned buffered stream.
 * Record calls build or parse small byte arrays and pass them to the overridden Read, Write and
 * Seek, which forward to Inner and then copy its failure into this object's Status. That sticky
 * Status, together with Inner being present, gates the forwarded operations, so a caller may run
 * several steps and test once. A reader calls ReadHeader first, then alternates ReadRecordHeader
 * with reading or skipping exactly the length it reported, because nothing else finds the next
 * record.
 */
#include "nativefile/tag_stream.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

namespace vez {
namespace {

std::uint16_t word(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Each byte is widened to unsigned before shifting; p[3] << 24 in plain int could reach the sign
// bit. Bytes 04 03 02 01 give 0x01020304.
std::uint32_t dword(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void putWord(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

void putDword(std::uint8_t* p, std::uint32_t v) {
  putWord(p, static_cast<std::uint16_t>(v));
  putWord(p + 2, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

TTagStream::TTagStream(const char* fileName)
    : TTagStream(std::make_unique<TBufferedFileStream>(fileName, StreamMode::Create,
                                                       kNativeBufferSize)) {}

TTagStream::TTagStream(std::unique_ptr<TBufferedFileStream> inner) : Inner(std::move(inner)) {
  if (!Inner) Error(stOpenError, EINVAL);
  else takeInnerStatus();
}

TTagStream::~TTagStream() { Close(); }

// The IsOK test keeps the first failure: a later error of Inner doesn't replace the one already
// held.
void TTagStream::takeInnerStatus() {
  if (Inner && Inner->Status != stOk && IsOK()) Error(Inner->Status, Inner->ErrorInfo);
}

bool TTagStream::innerReady() {
  if (!IsOK()) return false;
  if (!Inner) {
    Error(stError, EBADF);  // used after Close
    return false;
  }
  return true;
}

std::int32_t TTagStream::GetPos() {
  if (!innerReady()) return -1;
  std::int32_t pos = Inner->GetPos();
  takeInnerStatus();
  return pos;
}

std::int32_t TTagStream::GetSize() {
  if (!innerReady()) return -1;
  std::int32_t size = Inner->GetSize();
  takeInnerStatus();
  return size;
}

void TTagStream::Read(void* buffer, std::size_t count) {
  if (!innerReady()) {
    // The buffer is zeroed so that a caller who tests Status late doesn't work on uninitialised
    // bytes.
    if (count > 0) std::memset(buffer, 0, count);
    return;
  }
  Inner->Read(buffer, count);
  takeInnerStatus();
}

void TTagStream::Seek(std::int32_t pos) {
  if (!innerReady()) return;
  Inner->Seek(pos);
  takeInnerStatus();
}

void TTagStream::Truncate() {
  if (!innerReady()) return;
  Inner->Truncate();
  takeInnerStatus();
}

void TTagStream::Write(const void* buffer, std::size_t count) {
  if (!innerReady()) return;
  Inner->Write(buffer, count);
  takeInnerStatus();
}

// Tests Inner rather than innerReady, so the file is closed even after an earlier failure. The
// status must be taken before reset destroys the stream that holds it.
void TTagStream::Close() {
  if (!Inner) return;
  Inner->Close();
  takeInnerStatus();
  Inner.reset();
}

// Takes 64 bits so that a position plus a 32-bit length can't wrap. Position 100 plus length
// 0xFFFFFFFF is 4294967395, above the 2147483647 that Seek can take, and becomes a seek error.
bool TTagStream::seekTo(std::int64_t pos) {
  if (!innerReady()) return false;
  if (pos < 0 || pos > std::numeric_limits<std::int32_t>::max()) {
    Error(stSeekError, EOVERFLOW);
    return false;
  }
  Seek(static_cast<std::int32_t>(pos));
  return IsOK();
}

bool TTagStream::WriteHeader() {
  std::uint8_t header[kNativeHeaderSize] = {};
  putWord(header + 0, kNativeSignature1);
  putWord(header + 2, kNativeSignature2);
  header[4] = kNativeHeaderByte4;
  header[5] = kNativeHeaderByte5;
  header[6] = Version;
  header[7] = SubVersion;
  putDword(header + 8, kNativeHeaderSize);
  putDword(header + 12, 0);
  Write(header, sizeof header);
  return IsOK();
}

bool TTagStream::ReadHeader() {
  // Cleared first, so every early return below leaves the header marked invalid.
  HeaderValid = false;
  if (!seekTo(0)) return false;
  std::uint8_t header[kNativeHeaderSize];
  Read(header, sizeof header);
  if (!IsOK()) return false;
  if (word(header) != kNativeSignature1 || word(header + 2) != kNativeSignature2 ||
      header[6] > kNativeVersion || header[4] != kNativeHeaderByte4 ||
      header[5] != kNativeHeaderByte5)
    return false;
  // Reached only once the checks pass; a refused header leaves these fields as they were. If the
  // seek below fails they are already replaced, so HeaderValid is what tells.
  Version = header[6];
  SubVersion = header[7];
  HeaderLong = dword(header + 12);
  if (!seekTo(dword(header + 8))) return false;
  HeaderValid = true;
  return true;
}

bool TTagStream::ReadRecordHeader(std::uint16_t& tag, std::uint32_t& length) {
  tag = kEndRecordTag;
  length = 0;
  if (EndSeen) return true;
  std::uint8_t head[kShortRecordHeaderSize];
  Read(head, sizeof head);
  if (!IsOK()) return false;
  tag = word(head);
  length = word(head + 2);
  // The length's low half is already read; a long tag adds two more bytes as the high half. Length
  // bytes 04 03 02 01 give 0x0304, then 0x0102 shifted up: 0x01020304.
  if (tag >= kFirstLongTag) {
    std::uint8_t high[2];
    Read(high, sizeof high);
    if (!IsOK()) {
      length = 0;
      return false;
    }
    length |= static_cast<std::uint32_t>(word(high)) << 16;
  }
  EndSeen = tag == kEndRecordTag;
  return true;
}

bool TTagStream::SkipData(std::uint32_t length) {
  std::int32_t pos = GetPos();
  if (!IsOK()) return false;
  return seekTo(static_cast<std::int64_t>(pos) + length);
}

// The caller provides room for six bytes. On a return of 0 the tag is already in head, so the
// bytes must be discarded.
std::size_t TTagStream::PutRecordHeader(std::uint8_t* head, std::uint16_t tag, std::uint32_t length) {
  putWord(head, tag);
  if (tag >= kFirstLongTag) {
    putDword(head + 2, length);
    return kLongRecordHeaderSize;
  }
  if (length > kMaxShortRecord) return 0;
  putWord(head + 2, static_cast<std::uint16_t>(length));
  return kShortRecordHeaderSize;
}

bool TTagStream::WriteRecordHeader(std::uint16_t tag, std::uint32_t length) {
  if (!IsOK()) return false;
  std::uint8_t head[kLongRecordHeaderSize];
  const std::size_t size = PutRecordHeader(head, tag, length);
  if (size == 0) return false;
  Write(head, size);
  return IsOK();
}

bool TTagStream::ReadData(void* buffer, std::uint32_t count) {
  if (count == 0) return IsOK();
  Read(buffer, count);
  return IsOK();
}

bool TTagStream::ReadString(std::optional<std::string>& text, std::uint32_t length) {
  if (!IsOK()) return false;
  // The length comes from the file: check it against the bytes left before
  // allocating for it.
  std::int32_t pos = GetPos();
  std::int32_t size = GetSize();
  if (!IsOK()) return false;
  // pos > size is tested first, since a negative difference would turn into a huge unsigned
  // number. With size 100 and pos 90, length 10 passes and 11 is refused.
  if (pos > size || length > static_cast<std::uint32_t>(size - pos)) {
    Error(stReadError, 0);
    return false;
  }
  // The extra zero byte stops strlen when the data holds no zero, and keeps the buffer non-empty
  // for length 0.
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
  if (!ReadData(buffer.data(), length)) return false;
  buffer[length] = '\0';
  // All length bytes are consumed even when the text is cut earlier, so the stream stands at the
  // next record: "ab", a zero, then "cd" yields "ab" from five bytes.
  std::size_t n = std::strlen(buffer.data());
  if (n == 0) text.reset();
  else text.emplace(buffer.data(), n);
  return true;
}

bool TTagStream::WriteData(const void* buffer, std::uint32_t count) {
  if (count == 0) return IsOK();
  Write(buffer, count);
  return IsOK();
}

bool TTagStream::WriteRecord(std::uint16_t tag, const void* buffer, std::uint32_t count) {
  // A file holds thousands of small records: header and payload go to the
  // file stream as one piece.
  if (count > kSmallRecordPayload) return WriteRecordHeader(tag, count) && WriteData(buffer, count);
  if (!IsOK()) return false;
  std::uint8_t record[kLongRecordHeaderSize + kSmallRecordPayload];
  const std::size_t head = PutRecordHeader(record, tag, count);
  if (head == 0) return false;
  // A record without data may come with a null buffer, which memcpy must not be given even for
  // zero bytes.
  if (count > 0) std::memcpy(record + head, buffer, count);
  Write(record, head + count);
  return IsOK();
}

bool TTagStream::WriteWordRecord(std::uint16_t tag, std::uint16_t value) {
  std::uint8_t bytes[2];
  putWord(bytes, value);
  return WriteRecord(tag, bytes, sizeof bytes);
}

bool TTagStream::WriteStringRecord(std::uint16_t tag, const char* text) {
  if (text == nullptr) text = "";
  // The zero byte counts towards the limit, so a short tag holds at most 65519 characters.
  std::size_t length = std::strlen(text) + 1;
  if (length > std::numeric_limits<std::uint32_t>::max()) return false;
  return WriteRecord(tag, text, static_cast<std::uint32_t>(length));
}

bool TTagStream::WriteStringRecord6(const char* text) {
  return WriteStringRecord(kStringRecordTag, text);
}

// Searches forward from the current position, which must be at a record header; earlier records
// aren't revisited.
bool TTagStream::FindRecord(std::uint16_t tag, std::uint32_t& length) {
  length = 0;
  for (;;) {
    std::uint16_t recordTag;
    std::uint32_t recordLength;
    if (!ReadRecordHeader(recordTag, recordLength)) return false;
    if (recordTag == tag) {
      length = recordLength;
      return true;
    }
    // Tested after the match, so a search for the end tag itself reports that record's stored
    // length.
    if (recordTag == kEndRecordTag) return true;
    if (!SkipData(recordLength)) return false;
  }
}

}  // namespace vez
