/*
 * Keeps the shared error state; each SetGlobalError replaces both values, even with empty text.
 */
#include "truetype/error_state.h"

namespace vez {

std::int16_t ErrorCode = 0;
std::string ErrorMessage;

void SetGlobalError(std::int16_t code, std::string_view message) {
  ErrorCode = code;
  ErrorMessage.assign(message.substr(0, kMaxErrorMessage));
}

}  // namespace vez
