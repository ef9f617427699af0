// Styles, messages and notifications of the standard controls and of
// dialogs, with the numbers the program was written against.
#pragma once

#include "platform/gdi/geometry.h"
#include "platform/kernel/win_types.h"
#include "platform/user/window_messages.h"
#include "platform/user/window_styles.h"

namespace vez {

// Class names of the standard controls (compared without regard to case).
inline constexpr const char* kButtonClass = "Button";
inline constexpr const char* kEditClass = "Edit";
inline constexpr const char* kStaticClass = "Static";
inline constexpr const char* kListBoxClass = "ListBox";
inline constexpr const char* kScrollBarClass = "ScrollBar";
inline constexpr const char* kComboBoxClass = "ComboBox";
// The dialog manager's own class (used when a template names none).
inline constexpr const char* kDialogClass = "#32770";

// Dialog styles.
constexpr DWORD DS_ABSALIGN = 0x01;
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_LOCALEDIT = 0x20;
// Makes the dialog manager create a font from the template's face and point size and delete it
// with the dialog. Without this bit the dialog uses the stock system font, which it must not
// delete.
constexpr DWORD DS_SETFONT = 0x40;
// Turned into WS_EX_DLGMODALFRAME when the dialog window is created, so it changes the frame and
// not whether the dialog is modal.
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_NOIDLEMSG = 0x100;

// Static control styles (low 4 bits: the kind).
constexpr DWORD SS_LEFT = 0x00;
constexpr DWORD SS_CENTER = 0x01;
constexpr DWORD SS_RIGHT = 0x02;
constexpr DWORD SS_ICON = 0x03;
// The static control's painting tests 4 to 6 as a range of fills and 7 to 9 as a range of frames,
// so these six values must stay consecutive and in this order.
constexpr DWORD SS_BLACKRECT = 0x04;
constexpr DWORD SS_GRAYRECT = 0x05;
constexpr DWORD SS_WHITERECT = 0x06;
constexpr DWORD SS_BLACKFRAME = 0x07;
constexpr DWORD SS_GRAYFRAME = 0x08;
constexpr DWORD SS_WHITEFRAME = 0x09;
constexpr DWORD SS_SIMPLE = 0x0B;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x0C;
// Lies outside the kind mask, so it can be combined with a kind.
constexpr DWORD SS_NOPREFIX = 0x80;
// The kind is a number and not a set of flags: mask first, then compare for equality. SS_SIMPLE
// (0x0B) contains the bits of both SS_CENTER and SS_RIGHT, so a bit test would take it for either.
constexpr DWORD SS_KINDMASK = 0x0F;

// Button styles (low 4 bits: the kind).
constexpr DWORD BS_PUSHBUTTON = 0x00;
// While making a dialog, the first button of this kind in the template gives the dialog its
// default id.
constexpr DWORD BS_DEFPUSHBUTTON = 0x01;
constexpr DWORD BS_CHECKBOX = 0x02;
constexpr DWORD BS_AUTOCHECKBOX = 0x03;
constexpr DWORD BS_RADIOBUTTON = 0x04;
constexpr DWORD BS_3STATE = 0x05;
constexpr DWORD BS_AUTO3STATE = 0x06;
constexpr DWORD BS_GROUPBOX = 0x07;
constexpr DWORD BS_USERBUTTON = 0x08;
constexpr DWORD BS_AUTORADIOBUTTON = 0x09;
constexpr DWORD BS_OWNERDRAW = 0x0B;
constexpr DWORD BS_LEFTTEXT = 0x20;
// The same low bits mean other things in other classes; 0x01 is also SS_CENTER and ES_CENTER. A
// test of the kind therefore needs the class name too, as dialog creation does.
constexpr DWORD BS_KINDMASK = 0x0F;

// Edit styles.
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
// From here on each edit style is a bit of its own, while the alignments above share the low two
// bits.
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_OEMCONVERT = 0x0400;
constexpr DWORD ES_READONLY = 0x0800;

// List box styles.
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_NOREDRAW = 0x0004;
constexpr DWORD LBS_MULTIPLESEL = 0x0008;
constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD LBS_HASSTRINGS = 0x0040;
constexpr DWORD LBS_USETABSTOPS = 0x0080;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr DWORD LBS_MULTICOLUMN = 0x0200;
constexpr DWORD LBS_WANTKEYBOARDINPUT = 0x0400;
constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
constexpr DWORD LBS_DISABLENOSCROLL = 0x1000;
// Mixes list box bits with general window styles: LBS_NOTIFY and LBS_SORT make 0x0003, and the
// scroll bar and border come from the WS_ values.
constexpr DWORD LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;

// Combo box styles (low 4 bits: the kind).
constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
// Equals CBS_SIMPLE | CBS_DROPDOWN, so testing one bit cannot tell the kinds apart; compare the
// value under CBS_KINDMASK.
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_KINDMASK = 0x000F;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_OEMCONVERT = 0x0080;
constexpr DWORD CBS_SORT = 0x0100;
// Not the same bit as LBS_HASSTRINGS (0x0040), which here means CBS_AUTOHSCROLL. Styles cannot be
// copied unchanged from a combo box to its list.
constexpr DWORD CBS_HASSTRINGS = 0x0200;
constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x0400;

// Button messages.
enum ButtonMessage : UINT {
  // Each control class counts from WM_USER again, so this number is also EM_GETSEL, CB_GETEDITSEL
  // and DM_GETDEFID. Only the class of the receiving window gives the message its meaning.
  BM_GETCHECK = WM_USER + 0,
  BM_SETCHECK = WM_USER + 1,
  BM_GETSTATE = WM_USER + 2,
  BM_SETSTATE = WM_USER + 3,
  BM_SETSTYLE = WM_USER + 4,
};
// BM_GETSTATE bits.
constexpr LRESULT BST_CHECKMASK = 0x0003;
// Sits above the two check bits, so one answer carries everything: 0x000D is check state 1, pushed
// (4) and focused (8).
constexpr LRESULT BST_PUSHED = 0x0004;
constexpr LRESULT BST_FOCUS = 0x0008;

// Edit messages (the ones the dialogs use).
enum EditMessage : UINT {
  EM_GETSEL = WM_USER + 0,
  EM_SETSEL = WM_USER + 1,
  EM_GETRECT = WM_USER + 2,
  EM_GETMODIFY = WM_USER + 8,
  EM_SETMODIFY = WM_USER + 9,
  EM_LIMITTEXT = WM_USER + 21,
};

// List box messages.
enum ListBoxMessage : UINT {
  LB_ADDSTRING = WM_USER + 1,
  LB_INSERTSTRING = WM_USER + 2,
  LB_DELETESTRING = WM_USER + 3,
  LB_RESETCONTENT = WM_USER + 5,
  LB_SETSEL = WM_USER + 6,
  LB_SETCURSEL = WM_USER + 7,
  LB_GETSEL = WM_USER + 8,
  LB_GETCURSEL = WM_USER + 9,
  LB_GETTEXT = WM_USER + 10,
  LB_GETTEXTLEN = WM_USER + 11,
  LB_GETCOUNT = WM_USER + 12,
  LB_SELECTSTRING = WM_USER + 13,
  LB_GETTOPINDEX = WM_USER + 15,
  LB_FINDSTRING = WM_USER + 16,
  LB_GETSELCOUNT = WM_USER + 17,
  LB_GETSELITEMS = WM_USER + 18,
  LB_SETTOPINDEX = WM_USER + 24,
  LB_GETITEMRECT = WM_USER + 25,
  LB_GETITEMDATA = WM_USER + 26,
  LB_SETITEMDATA = WM_USER + 27,
  LB_SELITEMRANGE = WM_USER + 28,
  LB_SETCARETINDEX = WM_USER + 31,
  LB_GETCARETINDEX = WM_USER + 32,
  LB_SETITEMHEIGHT = WM_USER + 33,
  LB_GETITEMHEIGHT = WM_USER + 34,
  LB_FINDSTRINGEXACT = WM_USER + 35,
};
// Index 0 is a valid item, so callers must compare with this value and not test for zero.
constexpr LRESULT LB_ERR = -1;

// Combo box messages.
enum ComboBoxMessage : UINT {
  CB_GETEDITSEL = WM_USER + 0,
  CB_LIMITTEXT = WM_USER + 1,
  CB_SETEDITSEL = WM_USER + 2,
  CB_ADDSTRING = WM_USER + 3,
  CB_DELETESTRING = WM_USER + 4,
  CB_GETCOUNT = WM_USER + 6,
  CB_GETCURSEL = WM_USER + 7,
  CB_GETLBTEXT = WM_USER + 8,
  CB_GETLBTEXTLEN = WM_USER + 9,
  CB_INSERTSTRING = WM_USER + 10,
  CB_RESETCONTENT = WM_USER + 11,
  CB_FINDSTRING = WM_USER + 12,
  CB_SELECTSTRING = WM_USER + 13,
  CB_SETCURSEL = WM_USER + 14,
  CB_SHOWDROPDOWN = WM_USER + 15,
  CB_GETITEMDATA = WM_USER + 16,
  CB_SETITEMDATA = WM_USER + 17,
  CB_GETDROPPEDCONTROLRECT = WM_USER + 18,
  CB_SETITEMHEIGHT = WM_USER + 19,
  CB_GETITEMHEIGHT = WM_USER + 20,
  CB_GETDROPPEDSTATE = WM_USER + 23,
  CB_FINDSTRINGEXACT = WM_USER + 24,
};
constexpr LRESULT CB_ERR = -1;
// The control id of a combo box's edit field and of its list.
constexpr int kComboEditId = 1001;
constexpr int kComboListId = 1000;
// Differs from LB_ERR, so a test for LB_ERR alone misses it; a test for a negative answer catches
// both.
constexpr LRESULT LB_ERRSPACE = -2;
constexpr LRESULT LB_OKAY = 0;

// Dialog messages.
enum DialogMessage : UINT {
  DM_GETDEFID = WM_USER + 0,
  // The dialog keeps only the low 16 bits of wParam as the new default id.
  DM_SETDEFID = WM_USER + 1,
};
// DM_GETDEFID answers this in the high word when there is a default button.
constexpr LRESULT DC_HASDEFID = 0x534B;

// Notification codes (high word of WM_COMMAND's lParam; low word: the
// control's window, wParam: its id).
constexpr WORD BN_CLICKED = 0;
constexpr WORD BN_PAINT = 1;
constexpr WORD BN_DOUBLECLICKED = 5;
// The edit codes start at 0x0100 and so stay clear of the small button, list box and combo box
// codes.
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_UPDATE = 0x0400;
constexpr WORD EN_MAXTEXT = 0x0501;
constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD LBN_DBLCLK = 2;
constexpr WORD LBN_SELCANCEL = 3;
constexpr WORD LBN_SETFOCUS = 4;
constexpr WORD LBN_KILLFOCUS = 5;
// List box and combo box codes agree for 1 and 2 but then part: 4 is LBN_SETFOCUS in one and
// CBN_KILLFOCUS in the other. The receiver must know which kind of control sent the code.
constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_DBLCLK = 2;
constexpr WORD CBN_SETFOCUS = 3;
constexpr WORD CBN_KILLFOCUS = 4;
constexpr WORD CBN_EDITCHANGE = 5;
constexpr WORD CBN_EDITUPDATE = 6;
constexpr WORD CBN_DROPDOWN = 7;
constexpr WORD CBN_CLOSEUP = 8;

// WM_GETDLGCODE answers.
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
// The same bit as DLGC_WANTALLKEYS under a second name, so an answer cannot tell the two apart.
constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// WM_CTLCOLOR: wParam the control's DC, lParam MAKELONG(control, kind).
constexpr int CTLCOLOR_MSGBOX = 0;
constexpr int CTLCOLOR_EDIT = 1;
constexpr int CTLCOLOR_LISTBOX = 2;
constexpr int CTLCOLOR_BTN = 3;
constexpr int CTLCOLOR_DLG = 4;
constexpr int CTLCOLOR_SCROLLBAR = 5;
constexpr int CTLCOLOR_STATIC = 6;

// Standard command ids.
constexpr int IDOK = 1;
// Also the result of a modal loop that stops without EndDialog, and the command that WM_CLOSE
// turns into.
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Owner-drawn items.
constexpr UINT ODT_MENU = 1;
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODT_BUTTON = 4;
// The actions are separate bits, unlike the ODT_ values above, which are plain numbers to compare
// for equality.
constexpr UINT ODA_DRAWENTIRE = 1;
constexpr UINT ODA_SELECT = 2;
constexpr UINT ODA_FOCUS = 4;
constexpr UINT ODS_SELECTED = 1;
constexpr UINT ODS_GRAYED = 2;
constexpr UINT ODS_DISABLED = 4;
constexpr UINT ODS_CHECKED = 8;
constexpr UINT ODS_FOCUS = 16;

// Describes one drawing request to the owner of an owner-drawn item. CtlType tells how to read the
// rest, since itemID is an index for lists and a command id for menus.
struct DRAWITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemAction = 0;
  // ODS_ bits combined: an item that is selected and has the focus arrives as 1 + 16 = 17.
  UINT itemState = 0;
  HWND hwndItem = 0;
  // Lent for the one request; objects the owner selects into it have to be taken out again before
  // it returns.
  HANDLE hDC = 0;
  RECT rcItem;
  DWORD itemData = 0;
};

// Data goes both ways here: the sender names the item, and the owner writes the size before it
// returns.
struct MEASUREITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemWidth = 0;
  UINT itemHeight = 0;
  DWORD itemData = 0;
};

}  // namespace vez
