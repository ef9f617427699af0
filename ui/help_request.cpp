/*
 * Keeps the help file's path and a growing list of topic requests in function-local statics, built
 * on first use; OpenHelpTopic appends to the list until ClearHelpRequests empties it.
 */
#include "ui/help_request.h"

#include <cstdio>

#include "platform/kernel/module.h"
#include "platform/user/dialog_box.h"

namespace vez {
namespace {

constexpr const char* kHelpFileName = "krv.hlp";

std::string& Path() {
  static std::string path;
  return path;
}

std::vector<HelpRequest>& Requests() {
  static std::vector<HelpRequest> requests;
  return requests;
}

}  // namespace

void SetToolkitHelpFile(const std::string& path) { Path() = path; }

const std::string& ToolkitHelpFile() {
  // The default is worked out on first need and kept; setting an empty path brings it back.
  if (Path().empty()) Path() = FileBesideExecutable(kHelpFileName);
  return Path();
}

void OpenHelpTopic(HWND owner, unsigned context) {
  Requests().push_back(HelpRequest{ToolkitHelpFile(), context, owner});
  if (IsUnattended()) {
    std::fprintf(stderr, "vez: help topic %u of %s (no help viewer)\n", context, ToolkitHelpFile().c_str());
  }
}

const std::vector<HelpRequest>& HelpRequests() { return Requests(); }
void ClearHelpRequests() { Requests().clear(); }

}  // namespace vez
