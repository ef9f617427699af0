#include "truetype/file_object.h"

#include <limits>

#include "truetype/error_state.h"

namespace vez {

void TFileObject::Init(HWND owner) {
  OwnerWindow = owner;
  ErrorCode = kErrNone;
  FileOpen = false;
}

bool TFileObject::ReadBytes(void* destination, std::size_t count) {
  Input.Read(destination, count);
  if (Input.Status != stOk) {
    SetError(kErrReadFile, "");
    return false;
  }
  return true;
}

bool TFileObject::SeekTo(std::uint32_t offset) {
  // The stream's positions are signed 32-bit; a larger offset cannot be
  // in a file it can read.
  if (offset > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
    SetError(kErrSeekFile, "");
    return false;
  }
  Input.Seek(static_cast<std::int32_t>(offset));
  if (Input.Status != stOk) {
    SetError(kErrSeekFile, "");
    return false;
  }
  return true;
}

void TFileObject::SetError(std::int16_t code, std::string_view message) {
  ErrorCode = code;
  SetGlobalError(code, message);
}

}  // namespace vez
