#pragma once
// The shape of a program's resources: menus, accelerator tables, strings and icons are
// plain tables in the program's resources/ files, registered with the layer at start.
#include <cstddef>
#include "platform/types.h"

// A menu resource is a flat list: MENU_POPUP opens a popup (its items follow until the
// matching MENU_END), MENU_ITEM is a command, MENU_SEPARATOR a line. The list ends with
// a MENU_END at depth 0.
enum MenuEntryKind { MENU_ITEM, MENU_POPUP, MENU_SEPARATOR, MENU_END };
struct MenuEntry {
  MenuEntryKind kind;
  const char* text;  // "&File", "R&eset\tCtrl+R"; the tab separates the key's name
  UINT id;
  UINT flags;  // MF_CHECKED, MF_GRAYED
};
struct MenuResource {
  int id;
  const MenuEntry* entries;
};

struct AcceleratorEntry {
  BYTE flags;  // FVIRTKEY, FSHIFT, FCONTROL, FALT
  WORD key;
  WORD command;
};
struct AcceleratorResource {
  const char* name;
  const AcceleratorEntry* entries;
  std::size_t count;
};

struct StringResource {
  UINT id;
  const char* text;
};

// Icons are drawn by the program: the painter draws the icon into a size × size surface.
struct IconResource {
  int id;
  void (*paint)(HDC dc, int size);
};

// A dialog template: the dialog's place, size and caption and its controls, in the order
// the keyboard focus goes through them. Positions and sizes are dialog units (dialog.h).
// Styles as in dialog.h: WS_CAPTION gives a title bar, WS_SYSMENU its close box, no
// WS_CAPTION a borderless window; controls take WS_TABSTOP, SS_*, LBS_*, ES_UPPERCASE.
// A spoken name is what screen readers call a control (or a dialog) that shows no label
// or caption of its own; it changes nothing drawn.
enum DialogControlKind { DLG_LABEL, DLG_LIST, DLG_EDIT, DLG_BUTTON, DLG_DEFBUTTON };
struct DialogControl {
  DialogControlKind kind;
  int id;
  const char* text;
  int x, y, cx, cy;
  DWORD style;
  const char* spokenName = nullptr;
};
struct DialogResource {
  const char* name;
  const char* caption;
  int x, y, cx, cy;
  DWORD style;
  const char* face;  // the dialog font, e.g. 8-point "MS Sans Serif"
  int pointSize;
  const DialogControl* controls;
  std::size_t controlCount;
  const char* spokenName = nullptr;
};

struct ResourceTable {
  const MenuResource* menus; std::size_t menuCount;
  const AcceleratorResource* accelerators; std::size_t acceleratorCount;
  const StringResource* strings; std::size_t stringCount;
  const IconResource* icons; std::size_t iconCount;
  const DialogResource* dialogs; std::size_t dialogCount;
};

// Makes the table the resources of the instance; returns the instance handle.
HINSTANCE RegisterResources(const ResourceTable* table);

// Draws icon resource of the table at size × size and writes it as a PNG file, for the
// desktop's icon theme. Starts the toolkit offscreen when no application runs. False
// when there is no such icon or the file cannot be written.
bool SaveIconAsPng(const ResourceTable* table, int resource, int size, const char* path);
