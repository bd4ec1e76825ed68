// The program's menu bar, accelerator table, strings and icons.
#include "platform/menu.h"
#include "platform/resources.h"
#include "shell/accelerators.h"
#include "shell/frame.h"

namespace ZIFFRA_NS {

const char version[] = "Version 1.0.0 Build 004";

namespace {

const MenuEntry kMenuBar[] = {
    {MENU_POPUP, "&File", 0, 0},
    {MENU_ITEM, "&Open Pt...\tCtrl+F12", 1001, 0},
    {MENU_ITEM, "&Open Ct...\tAlt+Ctrl+F12", 1003, 0},
    {MENU_ITEM, "&Save Pt as...\tShft+F12", 1002, 0},
    {MENU_ITEM, "&Save Ct as...\tAlt+Shft+F12", 1004, 0},
    {MENU_SEPARATOR, nullptr, 0, 0},
    {MENU_ITEM, "&Print...", 3004, 0},
    {MENU_ITEM, "Print Pt-Ct...", 3006, 0},
    {MENU_ITEM, "P&rint Setup...", 3005, 0},
    {MENU_SEPARATOR, nullptr, 0, 0},
    {MENU_ITEM, "E&xit...\tAlt+F4", 1006, 0},
    {MENU_END, nullptr, 0, 0},
    {MENU_POPUP, "&View", 0, 0},
    {MENU_ITEM, "M&essage", 2019, 0},
    {MENU_ITEM, "&Scrambler", 2006, 0},
    {MENU_ITEM, "&Right", 2007, 0},
    {MENU_ITEM, "&Middle", 2008, 0},
    {MENU_ITEM, "&Left", 2009, 0},
    {MENU_ITEM, "Re&flector", 2010, 0},
    {MENU_END, nullptr, 0, 0},
    {MENU_POPUP, "&Settings", 0, 0},
    {MENU_ITEM, "&Inner Settings...", 2004, 0},
    {MENU_SEPARATOR, nullptr, 0, 0},
    {MENU_ITEM, "R&eset\tCtrl+R", 2001, 0},
    {MENU_END, nullptr, 0, 0},
    {MENU_POPUP, "&Options", 0, 0},
    {MENU_ITEM, "&Encipher Text...\tCtrl+E", 3001, 0},
    {MENU_ITEM, "Clear Message &In...\tCtrl+P", 3003, 0},
    {MENU_ITEM, "Clear Message &Out...\tCtrl+C", 3002, 0},
    {MENU_SEPARATOR, nullptr, 0, 0},
    {MENU_ITEM, "Lamp &Filter", 2020, 0},
    {MENU_ITEM, "&Sound", 2014, 0},
    {MENU_SEPARATOR, nullptr, 0, 0},
    {MENU_ITEM, "Group &4", 2022, 0},
    {MENU_ITEM, "Group &5", 2023, 0},
    {MENU_SEPARATOR, nullptr, 0, 0},
    {MENU_ITEM, "Scheme 1", 2025, 0},
    {MENU_ITEM, "Scheme 2", 2026, MF_CHECKED},
    {MENU_ITEM, "Scheme 3", 2027, 0},
    {MENU_END, nullptr, 0, 0},
    {MENU_POPUP, "&Window", 0, 0},
    {MENU_ITEM, "&Arrange all", 4001, 0},
    {MENU_END, nullptr, 0, 0},
    {MENU_POPUP, "&Help", 0, 0},
    {MENU_ITEM, "Info...", 2018, 0},
    {MENU_ITEM, "&Help...", 1008, 0},
    {MENU_SEPARATOR, nullptr, 0, 0},
    {MENU_ITEM, "&About...", 1007, 0},
    {MENU_END, nullptr, 0, 0},
    {MENU_END, nullptr, 0, 0},
};

const MenuResource kMenus[] = {{3, kMenuBar}};

const StringResource kStrings[] = {{17, "Untitled"}, {18, "ZiffRail"}};

const IconResource kIcons[] = {{1, PaintFrameIcon}, {2, PaintChildIcon}};

}  // namespace

const ResourceTable resources = {
    kMenus, sizeof kMenus / sizeof kMenus[0],
    &acceleratortable, 1,
    kStrings, sizeof kStrings / sizeof kStrings[0],
    kIcons, sizeof kIcons / sizeof kIcons[0],
};

}  // namespace ZIFFRA_NS
