// The abstract stream: a byte sequence with a position and a status word.
//
// Error model: the first failure sets Status (and ErrorInfo) and the stream
// then does nothing: reads fill their destination with zeros, writes and
// seeks are ignored, GetPos and GetSize give -1. Nothing clears Status, so a
// caller may run a whole series of operations and test Status once at the
// end. Positions and sizes are 32-bit, as the program's files are.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vez {

// Values of TStream::Status. Only "zero or not" carries meaning for the
// program; the kinds help a person reading a diagnostic.
enum StreamStatus : std::int16_t {
  stOk = 0,
  stError = -1,       // an operation the stream cannot do (closed, bad argument)
  stOpenError = -2,   // the file could not be opened or created
  stReadError = -3,   // a read failed or ran past the end of the data
  stWriteError = -4,  // a write, flush or close failed (for instance a full disk)
  stSeekError = -5,   // a position outside 0..INT32_MAX
};

class TStream {
 public:
  virtual ~TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;

  std::int16_t Status = stOk;  // 0 = ok; otherwise the first failure
  std::int16_t ErrorInfo = 0;  // further information, usually the system's errno

  bool IsOK() const { return Status == stOk; }

  // Records a failure: Status := code, ErrorInfo := info.
  virtual void Error(std::int16_t code, std::int16_t info);

  // Writes out whatever is buffered. The base stream has nothing to flush.
  virtual void Flush() {}
  virtual std::int32_t GetPos() = 0;
  virtual std::int32_t GetSize() = 0;
  // Reads exactly count bytes or fails (stReadError, rest zero-filled).
  virtual void Read(void* buffer, std::size_t count) = 0;
  virtual void Seek(std::int32_t pos) = 0;
  // Cuts the data at the current position.
  virtual void Truncate() = 0;
  virtual void Write(const void* buffer, std::size_t count) = 0;

 protected:
  TStream() = default;
};

}  // namespace vez
