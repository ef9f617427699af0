// vez-host: the reference host. It plays the font editor's side of the host
// protocol (docs/host-protocol.md) and is a working example for host
// authors. Run "vez-host --help" for its command line.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/ipc/process_link.h"
#include "tools/vez-host/host_options.h"
#include "tools/vez-host/host_outputs.h"
#include "tools/vez-host/host_session.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = vez::host::ParseHostOptions(args, &error);
  if (!options) {
    std::fprintf(stderr, "vez-host: %s\n%s", error.c_str(), vez::host::kHostUsage);
    return 2;
  }
  if (options->help) {
    std::fputs(vez::host::kHostUsage, stdout);
    return 0;
  }
  auto outputs = vez::host::PlanOutputs(*options, &error);
  if (!outputs) {
    std::fprintf(stderr, "vez-host: %s\n%s", error.c_str(), vez::host::kHostUsage);
    return 2;
  }
  vez::ipc::ProcessLink link;
  if (!link.Start(&error)) {
    std::fprintf(stderr, "vez-host: %s\n", error.c_str());
    return 2;
  }
  vez::host::HostSession session(*options, std::move(*outputs));
  return session.Run();
}
