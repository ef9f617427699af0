// The toolkit's window classes: the panels "UpPlate" and "DownPlate" (drawn
// by their dialog), the value control "TCONTROL" and the dialog class
// "KRVDIALOG" that gives every dialog of the program its grey face.
#pragma once

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/geometry.h"
#include "platform/user/user_types.h"

namespace vez {

inline constexpr const char* kUpPlateClass = "UpPlate";
inline constexpr const char* kDownPlateClass = "DownPlate";
inline constexpr const char* kValueControlClass = "TCONTROL";
inline constexpr const char* kToolkitDialogClass = "KRVDIALOG";

// The window property whose brush an edit field, a list or a value control
// is painted with instead of white.
inline constexpr const char* kBackgroundBrushProperty = "BKBRUSH";
// Gives the dialog's control the dialog's own grey as its background.
void PutOnDialogGrey(HWND dialog, int id);

// Messages of the dialog class.
constexpr UINT WM_SUBCLASSCOMBOS = 0x0588;   // Windows 3.0: subclass the combo boxes now
constexpr UINT WM_SETMINTRACKSIZE = 0x0587;  // lParam: MAKELONG(width, height)
constexpr UINT WM_HELPREQUEST = 0x05A0;

// Extra window bytes of "KRVDIALOG": the dialog's own, then the minimum
// tracking size.
constexpr int kMinTrackSizeOffset = 30;
constexpr int kToolkitDialogExtra = kMinTrackSizeOffset + 4;
constexpr int kValueControlExtra = 8;

// Panel frame kinds (the low byte of a panel's style).
constexpr int kFrameClassDefault = 0;
constexpr int kFrameRaised = 1;
constexpr int kFrameSunken = 2;
constexpr int kFrameEtched = 3;
constexpr int kFrameAlsoDefault = 6;

// Value control kinds (the low 9 bits of its style).
constexpr int kValueCentred = 1;
constexpr int kValueRight = 2;
constexpr int kValueBox = 6;
constexpr int kValueLeft = 12;
constexpr int kValueArrows = 257;

// Once per process.
void RegisterToolkitClasses();

// The window procedures of the classes, for their registration.
WNDPROC PanelWindowProc();
WNDPROC ValueControlWindowProc();
WNDPROC ToolkitDialogWindowProc();
// The system "ComboBox" procedure, kept at registration for subclassing
// (nullptr before).
WNDPROC& SystemComboProc();

// The frame of a panel: kind as above (class default already resolved).
void DrawPanelFrame(HDC dc, const RECT& r, int kind);
// The frame kind of a panel window (its style, or its class's default).
int PanelFrameKind(HWND panel);
bool IsPanel(HWND hwnd);

// The up and down arrows of a spin button over r; the half "pressed"
// (1 up, -1 down, 0 none) is shown inverted.
void DrawArrowPair(HDC dc, const RECT& r, int pressed);

// Redrawing turned off on a dialog with WM_SETREDRAW.
bool RedrawSuppressed(HWND dialog);

}  // namespace vez
