// Start-up and end of the dialog toolkit: its resources (dialog templates,
// pictures, strings) registered with the program's module, its window
// classes registered; and their release at exit. Templates and bitmaps cost
// their work only when first used (most runs show one dialog and draw no
// bitmap).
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

// Registers each template of a script of dialog templates
// (platform/user/dialog_template.h) as a dialog resource of the module; a
// template is compiled when it is first looked up. False (nothing
// registered) when the script is not a sequence of dialogs; a fault inside
// one template is said on standard error when it is first looked up, and
// the module then lacks that template.
bool RegisterDialogScript(HINSTANCE module, std::string_view script);

// The toolkit's bitmaps, each loaded when first asked for
// ("BMP_CHECKBOX", "BMP_RADIOBUTTON", "SCR_BMPT", "SCR_BMPB", "MORE",
// "SAVE", "SE", "QH"); 0 for other names or before InitDialogToolkit.
HBITMAP ToolkitBitmap(std::string_view name);

// True when the program runs on Windows 3.0 (noted when the classes are
// registered; never the case here).
bool IsWindows30();

}  // namespace vez
