// The dialog manager: dialogs built from templates (dialog_template.h),
// modeless or modal with their own message loop, the keyboard interface
// (Tab between tab stops, arrows in a group, Enter for the default button,
// Escape as Cancel, mnemonics), and the dialog item helpers.
//
// A dialog's window procedure is its class's (the template may name one,
// whose procedure passes what it leaves alone to DefDlgProc); DefDlgProc
// offers every message to the dialog procedure first.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/user/user_types.h"

namespace vez {

// Answers TRUE when it handled the message (then SetDialogMessageResult
// gives the result, except for messages whose answer is the return value:
// WM_CTLCOLOR, WM_INITDIALOG, WM_GETDLGCODE answers, WM_COMPAREITEM,
// WM_VKEYTOITEM, WM_CHARTOITEM, WM_QUERYDRAGICON).
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

// Extra window bytes a dialog class must reserve (its own data may follow).
constexpr int DLGWINDOWEXTRA = 30;

// Sent by an unattended backend to the modal dialog a loop waits in: the
// dialog answers itself (the default: its default push button, as if Enter
// had been pressed). A dialog procedure may answer its own way.
constexpr UINT WM_AUTOANSWER = 0x03F0;

// No person at the screen: modal dialogs are answered (see WM_AUTOANSWER)
// and message dialogs also write their texts to standard error. Set by a
// backend that shows nothing.
void SetUnattended(bool unattended);
bool IsUnattended();

HWND CreateDialogIndirectParam(HINSTANCE instance, std::span<const BYTE> dialog_template,
                               HWND parent, DLGPROC proc, LPARAM param);
// The end code given to EndDialog, or -1 when the dialog cannot be made.
int DialogBoxIndirectParam(HINSTANCE instance, std::span<const BYTE> dialog_template, HWND parent,
                           DLGPROC proc, LPARAM param);
BOOL EndDialog(HWND dialog, int result);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void SetDialogMessageResult(HWND dialog, LRESULT result);
// True for a window made by the dialog manager.
bool IsDialogWindow(HWND hwnd);
// The innermost modal dialog whose loop is running (0 when none).
HWND CurrentModalDialog();
// Runs the keyboard interface for msg when it is meant for the dialog or
// one of its controls; TRUE when it was taken (translated and dispatched).
BOOL IsDialogMessage(HWND dialog, MSG* msg);

// Dialog units: horizontal units are a quarter of the font's average
// character width, vertical ones an eighth of its height.
DWORD GetDialogBaseUnits();  // of the system font: LOWORD width, HIWORD height
BOOL MapDialogRect(HWND dialog, RECT* rect);
SIZE DialogBaseUnitsOf(HFONT font);

// Items.
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemText(HWND dialog, int id, const char* text);
int GetDlgItemText(HWND dialog, int id, char* out, int max_count);
void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed);
void CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
void CheckRadioButton(HWND dialog, int first, int last, int check);
// Next (or previous) control with WS_TABSTOP that is visible and enabled.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// Next (or previous) visible, enabled control of control's group.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// The controls of control's group, in order.
std::vector<HWND> DialogGroupOf(HWND dialog, HWND control);

// Keeps the default push button right when the focus moves to control:
// a push button with the focus shows itself as the default one.
void DialogControlFocused(HWND dialog, HWND control);

}  // namespace vez
