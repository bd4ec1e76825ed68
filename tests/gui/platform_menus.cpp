// Menus from resources, their states, added popups, and accelerator tables.
#include <cstring>

#include "tests/gui/platform_fixture.h"

namespace layer_test {
namespace {

// Runs menus, menu states and accelerators against a frame window whose menu bar comes from the
// static tables here. The fixture registers the tables, creates and shows the frame, empties the
// message log, and keeps the instance, frame and bar handles for the tests. A choice or a key ends
// as a WM_COMMAND logged for the frame, which Commands() reads back as a list of ids. Each test
// starts from the same states: 102 greyed and 201 checked.
const MenuEntry kMenu[] = {
    {MENU_POPUP, "&File", 0, 0},
    {MENU_ITEM, "&Open...\tCtrl+F12", 101, 0},
    {MENU_ITEM, "Print &Both", 102, MF_GRAYED},
    {MENU_SEPARATOR, nullptr, 0, 0},
    {MENU_ITEM, "E&xit", 103, 0},
    {MENU_END, nullptr, 0, 0},
    {MENU_POPUP, "&Options", 0, 0},
    {MENU_ITEM, "&Sound", 201, MF_CHECKED},
    {MENU_POPUP, "&More", 0, 0},
    {MENU_ITEM, "&Deep", 301, 0},
    {MENU_END, nullptr, 0, 0},
    {MENU_END, nullptr, 0, 0},
    {MENU_END, nullptr, 0, 0},
};
// The entries above form a flat list in which MENU_POPUP opens a level and MENU_END closes one.
// The three ends in a row close &More, &Options and the menu itself, so the bar has two entries.
// The 3 is the id the window class asks for.
const MenuResource kMenus[] = {{3, kMenu}};
// Each row holds flags, key and command. A row without FVIRTKEY matches a character instead of a
// key: 0x12 is the control character of Ctrl+R, R being letter 18. F12 alone and Ctrl+Shift+F12
// have no row, which the matching test relies on.
const AcceleratorEntry kKeys[] = {
    {FVIRTKEY | FSHIFT, VK_F12, 1002},         {FVIRTKEY | FCONTROL, VK_F12, 101},
    {FVIRTKEY | FALT | FSHIFT, VK_F12, 1004},  {FVIRTKEY | FCONTROL | FALT, VK_F12, 1003},
    {FVIRTKEY | FALT, VK_F4, 1006},            {0, 0x12, 2001},
    {FVIRTKEY | FCONTROL, 'B', 102},
};
const AcceleratorResource kAccelerators[] = {{"Testkeys", kKeys, std::size(kKeys)}};
const StringResource kStrings[] = {{17, "Untitled"}};
// Each pointer is followed by its count, so a second menu, accelerator table or string also needs
// its 1 raised here.
const ResourceTable kTable = {kMenus, 1, kAccelerators, 1, kStrings, 1, nullptr, 0, nullptr, 0};

class Menus : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    // Registration comes first because the instance it returns goes into the window class,
    // CreateWindow and the later LoadAccelerators and LoadString calls.
    instance = RegisterResources(&kTable);
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    // CreateWindow gets 0 as its menu, so the frame's bar comes from this class entry.
    wc.menuResource = 3;
    wc.hInstance = instance;
    wc.lpszClassName = "layer frame";
    ASSERT_NE(RegisterClass(&wc), 0);
    frame = CreateWindow("layer frame", "Frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0,
                         instance, nullptr);
    ShowWindow(frame, SW_SHOWNORMAL);
    testing_seam::RunQueue();
    bar = GetMenu(frame);
    ASSERT_NE(bar, nullptr);
    // Creating and showing the frame logs messages of its own; they are run and dropped here so
    // that a test sees only what it causes.
    messages.clear();
  }
  // Collects the ids in order of arrival since the log was last cleared. It does not run the
  // queue, so posted commands appear only after RunQueue.
  std::vector<UINT> Commands() {
    std::vector<UINT> out;
    for (const Logged& m : Received(frame, WM_COMMAND)) out.push_back(static_cast<UINT>(m.wParam));
    return out;
  }
  HINSTANCE instance = nullptr;
  HWND frame = nullptr;
  HMENU bar = nullptr;
};

