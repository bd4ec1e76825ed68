#pragma once
// The "Key Sheet" dialog: the whole inner setting as the one line a key sheet prints and
// ziffra's --key takes, with the ground setting beside it; a line typed or pasted into
// it sets the reflector, the wheel order, the rings and (ZIFFSERV) the plugboard on OK.
#include <iterator>

#include "machine/model.h"
#include "platform/dialog.h"
#include "platform/resources.h"
#include "platform/types.h"

namespace ZIFFRA_NS {

// The dialog's template, the same in both programs' resources: dialog units of 8-point
// "MS Sans Serif", wide enough for ZIFFSERV's longest line.
inline constexpr DialogControl kKeySheetControls[] = {
    {DLG_LABEL, 101, "Key sheet line:", 6, 8, 60, 8, SS_LEFT},
    {DLG_EDIT, 102, "", 6, 19, 248, 12, WS_TABSTOP | ES_UPPERCASE | WS_BORDER, "Key sheet line"},
    {DLG_LABEL, 103, "Ground setting:", 6, 38, 60, 8, SS_LEFT},
    {DLG_LABEL, 104, "", 68, 38, 40, 8, SS_LEFT},
    {DLG_DEFBUTTON, 105, "OK", 6, 54, 40, 14, WS_TABSTOP},
    {DLG_BUTTON, 106, "Cancel", 52, 54, 40, 14, WS_TABSTOP},
    {DLG_BUTTON, 107, "Copy", 98, 54, 40, 14, WS_TABSTOP},
    {DLG_BUTTON, 9999, "Help", 214, 54, 40, 14, WS_TABSTOP},
};
inline constexpr DialogResource kKeySheetDialog = {
    "DialKeySheet", "Key Sheet", 20, 40, 260, 76, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    "MS Sans Serif", 8, kKeySheetControls, std::size(kKeySheetControls)};

// The dialog's result when OK took a new setting (Cancel ends it with 0).
inline constexpr int kKeySheetTaken = 1;

BOOL GETKEYSHEET(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace ZIFFRA_NS
