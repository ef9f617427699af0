// Start-up and end of the dialog toolkit: its resources (dialog templates,
// pictures, strings) registered with the program's module, its window
// classes registered, its bitmaps loaded; and their release at exit.
#pragma once

#include <string_view>

#include "platform/gdi/gdi_types.h"

namespace vez {

// Once per process; later calls do nothing. False when a resource script
// of the toolkit does not compile (a fault of the program itself).
bool InitDialogToolkit();
// Releases the bitmaps and the file history (the classes stay for the
// process).
void DoneDialogToolkit();

// Compiles a script of dialog templates (platform/user/dialog_template.h)
// and registers each template as a dialog resource of the module.
bool RegisterDialogScript(HINSTANCE module, std::string_view script);

// The toolkit's bitmaps, loaded once ("BMP_CHECKBOX", "BMP_RADIOBUTTON",
// "SCR_BMPT", "SCR_BMPB", "MORE", "SAVE", "SE", "QH"); 0 for other names or
// before InitDialogToolkit.
HBITMAP ToolkitBitmap(std::string_view name);

// True when the program runs on Windows 3.0 (noted when the classes are
// registered; never the case here).
bool IsWindows30();

}  // namespace vez
