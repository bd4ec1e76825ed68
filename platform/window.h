#pragma once
// Windows, window classes, the message queue and the message loop. Every window wraps a
// Qt widget inside the layer; callers see handles and messages only.
#include "platform/types.h"

// Window styles (the subset the programs use).
enum : DWORD {
  WS_OVERLAPPED = 0x00000000,
  WS_MAXIMIZEBOX = 0x00010000,
  WS_MINIMIZEBOX = 0x00020000,
  WS_THICKFRAME = 0x00040000,
  WS_SYSMENU = 0x00080000,
  WS_HSCROLL = 0x00100000,
  WS_VSCROLL = 0x00200000,
  WS_BORDER = 0x00800000,
  WS_CAPTION = 0x00C00000,
  WS_MAXIMIZE = 0x01000000,
  WS_CLIPCHILDREN = 0x02000000,
  WS_CLIPSIBLINGS = 0x04000000,
  WS_VISIBLE = 0x10000000,
  WS_MINIMIZE = 0x20000000,
  WS_CHILD = 0x40000000,
  WS_OVERLAPPEDWINDOW = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                        WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
};

// Edit control styles.
enum : DWORD {
  ES_MULTILINE = 0x0004,
  ES_UPPERCASE = 0x0008,
  ES_AUTOVSCROLL = 0x0040,
  ES_READONLY = 0x0800,
};

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

struct WNDCLASS {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  int menuResource;  // menu resource number, 0 for none
  const char* lpszClassName;
};

// lParam of WM_CREATE: the creation parameters.
struct CREATESTRUCT {
  void* lpCreateParams;
  HINSTANCE hInstance;
  HWND hwndParent;
  int cy, cx, y, x;
  DWORD style;
  const char* lpszName;
  const char* lpszClass;
};

// lpCreateParams for the "mdiclient" class.
struct CLIENTCREATESTRUCT {
  HMENU hWindowMenu;   // popup that receives the list of open children
  UINT idFirstChild;   // command number of the first entry of that list
};

// lParam of WM_MDICREATE.
struct MDICREATESTRUCT {
  const char* szClass;
  const char* szTitle;
  HINSTANCE hOwner;
  int x, y, cx, cy;
  DWORD style;
  LPARAM lParam;
};

// lParam of WM_GETMINMAXINFO.
struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

// ShowWindow states.
enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3,
             SW_SHOW = 5, SW_MINIMIZE = 6, SW_RESTORE = 9 };

// WM_MDIACTIVATE, as received by a child on every change of the active child: wParam
// nonzero when it is being activated, 0 when it is being deactivated; lParam the other
// child of the change (the one losing activation, or the one gaining it), 0 for none.
// A child's WM_CREATE has in lpCreateParams the MDICREATESTRUCT it was made from.
// WM_SIZE wParam.
enum : WPARAM { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };

// Registering a class name again replaces the class (the names match without regard to
// case), so a program can start more than once in one process, as tests do.
ATOM RegisterClass(const WNDCLASS* wc);
// Classes known without registration: "mdiclient" (lpParam is a CLIENTCREATESTRUCT*)
// and "edit" (a read-only multi-line text control when ES_MULTILINE | ES_READONLY).
HWND CreateWindow(const char* className, const char* title, DWORD style, int x, int y,
                  int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                  void* param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int state);
BOOL UpdateWindow(HWND hwnd);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowText(HWND hwnd, const char* text);
int GetWindowText(HWND hwnd, char* buffer, int size);
// A frame's client area is the area under its menu bar, the MDI client's; a top-level
// window's rectangle includes its title bar and borders.
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL GetWindowRect(HWND hwnd, RECT* rect);  // in the parent's client coordinates
HWND GetDesktopWindow();
HWND GetParent(HWND hwnd);
HWND SetFocus(HWND hwnd);
HWND GetFocus();
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);  // rect 0: whole client

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefFrameProc(HWND hwnd, HWND mdiClient, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefMDIChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The queue. SendMessage calls the window procedure at once; PostMessage queues.
// Messages understood by the layer's own classes: the MDI client takes WM_MDICREATE
// (returns the new child's handle), WM_MDIACTIVATE (wParam: child), WM_MDIRESTORE
// (wParam: child), WM_MDIGETACTIVE, WM_MDIDESTROY; the edit control takes EM_* below and
// WM_SETFONT, WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Runs the event loop until a message is queued; paint messages for invalidated windows
// are made when the queue is otherwise empty. Returns 0 for WM_QUIT.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);
// Takes in the input that has come (without waiting), then finds the first queued
// message for hwnd (0: any) between first and last (both 0: any); PM_REMOVE takes it
// from the queue. Returns 0 when there is none.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
enum : UINT { PM_NOREMOVE = 0, PM_REMOVE = 1 };
BOOL TranslateMessage(const MSG* msg);  // key downs also queue WM_CHAR
LRESULT DispatchMessage(const MSG* msg);

// Edit control messages.
enum : UINT {
  EM_GETSEL = 0x00B0,   // returns MAKELONG(start, end)
  EM_SETSEL = 0x00B1,   // lParam MAKELONG(start, end); end -1 means the end of the text
  EM_REPLACESEL = 0x00C2,  // lParam const char*
};

// Input state.
short GetKeyState(int virtualKey);  // negative while the key is down
UINT MapVirtualKey(UINT code, UINT mapType);  // mapType 2: the unshifted character of a key

// System metrics.
enum : int { SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CYCAPTION = 4 };
int GetSystemMetrics(int index);
// Enlarges a client rectangle to the window rectangle of a window of that style: a
// sizing border of 4 pixels, a title bar of SM_CYCAPTION and, with menu, a menu bar as
// high.
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);

// Timers, delivered as WM_TIMER (wParam: the timer's id) to the window.
UINT SetTimer(HWND hwnd, UINT id, UINT milliseconds, void* unused);
BOOL KillTimer(HWND hwnd, UINT id);

// Cursors.
constexpr HCURSOR IDC_ARROW = 32512;
HCURSOR LoadCursor(HINSTANCE instance, HCURSOR id);
