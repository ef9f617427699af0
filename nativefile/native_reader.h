// Walks a native font file record by record for inspection (vez-dump),
// through TTagStream's own reading of the framing, and says exactly what is
// wrong, and where, when the file is not a native file or is cut short.
//
// Leniency: the reader accepts what TTagStream accepts (version 0 or 1, any
// sub-version and header long, a header longer than 16 bytes) and stops at
// the first end record, as a host does. It refuses a header length below 16
// (records would overlap the header), any record whose data runs past the
// end of the file, and a file that ends without the end record. Bytes after
// the end record are counted, not read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "nativefile/tag_stream.h"

namespace vez {

struct NativeRecord {
  std::uint32_t offset = 0;  // of the tag
  std::uint16_t tag = 0;
  std::uint32_t length = 0;  // data bytes
  std::vector<std::uint8_t> data;
  bool loaded = false;  // data holds the payload (false for very long records)
};

// Records with more data than this are skipped, not loaded.
constexpr std::uint32_t kMaxLoadedPayload = 1u << 20;

class NativeFileReader {
 public:
  // Opens the file in shared read-only mode and checks its header.
  bool Open(const std::string& path);

  enum class Step { Record, End, Error };
  // The next record; End once the end record was read (rec holds it).
  Step Next(NativeRecord& rec);

  // After a failure: what is wrong, with its offset ("offset 20: ...").
  const std::string& ErrorText() const { return error_; }
  std::uint32_t ErrorOffset() const { return errorOffset_; }

  std::uint32_t FileSize() const { return size_; }
  std::uint8_t Version() const { return version_; }
  std::uint8_t SubVersion() const { return subVersion_; }
  std::uint32_t HeaderLength() const { return headerLength_; }
  std::uint32_t HeaderLong() const { return headerLong_; }
  // Bytes after the end record's header (valid after Step::End).
  std::uint32_t TrailingBytes() const { return trailing_; }

 private:
  bool fail(std::uint32_t offset, const std::string& what);
  bool checkHeader(const std::uint8_t* header);

  std::unique_ptr<TTagStream> stream_;
  std::string error_;
  std::uint32_t errorOffset_ = 0;
  std::uint32_t size_ = 0;
  std::uint8_t version_ = 0;
  std::uint8_t subVersion_ = 0;
  std::uint32_t headerLength_ = 0;
  std::uint32_t headerLong_ = 0;
  std::uint32_t trailing_ = 0;
  bool ended_ = false;
};

}  // namespace vez
