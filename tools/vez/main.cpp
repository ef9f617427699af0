// vez: the TrueType import filter, as a host starts it:
//   vez HOSTWND [@]PATH [OPTHANDLE]
// (see shell/start_up.h and docs/host-protocol.md).
#include "platform/user/window_styles.h"
#include "shell/command_line.h"
#include "shell/start_up.h"

int main(int argc, char** argv) {
  return vez::VezMain(vez::JoinArguments(argc, argv), vez::SW_SHOWNORMAL);
}
