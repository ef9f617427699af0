#include "convert/import_options.h"

namespace vez {

TImportOptions ImportOptions;

}  // namespace vez