TEST_F(Menus, TheBarIsBuiltFromTheResource) {
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  HMENU file = GetSubMenu(bar, 0);
  // Separators count as items: Open, Print Both, the separator and Exit make four, at positions 0
  // to 3.
  ASSERT_EQ(GetMenuItemCount(file), 4);
  EXPECT_EQ(GetMenuItemID(file, 0), 101u);
  EXPECT_EQ(GetMenuItemID(file, 2), 0u) << "a separator";
  EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1)) << "a popup";
  EXPECT_EQ(GetMenuItemID(file, 9), static_cast<UINT>(-1));
  char text[32];
  // The length counts the ampersand but not the terminating null: "&Options" gives 8.
  EXPECT_EQ(GetMenuString(bar, 1, text, sizeof text, MF_BYPOSITION), 8);
  EXPECT_STREQ(text, "&Options");
  GetMenuString(file, 101, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "&Open...\tCtrl+F12");
  // The bar itself holds only popups, so a lookup by command has to search down through them to
  // find 102.
  EXPECT_EQ(GetMenuState(bar, 102, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(GetMenuState(bar, 201, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(GetMenuState(bar, 301, MF_BYCOMMAND), 0u) << "found in a nested popup";
  EXPECT_EQ(GetMenuState(bar, 999, MF_BYCOMMAND), static_cast<UINT>(-1));
  // A buffer of 5 leaves room for 4 characters and the null, so "Untitled" is cut to "Unti".
  EXPECT_EQ(LoadString(instance, 17, text, 5), 4);
  EXPECT_STREQ(text, "Unti");
}

TEST_F(Menus, EnableAndCheckReportThePreviousState) {
  // Each second call checks the first: it returns the state the first one set, and puts the item
  // back as the resource had it. An unknown command gives -1, which is distinct from MF_ENABLED,
  // whose value is 0.
  EXPECT_EQ(EnableMenuItem(bar, 102, MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(bar, 102, MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(CheckMenuItem(bar, 201, MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(CheckMenuItem(bar, 201, MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(EnableMenuItem(bar, 999, MF_GRAYED), -1);
  // A null menu is no error, so the machine can run before any window exists.
  EXPECT_EQ(EnableMenuItem(nullptr, 102, MF_GRAYED), -1);
  EXPECT_EQ(CheckMenuItem(nullptr, 201, MF_CHECKED), -1);
  EXPECT_EQ(GetMenuItemCount(nullptr), -1);
  EXPECT_EQ(GetMenu(nullptr), nullptr);
  EXPECT_EQ(DrawMenuBar(nullptr), 0);
}

TEST_F(Menus, AChoicePostsTheCommandUnlessTheItemIsGreyed) {
  EXPECT_TRUE(testing_seam::ChooseMenu(frame, 101));
  EXPECT_FALSE(testing_seam::ChooseMenu(frame, 102));
  // Only an item that exists and is greyed blocks a choice; an id found nowhere in the menu still
  // goes through.
  EXPECT_TRUE(testing_seam::ChooseMenu(frame, 2012)) << "a command with no item";
  testing_seam::RunQueue();
  EXPECT_EQ(Commands(), (std::vector<UINT>{101, 2012}));
}

// The menus as drawn follow the states the program sets, and a choice alone changes no
// check mark: the program's command does that.
TEST_F(Menus, TheShownMenuKeepsTheStatesTheProgramSets) {
  bool enabled = false, checked = false;
  ASSERT_TRUE(testing_seam::MenuItemShown(frame, 201, &enabled, &checked));
  EXPECT_TRUE(enabled);
  EXPECT_TRUE(checked);
  ASSERT_TRUE(testing_seam::MenuItemShown(frame, 102, &enabled, &checked));
  EXPECT_FALSE(enabled);
  EXPECT_FALSE(checked);
  EXPECT_FALSE(testing_seam::MenuItemShown(frame, 999, &enabled, &checked));

  EXPECT_TRUE(testing_seam::ChooseMenu(frame, 201));
  testing_seam::RunQueue();
  EXPECT_EQ(Commands(), (std::vector<UINT>{201}));
  testing_seam::MenuItemShown(frame, 201, &enabled, &checked);
  EXPECT_TRUE(checked) << "still checked, as the program left it";
  EXPECT_EQ(GetMenuState(bar, 201, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));

  // These changes go through the bar's handle with no DrawMenuBar call, and the shown menu must
  // follow them all the same.
  CheckMenuItem(bar, 201, MF_UNCHECKED);
  EnableMenuItem(bar, 102, MF_ENABLED);
  EnableMenuItem(bar, 301, MF_GRAYED);
  testing_seam::MenuItemShown(frame, 201, &enabled, &checked);
  EXPECT_FALSE(checked);
  testing_seam::ChooseMenu(frame, 201);
  testing_seam::MenuItemShown(frame, 201, &enabled, &checked);
  EXPECT_FALSE(checked) << "an unchecked item is not checked by choosing it";
  testing_seam::MenuItemShown(frame, 102, &enabled, &checked);
  EXPECT_TRUE(enabled);
  testing_seam::MenuItemShown(frame, 301, &enabled, &checked);
  EXPECT_FALSE(enabled) << "in a nested popup";
}

TEST_F(Menus, APopupAppendedToTheBar) {
  HMENU tools = CreatePopupMenu();
  AppendMenu(tools, MF_STRING, 2021, "&Print Map");
  AppendMenu(tools, MF_STRING, 2028, "&Rotor Period");
  // With MF_POPUP the id argument carries the handle of the submenu. The bar had two entries, so
  // the new one lands at position 2, and GetSubMenu must give back the same handle.
  EXPECT_EQ(AppendMenu(bar, MF_POPUP, reinterpret_cast<std::uintptr_t>(tools), "&Tools"), 1);
  EXPECT_EQ(DrawMenuBar(frame), 1);
  ASSERT_EQ(GetMenuItemCount(bar), 3);
  EXPECT_EQ(GetSubMenu(bar, 2), tools);
  EXPECT_EQ(GetMenuItemID(tools, 1), 2028u);
  EXPECT_TRUE(testing_seam::ChooseMenu(frame, 2028));
  testing_seam::RunQueue();
  EXPECT_EQ(Commands(), (std::vector<UINT>{2028}));
  // Replacing an entry by position leaves it as given.
  EXPECT_EQ(ModifyMenu(tools, 0, MF_BYPOSITION | MF_GRAYED, 0, ""), 1);
  // The id 0 passed to ModifyMenu has replaced 2021, so this entry can now be reached only by
  // position.
  EXPECT_EQ(GetMenuItemID(tools, 0), 0u);
  EXPECT_EQ(GetMenuState(tools, 0, MF_BYPOSITION) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
}

TEST_F(Menus, AcceleratorsMatchKeysWithTheirModifiers) {
  HACCEL keys = LoadAccelerators(instance, "Testkeys");
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(LoadAccelerators(instance, "Missing"), nullptr);
  // Command 0 can stand for no match because no row of kKeys uses it.
  struct Case {
    std::vector<UINT> held;
    UINT key;
    UINT command;  // 0: no match
  };
  // Virtual-key rows need exactly their own modifiers, so Ctrl+Shift+F12 does not fall back to
  // Ctrl+F12. The character row for Ctrl+R ignores Shift but is refused when Alt is held too.
  const Case cases[] = {
      {{VK_SHIFT}, VK_F12, 1002},           {{}, VK_F12, 0},
      {{VK_CONTROL}, VK_F12, 101},          {{VK_CONTROL, VK_SHIFT}, VK_F12, 0},
      {{VK_MENU, VK_SHIFT}, VK_F12, 1004},  {{VK_CONTROL, VK_MENU}, VK_F12, 1003},
      {{VK_MENU}, VK_F4, 1006},             {{}, VK_F4, 0},
      {{VK_CONTROL}, 'R', 2001},            {{VK_CONTROL, VK_SHIFT}, 'R', 2001},
      {{}, 'R', 0},                         {{VK_MENU, VK_CONTROL}, 'R', 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << " with " << c.held.size());
    for (UINT m : c.held) testing_seam::HoldModifier(m, true);
    // Key state changes only as messages are taken from the queue, so the modifiers must be run
    // through before translating. This also takes the releases left by the previous case.
    testing_seam::RunQueue();
    messages.clear();
    bool alt = std::find(c.held.begin(), c.held.end(), UINT(VK_MENU)) != c.held.end();
    bool ctrl = std::find(c.held.begin(), c.held.end(), UINT(VK_CONTROL)) != c.held.end();
    // Alt without Ctrl arrives as a system key; with Ctrl held as well it is an ordinary key down.
    MSG m{frame, alt && !ctrl ? WM_SYSKEYDOWN : WM_KEYDOWN, c.key, 1};
    EXPECT_EQ(TranslateAccelerator(frame, keys, &m), c.command ? 1 : 0);
    // The queue is not run in between, so the command must have reached the window before
    // TranslateAccelerator returned.
    EXPECT_EQ(Commands(), c.command ? std::vector<UINT>{c.command} : std::vector<UINT>{});
    MSG up{frame, WM_KEYUP, c.key, 1};
    EXPECT_EQ(TranslateAccelerator(frame, keys, &up), 0) << "key ups never match";
    for (UINT h : c.held) testing_seam::HoldModifier(h, false);
  }
}

TEST_F(Menus, TheKeyOfAGreyedCommandDoesNothing) {
  HACCEL keys = LoadAccelerators(instance, "Testkeys");
  testing_seam::HoldModifier(VK_CONTROL, true);
  testing_seam::RunQueue();
  messages.clear();
  MSG m{frame, WM_KEYDOWN, 'B', 1};
  // A result of 1 tells a message loop not to translate or dispatch the key, even though no
  // command came of it. Once 102 is enabled, the same message yields the command.
  EXPECT_EQ(TranslateAccelerator(frame, keys, &m), 1) << "the key is taken";
  EXPECT_TRUE(Commands().empty());
  EnableMenuItem(bar, 102, MF_ENABLED);
  EXPECT_EQ(TranslateAccelerator(frame, keys, &m), 1);
  EXPECT_EQ(Commands(), (std::vector<UINT>{102}));
  testing_seam::HoldModifier(VK_CONTROL, false);
}

}  // namespace
}  // namespace layer_test
