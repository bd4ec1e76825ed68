#pragma once
// Menus, accelerator tables and string resources.
#include "platform/types.h"

enum : UINT {
  MF_BYCOMMAND = 0x0000,
  MF_ENABLED = 0x0000,
  MF_UNCHECKED = 0x0000,
  MF_STRING = 0x0000,
  MF_GRAYED = 0x0001,
  MF_DISABLED = 0x0002,
  MF_CHECKED = 0x0008,
  MF_POPUP = 0x0010,
  MF_BYPOSITION = 0x0400,
  MF_SEPARATOR = 0x0800,
};

HMENU LoadMenu(HINSTANCE instance, int resource);
HMENU GetMenu(HWND hwnd);                    // the frame's menu bar
HMENU GetSubMenu(HMENU menu, int position);
// An MDI child's window menu: 0 "&Restore", 1 "&Move", 2 "&Size", 3 "Mi&nimize",
// 4 "Ma&ximize", 5 separator, 6 "&Close\tCtrl+F4", 7 separator, 8 "Nex&t\tCtrl+F6"; its
// choices send WM_SYSCOMMAND to the child, and WM_INITMENU reaches the child before it
// opens. Move and Size are greyed: the frame is moved and sized with the mouse. revert
// puts the standard entries back and returns 0.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
HMENU CreatePopupMenu();
// Frees a menu and its popups. A window's menu bar and window menu go with the window.
BOOL DestroyMenu(HMENU menu);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);  // -1 for a popup, 0 for a separator
UINT GetMenuState(HMENU menu, UINT item, UINT flags);  // MF_CHECKED | MF_GRAYED bits; -1 if none
int GetMenuString(HMENU menu, UINT item, char* buffer, int size, UINT flags);
BOOL AppendMenu(HMENU menu, UINT flags, std::uintptr_t idOrPopup, const char* text);
BOOL ModifyMenu(HMENU menu, UINT item, UINT flags, std::uintptr_t idOrPopup, const char* text);
// The previous state (MF_GRAYED or MF_ENABLED), -1 when there is no such item. A null
// menu is no error: nothing happens, so the machine can run before any window exists.
int EnableMenuItem(HMENU menu, UINT item, UINT flags);
int CheckMenuItem(HMENU menu, UINT item, UINT flags);  // previous MF_CHECKED state
BOOL DrawMenuBar(HWND hwnd);

// Accelerators. A table entry matches a virtual key with modifiers (FVIRTKEY) or a typed
// control character (no FVIRTKEY: key is the character code, e.g. 0x12 for Ctrl+R).
enum : BYTE { FVIRTKEY = 0x01, FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10 };
HACCEL LoadAccelerators(HINSTANCE instance, const char* name);
// Turns a matching key down into WM_COMMAND for hwnd (lParam MAKELONG(0, 1)); nonzero
// when the key matched. A command whose item in hwnd's menu bar is greyed is not sent,
// but its key is still taken.
int TranslateAccelerator(HWND hwnd, HACCEL table, const MSG* msg);
// The MDI client's own keys: Ctrl+F4 closes the active child, Ctrl+F6 cycles.
BOOL TranslateMDISysAccel(HWND mdiClient, const MSG* msg);

int LoadString(HINSTANCE instance, UINT id, char* buffer, int size);
HICON LoadIcon(HINSTANCE instance, int resource);
