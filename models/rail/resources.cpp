// The program's menu bar, accelerator table, strings and icons.
#include <iterator>

#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/resources.h"
#include "shell/accelerators.h"
#include "desktop/command_ids.h"
#include "shell/frame.h"
#include "shell/keysheet.h"

namespace ZIFFRA_NS {

// A const at namespace scope is private to its file unless an earlier extern declaration says
// otherwise, so use from elsewhere depends on an included header declaring it.
const char version[] = "Version 1.0.0 Build 004";

namespace {

// The menu tree is written flat: MENU_POPUP opens a menu, the next MENU_END closes it, and the
// second MENU_END at the bottom closes the bar itself. Dropping one would nest the following menu
// inside the previous one. Text after \t is just the shortcut's label, so a changed key must be
// changed in the accelerator table too. The last column is the item's state at the start.
const MenuEntry kMenuBar[] = {
    {MENU_POPUP, "&File", 0, 0},
    {MENU_ITEM, "&Open Pt...\tCtrl+F12", CMD_OPEN_PT, 0},
    {MENU_ITEM, "&Open Ct...\tAlt+Ctrl+F12", CMD_OPEN_CT, 0},
    {MENU_ITEM, "&Save Pt as...\tShft+F12", CMD_SAVE_PT, 0},
    {MENU_ITEM, "&Save Ct as...\tAlt+Shft+F12", CMD_SAVE_CT, 0},
    {MENU_SEPARATOR, nullptr, 0, 0},
    {MENU_ITEM, "&Print...", CMD_PRINT, 0},
    {MENU_ITEM, "Print Pt-Ct...", CMD_PRINT_PTCT, 0},
    {MENU_ITEM, "P&rint Setup...", CMD_PRINT_SETUP, 0},
    {MENU_SEPARATOR, nullptr, 0, 0},
    {MENU_ITEM, "E&xit...\tAlt+F4", CMD_EXIT, 0},
    {MENU_END, nullptr, 0, 0},
    {MENU_POPUP, "&View", 0, 0},
    {MENU_ITEM, "M&essage", CMD_MESSAGE, 0},
    {MENU_ITEM, "&Scrambler", CMD_VIEW_SCRAMBLER, 0},
    {MENU_ITEM, "&Right", CMD_VIEW_RIGHT, 0},
    {MENU_ITEM, "&Middle", CMD_VIEW_MIDDLE, 0},
    {MENU_ITEM, "&Left", CMD_VIEW_LEFT, 0},
    {MENU_ITEM, "Re&flector", CMD_VIEW_RAIL_REFLECTOR, 0},
    {MENU_END, nullptr, 0, 0},
    {MENU_POPUP, "&Settings", 0, 0},
    {MENU_ITEM, "&Inner Settings...", CMD_INNER_SETTINGS, 0},
    {MENU_SEPARATOR, nullptr, 0, 0},
    {MENU_ITEM, "R&eset\tCtrl+R", CMD_RESET, 0},
    {MENU_SEPARATOR, nullptr, 0, 0},
    {MENU_ITEM, "&Key Sheet...\tCtrl+K", CMD_KEY_SHEET, 0},
    {MENU_END, nullptr, 0, 0},
    {MENU_POPUP, "&Options", 0, 0},
    {MENU_ITEM, "&Encipher Text...\tCtrl+E", CMD_ENCIPHER, 0},
    {MENU_ITEM, "Clear Message &In...\tCtrl+P", CMD_CLEAR_PT, 0},
    {MENU_ITEM, "Clear Message &Out...\tCtrl+C", CMD_CLEAR_CT, 0},
    {MENU_SEPARATOR, nullptr, 0, 0},
    {MENU_ITEM, "Lamp &Filter", CMD_LAMP_FILTER, 0},
    {MENU_ITEM, "&Sound", CMD_SOUND, 0},
    {MENU_SEPARATOR, nullptr, 0, 0},
    {MENU_ITEM, "Group &4", CMD_GROUP4, 0},
    {MENU_ITEM, "Group &5", CMD_GROUP5, 0},
    {MENU_SEPARATOR, nullptr, 0, 0},
    {MENU_ITEM, "Scheme 1", CMD_SCHEME1, 0},
    {MENU_ITEM, "Scheme 2", CMD_SCHEME2, MF_CHECKED},
    {MENU_ITEM, "Scheme 3", CMD_SCHEME3, 0},
    {MENU_SEPARATOR, nullptr, 0, 0},
    {MENU_ITEM, "&Paste\tShift+Ins", CMD_PASTE, 0},
    {MENU_ITEM, "&Undo Clear\tCtrl+Z", CMD_UNDO_CLEAR, MF_GRAYED},
    {MENU_END, nullptr, 0, 0},
    {MENU_POPUP, "&Window", 0, 0},
    {MENU_ITEM, "&Arrange all", CMD_ARRANGE, 0},
    {MENU_END, nullptr, 0, 0},
    {MENU_POPUP, "&Help", 0, 0},
    {MENU_ITEM, "Info...", CMD_INFO, 0},
    {MENU_ITEM, "&Help...", CMD_HELP, 0},
    {MENU_SEPARATOR, nullptr, 0, 0},
    {MENU_ITEM, "&About...", CMD_ABOUT, 0},
    {MENU_END, nullptr, 0, 0},
    {MENU_END, nullptr, 0, 0},
};

// No length is written beside the bar, unlike the dialogs' control arrays, so its closing MENU_END
// has to stay last.
const MenuResource kMenus[] = {{3, kMenuBar}};

// The ids have gaps and are not positions: 104 is the third entry. They are also separate from
// control ids, since kAbout has a control 104 of its own.
const StringResource kStrings[] = {{17, "Untitled"}, {18, "ZiffRail"},
                                  {104, "Dedicated to the signal clerks along the lines, who sent their messages in any weather, and to all who teach how ciphers work."}};

// Icons are given as paint functions, not as image data; icon 1 is drawn by this model's own
// icon.cpp at whatever size it is asked for.
const IconResource kIcons[] = {{1, PaintFrameIcon}, {2, PaintChildIcon}};

// The dialog templates: positions and sizes in dialog units of 8-point "MS Sans Serif".
constexpr DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// LBS_STANDARD includes LBS_SORT, so rows appear in alphabetical order whatever order they are
// added in; I, II and III sort as they are numbered.
constexpr DWORD kList = WS_TABSTOP | LBS_STANDARD;
// ES_UPPERCASE turns a typed c into C but leaves digits alone. It limits neither length nor range,
// so a ring of 27 can still be typed and has to be refused by whoever reads the field.
constexpr DWORD kRing = WS_TABSTOP | ES_UPPERCASE | WS_BORDER;
// The flags equal kRing's, but a change here reaches just the plug fields of kStecker.
constexpr DWORD kPair = WS_TABSTOP | ES_UPPERCASE | WS_BORDER;

// Label, list and ring field of one wheel share an x, so a column moves as a whole: 11, 49, 85 and
// 121. The ids do not follow that order throughout: the lists run 107, 101, 102, 103, while the
// rings run 109 to 112 with the reflector first. Tab moves through the controls in array order.
const DialogControl kWheelOrder[] = {
    {DLG_LABEL, 113, "Reflector", 11, 12, 31, 8, SS_LEFT},
    {DLG_LABEL, 115, "Left", 49, 12, 14, 8, SS_LEFT},
    {DLG_LABEL, 116, "Mid", 85, 12, 13, 8, SS_LEFT},
    {DLG_LABEL, 117, "Right", 121, 12, 19, 8, SS_LEFT},
    {DLG_LIST, 107, "", 11, 23, 30, 40, kList},
    {DLG_LIST, 101, "", 49, 23, 30, 40, kList},
    {DLG_LIST, 102, "", 85, 23, 30, 40, kList},
    {DLG_LIST, 103, "", 121, 23, 30, 40, kList},
    {DLG_LABEL, 108, "Ringstellung:", 11, 74, 44, 8, SS_LEFT},
    {DLG_EDIT, 109, "", 11, 85, 22, 12, kRing},
    {DLG_EDIT, 110, "", 49, 85, 22, 12, kRing},
    {DLG_EDIT, 111, "", 85, 85, 22, 12, kRing},
    {DLG_EDIT, 112, "", 121, 85, 22, 12, kRing},
    {DLG_DEFBUTTON, 104, "OK", 168, 23, 40, 14, WS_TABSTOP},
    {DLG_BUTTON, 105, "CANCEL", 168, 48, 40, 14, WS_TABSTOP},
    {DLG_BUTTON, 9999, "Help", 168, 72, 40, 14, WS_TABSTOP},
};

// Thirteen fields of two letters cover the alphabet's 26. A field's id is 102 plus its pair
// number, so pair 13 is 115. Fields stand 27 units apart, five to a row, and the last string names
// each one because no label stands beside it.
const DialogControl kStecker[] = {
    {DLG_EDIT, 103, "", 7, 15, 21, 12, kPair, "Plug pair 1"},
    {DLG_EDIT, 104, "", 34, 15, 21, 12, kPair, "Plug pair 2"},
    {DLG_EDIT, 105, "", 61, 15, 21, 12, kPair, "Plug pair 3"},
    {DLG_EDIT, 106, "", 88, 15, 21, 12, kPair, "Plug pair 4"},
    {DLG_EDIT, 107, "", 115, 15, 21, 12, kPair, "Plug pair 5"},
    {DLG_EDIT, 108, "", 7, 36, 21, 12, kPair, "Plug pair 6"},
    {DLG_EDIT, 109, "", 34, 36, 21, 12, kPair, "Plug pair 7"},
    {DLG_EDIT, 110, "", 61, 36, 21, 12, kPair, "Plug pair 8"},
    {DLG_EDIT, 111, "", 88, 36, 21, 12, kPair, "Plug pair 9"},
    {DLG_EDIT, 112, "", 115, 36, 21, 12, kPair, "Plug pair 10"},
    {DLG_EDIT, 113, "", 7, 57, 21, 12, kPair, "Plug pair 11"},
    {DLG_EDIT, 114, "", 34, 57, 21, 12, kPair, "Plug pair 12"},
    {DLG_EDIT, 115, "", 61, 57, 21, 12, kPair, "Plug pair 13"},
    {DLG_BUTTON, 101, "OK", 147, 14, 40, 14, WS_TABSTOP},
    {DLG_DEFBUTTON, 102, "Cancel", 147, 34, 40, 14, WS_TABSTOP},
    {DLG_BUTTON, 116, "Clear", 147, 56, 40, 14, WS_TABSTOP},
    {DLG_BUTTON, 9999, "Help", 96, 56, 40, 14, WS_TABSTOP},
};

// kModel refers to two of these ids, 103 as aboutOkButton and 109 as aboutNoticeLine, so renumber
// them in both places. The wide labels are centred on the dialog by their position: 9 plus half of
// 100 is 59, half the dialog's width of 118. A new width means moving them.
const DialogControl kAbout[] = {
    {DLG_LABEL, 101, "Railway Ziffra", 31, 15, 56, 8, SS_LEFT},
    {DLG_LABEL, 102, "Version", 17, 34, 81, 8, SS_CENTER},
    {DLG_LABEL, 104, "Technical Consultants:", 9, 52, 100, 8, SS_CENTER},
    {DLG_LABEL, 105, "The Ziffra project", 9, 62, 100, 8, SS_CENTER},
    {DLG_LABEL, 106, "and its users", 9, 72, 100, 8, SS_CENTER},
    {DLG_LABEL, 107, "Programming:", 9, 90, 100, 8, SS_CENTER},
    {DLG_LABEL, 108, "The Ziffra project", 9, 100, 100, 8, SS_CENTER},
    {DLG_DEFBUTTON, 103, "OK", 37, 123, 40, 14, WS_TABSTOP},
    {DLG_LABEL, 109, "", 5, 148, 108, 8, SS_CENTER},
    {DLG_LABEL, 110, "Free software: see its README.", 5, 160, 108, 8, SS_CENTER},
};

// The names are lookup keys: "DialDist" must stay equal to kModel.aboutDialog. Taking std::size of
// each control array keeps the count right when a control is added; kWheelOrder gives 16. The key
// sheet's entry comes complete from the shell.
const DialogResource kDialogs[] = {
    kKeySheetDialog,
    {"Dial3Rot", "Walzenlage", 46, 73, 221, 107, kDialogStyle, "MS Sans Serif", 8, kWheelOrder,
     std::size(kWheelOrder)},
    {"DialStecker", "Steckerverbindungen", 57, 72, 198, 77, kDialogStyle, "MS Sans Serif", 8,
     kStecker, std::size(kStecker)},
    {"DialDist", "Railway Ziffra Cipher", 106, 33, 118, 181, kDialogStyle, "MS Sans Serif", 8,
     kAbout, std::size(kAbout)},
};

}  // namespace

// The file's private tables leave it through this one object, each followed by its count. The
// sizeof division works because the real arrays are visible here; on a pointer it would give a
// wrong count. The accelerator table is a single object, hence its address and a plain 1.
const ResourceTable resources = {
    kMenus, sizeof kMenus / sizeof kMenus[0],
    &acceleratortable, 1,
    kStrings, sizeof kStrings / sizeof kStrings[0],
    kIcons, sizeof kIcons / sizeof kIcons[0],
    kDialogs, sizeof kDialogs / sizeof kDialogs[0],
};

}  // namespace ZIFFRA_NS
