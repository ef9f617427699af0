// TFileObject: an object that owns one input file, opened read-only with
// sharing allowed, and carries an error state. Reads and seeks report a
// failure once, through SetError, and give false; the caller stops.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/kernel/win_types.h"
#include "platform/streams/buffered_file_stream.h"

namespace vez {

class TFileObject {
 public:
  static constexpr std::size_t kInputBufferSize = 2048;

  TFileObject() = default;
  TFileObject(const TFileObject&) = delete;
  TFileObject& operator=(const TFileObject&) = delete;
  virtual ~TFileObject() = default;

  // The object's start: owner stored, no error, no file.
  void Init(HWND owner);

  // Reads count bytes from Input; false (code 2) when the stream fails.
  bool ReadBytes(void* destination, std::size_t count);
  // Positions Input; false (code 3) when the stream fails.
  bool SeekTo(std::uint32_t offset);
  // Sets ErrorCode and the program's error state (code and message).
  void SetError(std::int16_t code, std::string_view message);

  std::int16_t ErrorCode = 0;       // the object's copy of the last error, 0 = none
  HWND OwnerWindow = kNoHandle;     // the window given at creation
  TBufferedFileStream Input;        // the font file
  std::string FilePath;             // copy of the path given at creation; empty = absent
  bool FileOpen = false;            // Input opened successfully
};

}  // namespace vez
