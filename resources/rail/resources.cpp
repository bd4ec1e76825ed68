// The program's menu bar, accelerator table, strings and icons.
#include "platform/menu.h"
#include "platform/resources.h"
#include "shell/accelerators.h"
#include "shell/command_ids.h"
#include "shell/frame.h"

namespace ZIFFRA_NS {

// Constant tables that describe the program's frame to the platform layer: menu bar, strings and
// icon painters, each under a number. They are joined with the accelerator table in resources, the
// object through which a user such as make_icons finds an entry by its number.
const char version[] = "Version 1.0.0 Build 004";

namespace {

// A flat list whose order gives the nesting: MENU_POPUP opens a menu and MENU_END closes it. The
// second MENU_END after Help closes the bar itself, so a new menu goes before it. Text after a tab
// only shows the shortcut; the keys are in acceleratortable, and the two have to agree.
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

const MenuResource kMenus[] = {{3, kMenuBar}};

const StringResource kStrings[] = {{17, "Untitled"}, {18, "ZiffRail"}};

// Each icon is a paint function, so one entry serves several sizes; make_icons asks for number 1.
const IconResource kIcons[] = {{1, PaintFrameIcon}, {2, PaintChildIcon}};

}  // namespace

// The counts follow the arrays, here 1 menu, 2 strings and 2 icons, so an added entry is counted
// without a change here.
const ResourceTable resources = {
    kMenus, sizeof kMenus / sizeof kMenus[0],
    &acceleratortable, 1,
    kStrings, sizeof kStrings / sizeof kStrings[0],
    kIcons, sizeof kIcons / sizeof kIcons[0],
};

}  // namespace ZIFFRA_NS
