// Until the import run lands (its own file replaces this one): the run's
// first steps, and no result. The conversion itself is not faked.
#include "shell/import_request.h"
#include "shell/import_run.h"
#include "shell/options_block.h"
#include "shell/shell_state.h"

namespace vez {

bool RunImport(const char* text) {
  if (!text) return false;
  DispatchMainWindowMessages();
  ImportRequest request = SplitImportText(text);
  if (request.options != 0) TakeOptionsBlock(request.options);
  ResultPath.clear();
  return false;
}

}  // namespace vez
