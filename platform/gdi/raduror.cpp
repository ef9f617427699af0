/*
 * Creates a memory device context on first use and returns that same handle afterwards.
 */
#include "platform/gdi/raduror.h"

#include "platform/gdi/gdi.h"

namespace vez {

HDC RADUROR101() {
  static const HDC shared = CreateCompatibleDC(0);
  return shared;
}

}  // namespace vez
