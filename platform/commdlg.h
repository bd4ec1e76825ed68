#pragma once
// The common dialogs: opening and saving a file, on the toolkit's file dialog.
#include <string>

#include "platform/types.h"

enum : DWORD {
  OFN_OVERWRITEPROMPT = 0x00000002,  // save: ask before replacing an existing file
  OFN_HIDEREADONLY = 0x00000004,     // no read-only choice (the toolkit's dialog has none)
  OFN_PATHMUSTEXIST = 0x00000800,
  OFN_FILEMUSTEXIST = 0x00001000,    // open: only an existing file can be chosen
};

struct OPENFILENAME {
  HWND hwndOwner = nullptr;
  // Pairs of a description and its pattern ("Plain text (*.pln)", "*.pln"), each ended
  // by a zero; an empty description ends the list.
  const char* lpstrFilter = nullptr;
  DWORD nFilterIndex = 0;  // the filter shown first, counted from 1
  // The chosen path, whole (no fixed buffer cuts it), and its last component.
  std::string file;
  std::string fileTitle;
  const char* lpstrTitle = nullptr;
  // Added, in lower case, to a chosen name that has no extension of its own.
  const char* lpstrDefExt = nullptr;
  DWORD Flags = 0;
};

// Show the dialog over the owner; nonzero with ofn->file and ofn->fileTitle set when a
// file was chosen, 0 when the dialog was cancelled.
BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);
