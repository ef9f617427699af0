/*
 * A stop request sets a lasting flag, marks the import cancelled and posts quit for the message
 * loop.
 */
#include "shell/stop_request.h"

#include "platform/user/user.h"
#include "truetype/error_state.h"

namespace vez {
namespace {

bool g_stop_requested = false;

}  // namespace

void RequestStop() {
  g_stop_requested = true;
  ErrorCode = kErrCancelled;
  PostQuitMessage(0);
}

bool StopRequested() { return g_stop_requested; }

}  // namespace vez
