/*
 * Stores a failure's code and detail, replacing whatever was recorded before.
 */
#include "platform/streams/stream.h"

namespace vez {

void TStream::Error(std::int16_t code, std::int16_t info) {
  Status = code;
  ErrorInfo = info;
}

}  // namespace vez
