// A trace for the tests of the host link: what a host cannot see for
// itself. With the environment variable VEZ_TRACE naming a file, the
// filter appends one line per event:
//
//   window CLASS visible LEFT,TOP,RIGHT,BOTTOM on-screen|off-screen
//       a top-level window became visible, or moved while visible
//   reply WPARAM PATH sent|not-sent options S,P,T,O,A
//       an FM_RESULT (WPARAM in hexadecimal, PATH "-" when there is none),
//       whether the host window was still there, and ImportOptions
//
// Without VEZ_TRACE nothing is written.
#pragma once

#include <string>

#include "platform/kernel/win_types.h"

namespace vez {

void StartTrace();
void StopTrace();
void TraceReply(WPARAM wParam, const std::string& path, bool sent);

}  // namespace vez
