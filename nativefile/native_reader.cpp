/*
 * Steps through a native file and turns framing damage into messages with an offset. Open has to
 * succeed first: it checks the leading bytes itself, then lets TTagStream read the header. Next is
 * then called until it returns End or Error. Record lengths are compared with the bytes left in
 * the file before any data is read, and both outcomes stick: after an error Next keeps returning
 * Error, after the end record End.
 */
#include "nativefile/native_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "nativefile/record_decoder.h"

namespace vez {
namespace {

// The casts come before the shifts because a byte of 0x80 or more shifted by 24 would not fit a
// signed int.
std::uint32_t dword(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::string tagText(std::uint16_t tag) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%u (0x%04X)", tag, tag);
  return buffer;
}

std::string plural(std::uint64_t n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

const std::uint8_t kSignature[] = {0xFF, 0x4E, 0x56, 0x53};
const std::uint8_t kFixedBytes[] = {kNativeHeaderByte4, kNativeHeaderByte5};

}  // namespace

// Returns false so that a check can record its message and leave in one statement. The stored text
// also makes later calls of Next return Error.
bool NativeFileReader::fail(std::uint32_t offset, const std::string& what) {
  errorOffset_ = offset;
  error_ = "offset " + std::to_string(offset) + ": " + what;
  return false;
}

bool NativeFileReader::Open(const std::string& path) {
  ended_ = false;
  stream_ = std::make_unique<TTagStream>(std::make_unique<TBufferedFileStream>(
      path.c_str(), StreamMode::ReadShared, kNativeBufferSize));
  if (!stream_->IsOK()) {
    // The stream refuses a pipe or a socket with EINVAL, which says nothing to a reader.
    const int cause = stream_->ErrorInfo;
    return fail(0, std::string("cannot open: ") + (cause == EINVAL ? "not a regular file" : std::strerror(cause)));
  }
  std::int32_t size = stream_->GetSize();
  if (size < 0) return fail(0, "cannot tell the size of the file");
  size_ = static_cast<std::uint32_t>(size);

  std::uint8_t header[kNativeHeaderSize] = {};
  // Asks for no more than the file has. The zeroed rest of the buffer is not file content, so
  // checkHeader tests against size_ before it looks at a byte.
  std::uint32_t have = size_ < kNativeHeaderSize ? size_ : kNativeHeaderSize;
  stream_->Read(header, have);
  if (!stream_->IsOK()) return fail(0, std::string("read error: ") + std::strerror(stream_->ErrorInfo));
  // Runs before the stream's own header check, since it can name the wrong byte where ReadHeader
  // just reports success or failure.
  if (!checkHeader(header)) return false;
  if (!stream_->ReadHeader()) return fail(0, "the header is refused");
  version_ = stream_->Version;
  subVersion_ = stream_->SubVersion;
  headerLong_ = stream_->HeaderLong;
  return true;
}

// Names the first wrong byte of the header; a file shorter than the header
// is "not a native file" when the bytes it has already disagree.
bool NativeFileReader::checkHeader(const std::uint8_t* header) {
  // True when the file lacks some byte before upTo. A 3-byte file has 3 signature bytes compared;
  // if they agree, the later checks are passed over until the one that reports a file ending
  // inside the header.
  auto cut = [&](std::uint32_t upTo) { return size_ < upTo; };
  std::uint32_t sigLen = cut(4) ? size_ : 4;
  // An empty file needs its own test, because comparing zero bytes succeeds.
  if (std::memcmp(header, kSignature, sigLen) != 0 || size_ == 0)
    return fail(0, "not a native font file: signature " + HexBytes(kSignature) +
                       " expected, found " + (size_ == 0 ? "an empty file" : HexBytes({header, sigLen})));
  if (!cut(6) && std::memcmp(header + 4, kFixedBytes, 2) != 0)
    return fail(4, "not a native font file: bytes 0A 0D expected, found " + HexBytes({header + 4, 2}));
  if (!cut(7) && header[6] > kNativeVersion)
    return fail(6, "format version " + std::to_string(header[6]) +
                       " is not supported (0 or 1 expected)");
  if (cut(kNativeHeaderSize))
    return fail(size_, "the file ends inside the 16-byte header (" + plural(size_, "byte") + ")");
  // The 16 bytes are known to be present here. Bytes 10 00 00 00 give 16, the smallest length
  // accepted; the largest is the file size itself.
  headerLength_ = dword(header + 8);
  if (headerLength_ < kNativeHeaderSize)
    return fail(8, "header length " + std::to_string(headerLength_) + " is below 16");
  if (headerLength_ > size_)
    return fail(8, "header length " + std::to_string(headerLength_) +
                       " runs past the end of the file (" + plural(size_, "byte") + ")");
  return true;
}

NativeFileReader::Step NativeFileReader::Next(NativeRecord& rec) {
  if (ended_) return Step::End;
  if (!stream_ || !error_.empty()) return Step::Error;
  std::int32_t pos = stream_->GetPos();
  if (pos < 0) {
    fail(0, "read error");
    return Step::Error;
  }
  std::uint32_t at = static_cast<std::uint32_t>(pos);
  // Avoids the unsigned wrap that the subtraction would give for a position past the end.
  std::uint32_t left = at <= size_ ? size_ - at : 0;
  if (left == 0) {
    fail(at, "the file ends without the end record (tag 2)");
    return Step::Error;
  }
  if (left < kShortRecordHeaderSize) {
    fail(at, "the file ends inside a record header (" + plural(left, "byte") + " left)");
    return Step::Error;
  }
  // Clears what the caller's record held before, so a skipped payload cannot show the data of an
  // earlier one.
  rec = NativeRecord{};
  rec.offset = at;
  if (!stream_->ReadRecordHeader(rec.tag, rec.length)) {
    fail(at, "the file ends inside the 6-byte header of long record " + tagText(rec.tag));
    return Step::Error;
  }
  std::uint32_t headerSize = rec.tag >= kFirstLongTag ? kLongRecordHeaderSize : kShortRecordHeaderSize;
  // Tested before the length check, so a length in the end record is not compared with the file.
  // The bytes after its header count as trailing.
  if (rec.tag == kEndRecordTag) {
    ended_ = true;
    trailing_ = left - headerSize;
    return Step::End;
  }
  // Subtracting from the bytes left, not adding to the position, keeps a huge length from wrapping
  // around 32 bits. The check must come before the resize below, or a damaged length could demand
  // gigabytes of memory.
  if (rec.length > left - headerSize) {
    fail(at, "record " + tagText(rec.tag) + " holds " + plural(rec.length, "data byte") +
                 " but only " + std::to_string(left - headerSize) +
                 " are left before the end of the file");
    return Step::Error;
  }
  // A payload of exactly 1048576 bytes is still loaded. A longer one is skipped and loaded stays
  // false, which tells callers that data is empty for that reason.
  if (rec.length <= kMaxLoadedPayload) {
    rec.data.resize(rec.length);
    rec.loaded = stream_->ReadData(rec.data.data(), rec.length);
  } else {
    stream_->SkipData(rec.length);
  }
  if (!stream_->IsOK()) {
    fail(at, std::string("read error: ") + std::strerror(stream_->ErrorInfo));
    return Step::Error;
  }
  return Step::Record;
}

}  // namespace vez
