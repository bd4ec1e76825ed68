#pragma once
// Message boxes. With no window on screen yet (the command-line tool, or before the
// frame exists without a display), a message box prints its caption and text to standard
// error and answers with its default button.
#include "platform/types.h"
#include "platform/window.h"

enum : UINT {
  MB_OK = 0x0000,
  MB_OKCANCEL = 0x0001,
  MB_YESNOCANCEL = 0x0003,
  MB_YESNO = 0x0004,
  MB_ICONHAND = 0x0010,
  MB_ICONSTOP = MB_ICONHAND,
  MB_ICONQUESTION = 0x0020,
  MB_ICONEXCLAMATION = 0x0030,
  MB_ICONINFORMATION = 0x0040,
  MB_DEFBUTTON1 = 0x0000,
  MB_DEFBUTTON2 = 0x0100,
  MB_DEFBUTTON3 = 0x0200,
  MB_APPLMODAL = 0x0000,
  MB_TASKMODAL = 0x2000,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

// Modal dialogs from the templates of the program's resources (see resources.h). The
// dialog procedure returns 1 for a message it handled, 0 for the default handling. It
// gets WM_INITDIALOG once the controls exist (returning 1 puts the focus on the first
// control that takes it), WM_COMMAND for its controls (wParam: MAKELONG(identifier,
// notification), lParam: the control's handle), mouse and timer messages for its own
// area, and WM_PAINT when its area is invalidated. Escape and the close box send
// WM_COMMAND IDCANCEL; a procedure that does not handle it keeps the dialog open.
// Positions and sizes in the template are dialog units of the template's font: x units
// are a quarter of the font's average letter width, y units an eighth of its height.
using DLGPROC = BOOL (*)(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// Runs the dialog over owner until EndDialog; returns EndDialog's result, -1 when the
// template is not among the instance's resources.
int DialogBox(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc);
// Ends the dialog once its procedure returns; the dialog and its controls are destroyed.
BOOL EndDialog(HWND dialog, int result);

HWND GetDlgItem(HWND dialog, int id);
BOOL SetDlgItemText(HWND dialog, int id, const char* text);
// Copies at most size - 1 characters of the control's text; returns how many.
UINT GetDlgItemText(HWND dialog, int id, char* buffer, int size);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);

// Notifications in the high word of WM_COMMAND's wParam.
enum : WORD { BN_CLICKED = 0, LBN_SELCHANGE = 1, EN_CHANGE = 0x0300 };

// List box messages. LB_ADDSTRING (lParam: text) keeps a sorted list in order, without
// regard to case; LB_SELECTSTRING (wParam: -1, lParam: text) selects the first entry
// that begins with the text; LB_GETTEXT (wParam: index, lParam: a buffer of at least
// LB_GETTEXTLEN + 1 characters). Indexes count from 0; LB_ERR for none.
enum : UINT {
  LB_ADDSTRING = 0x0180,
  LB_RESETCONTENT = 0x0184,
  LB_SETCURSEL = 0x0186,
  LB_GETCURSEL = 0x0188,
  LB_GETTEXT = 0x0189,
  LB_GETTEXTLEN = 0x018A,
  LB_GETCOUNT = 0x018B,
  LB_SELECTSTRING = 0x018C,
};
enum : int { LB_ERR = -1 };
// Edit control: the most characters it takes (wParam; 0 for no limit).
enum : UINT { EM_LIMITTEXT = 0x00C5 };

// Styles of dialog templates and their controls.
inline constexpr DWORD DS_MODALFRAME = 0x0080;
inline constexpr DWORD DS_SYSMODAL = 0x0002;
inline constexpr DWORD WS_POPUP = 0x80000000u;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_CENTER = 0x0001;
inline constexpr DWORD SS_RIGHT = 0x0002;
inline constexpr DWORD LBS_NOTIFY = 0x0001;
inline constexpr DWORD LBS_SORT = 0x0002;
inline constexpr DWORD LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;

// The help viewer: a window of the program showing the HTML help file. A relative file
// name is looked for beside the program. HELP_CONTEXT shows the anchor named by the
// number in data; HELP_CONTENTS the start of the file; HELP_QUIT closes the viewer when
// it shows that file. Returns 0 when the file cannot be opened.
enum : UINT { HELP_CONTEXT = 0x0001, HELP_QUIT = 0x0002, HELP_CONTENTS = 0x0003 };
BOOL WinHelp(HWND owner, const char* helpFile, UINT command, DWORD data);
