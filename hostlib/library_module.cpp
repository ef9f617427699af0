/*
 * Builds the host library's module on first use and gives every caller the same handle. The maker
 * registers the module first, because the block strings, help texts, dialogs and picture are all
 * attached to its handle. A fault in the texts or dialogs is reported on standard error and does
 * not stop the remaining steps.
 */
#include "hostlib/library_module.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/kernel/module.h"
#include "platform/kernel/resources.h"
#include "platform/user/dialog_template.h"
#include "hostlib/host_tables.h"

namespace vez {
namespace embedded {
// Constants at namespace scope are local to their source unless declared extern, so extern is what
// ties these names to definitions elsewhere.
extern const std::string_view kLibraryDialogsText;
extern const std::string_view kQuickHelpText;
extern const std::string_view kHelpSignPicture;
}  // namespace embedded

namespace {

// The sources are part of the program: a fault in them is the program's
// own, said once on standard error; what is sound is registered anyway.
void RegisterDialogs(HINSTANCE module) {
  std::vector<CompiledDialog> dialogs;
  std::string error;
  if (!CompileDialogScript(embedded::kLibraryDialogsText, &dialogs, &error)) {
    std::fprintf(stderr, "vez: %s dialog resources: %s\n", kHostLibraryName, error.c_str());
    // A script that fails to compile registers no dialog at all.
    return;
  }
  for (const CompiledDialog& d : dialogs) {
    RegisterResource(module, rtDialog, ResourceName(std::string_view(d.name)),
                     std::string_view(reinterpret_cast<const char*>(d.bytes.data()), d.bytes.size()));
  }
}

void RegisterTexts(HINSTANCE module) {
  const auto& blocks = GetHostTables().unicodeBlocks;
  // Bounded by both the table and the reserved number range: entry 0 becomes string 21100 and
  // entry 47 becomes 21147.
  for (std::size_t i = 0; i < blocks.size() && i < kBlockStringCount; ++i) {
    RegisterString(module, kFirstBlockString + static_cast<UINT>(i), blocks[i]);
  }
  int bad_line = 0;
  if (!RegisterStringTable(module, embedded::kQuickHelpText, &bad_line)) {
    std::fprintf(stderr, "vez: %s quick-help texts: line %d is not \"NUMBER TEXT\"\n", kHostLibraryName,
                 bad_line);
  }
}

}  // namespace

HINSTANCE HostLibraryModule() {
  // A static local is initialised once, even when threads race to the first call, so nothing is
  // registered twice.
  static const HINSTANCE module = [] {
    const HINSTANCE m = RegisterModule(kHostLibraryName);
    RegisterTexts(m);
    RegisterDialogs(m);
    RegisterResource(m, rtBitmap, ResourceName(kHelpSignPictureName), embedded::kHelpSignPicture);
    return m;
  }();
  return module;
}

std::string_view LibraryDialogSource() { return embedded::kLibraryDialogsText; }
std::string_view QuickHelpSource() { return embedded::kQuickHelpText; }

}  // namespace vez
