// The commands of the shell, the child windows' closing and re-creation, and the menu
// greying that follows the active child.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "machine/stepping.h"
#include "messages/records.h"
#include "platform/menu.h"
#include "program_fixture.h"
#include "shell/child.h"
#include "shell/commands.h"
#include "tests/model.h"

using namespace ZIFFRA_NS;

namespace {

using CommandTest = ProgramTest;

// Win32's GetMenuState returns the entry's flags as a word, and for an id the menu does not hold
// it returns all bits set, so a wrong id reads as checked and as greyed.
bool Checked(UINT item) { return GetMenuState(GetMenu(hwndFrame), item, MF_BYCOMMAND) & MF_CHECKED; }
bool Greyed(UINT item) { return GetMenuState(GetMenu(hwndFrame), item, MF_BYCOMMAND) & MF_GRAYED; }

TEST_F(CommandTest, NeutralModesToggleAndExcludeEachOther) {
  // The steps run on from one another, so their order matters. A command given twice clears its
  // own flag, and the other command moves the 1 across: with neutral at 1, CMD_SLOW_NEUTRAL leaves
  // 0 and 1.
  struct Step { UINT command; short neutral, slow; };
  for (Step s : {Step{CMD_NEUTRAL, 1, 0}, Step{CMD_NEUTRAL, 0, 0}, Step{CMD_NEUTRAL, 1, 0},
                 Step{CMD_SLOW_NEUTRAL, 0, 1}, Step{CMD_NEUTRAL, 1, 0},
                 Step{CMD_SLOW_NEUTRAL, 0, 1}, Step{CMD_SLOW_NEUTRAL, 0, 0}}) {
    Command(s.command);
    EXPECT_EQ(neutral, s.neutral) << s.command;
    EXPECT_EQ(slowneutral, s.slow) << s.command;
  }
}

TEST_F(CommandTest, AcceleratorsReachTheirCommands) {
  TypeWithCtrl('N');
  EXPECT_EQ(neutral, 1);
  TypeWithCtrl('S');
  EXPECT_EQ(neutral, 0);
  EXPECT_EQ(slowneutral, 1);
  EXPECT_EQ(plaintab, 0) << "Ctrl combinations type nothing";

  // One keyed pair puts a letter in both records, so the first clear can be seen to leave the
  // other record at 1.
  AppendKeyed('A', 'B');
  TypeWithCtrl('C');
  EXPECT_EQ(cipherindex, 0);
  EXPECT_EQ(plainindex, 1);
  TypeWithCtrl('P');
  EXPECT_EQ(plainindex, 0);

  // The No is queued before Alt+F4 goes down, so that it is ready when the confirmation comes up.
  // It also keeps the program running for the key releases that follow.
  testing_seam::AnswerMessageBoxes({IDNO});
  testing_seam::HoldModifier(VK_MENU, true);
  testing_seam::KeyDown(hwndKeyboard, VK_F4);
  Run();
  testing_seam::KeyUp(hwndKeyboard, VK_F4);
  testing_seam::HoldModifier(VK_MENU, false);
  Run();
  ASSERT_FALSE(testing_seam::MessageBoxes().empty());
  EXPECT_EQ(testing_seam::MessageBoxes().back().text, "Exit Program");
}

TEST_F(CommandTest, GroupLengthAndItsMarks) {
  // Four goes first because loading the settings leaves five. Both commands then have a length and
  // a mark to change.
  Command(CMD_GROUP4);
  EXPECT_EQ(tgroup, 4);
  EXPECT_EQ(group, 4);
  EXPECT_TRUE(Checked(CMD_GROUP4));
  EXPECT_FALSE(Checked(CMD_GROUP5));
  Command(CMD_GROUP5);
  EXPECT_EQ(tgroup, 5);
  EXPECT_EQ(group, 5);
  EXPECT_FALSE(Checked(CMD_GROUP4));
  EXPECT_TRUE(Checked(CMD_GROUP5));
}

TEST_F(CommandTest, OptionTogglesGoThroughTheSettingsFile) {
  struct Case { UINT command; short* option; const char* written; };
  for (Case c : {Case{CMD_LAMP_FILTER, &filter, "filter=yes"}, Case{CMD_SOUND, &sound, "sound=yes"}}) {
    *c.option = 0;
    // Groups of four serve as a tracer: the toggle itself has nothing to do with the group length,
    // so finding five afterwards shows that the settings were loaded again.
    Command(CMD_GROUP4);
    rightindex = 5;  // the present positions become the ground setting
    Command(c.command);
    EXPECT_EQ(*c.option, 1);
    EXPECT_TRUE(Checked(c.command));
    EXPECT_NE(ReadSettings().find(c.written), std::string::npos) << c.written;
    EXPECT_EQ(tgroup, 5) << "the reload brings groups of five back";
    EXPECT_TRUE(Checked(CMD_GROUP5));
    EXPECT_FALSE(Checked(CMD_GROUP4));
    EXPECT_EQ(rightindex, 5);
    Command(c.command);
    EXPECT_EQ(*c.option, 0);
    EXPECT_FALSE(Checked(c.command));
  }
}

TEST_F(CommandTest, SchemesSetTheGreysAndMoveTheMark) {
  struct Case { UINT command; short g64; };
  for (Case c : {Case{CMD_SCHEME3, 3}, Case{CMD_SCHEME1, 1}, Case{CMD_SCHEME2, 2}}) {
    // Cleared before each scheme so that 4, 5 and 6 must come from this command and not from the
    // one before. Only G64 differs between the schemes, and it equals the scheme's number.
    G92 = G128 = G192 = 0;
    Command(c.command);
    EXPECT_EQ(G64, c.g64);
    EXPECT_EQ(G92, 4);
    EXPECT_EQ(G128, 5);
    EXPECT_EQ(G192, 6);
    for (UINT item : {CMD_SCHEME1, CMD_SCHEME2, CMD_SCHEME3})
      EXPECT_EQ(Checked(item), item == c.command) << item;
  }
}

TEST_F(CommandTest, ResetTurnsToTheGroundSetting) {
  // The ground letters 4 and 1 differ from the present 9 and 20, so equality afterwards means that
  // the windows really turned.
  rightzero = 4;
  midzero = 1;
  rightindex = 9;
  midindex = 20;
  // Enabled by hand, since nothing was keyed here. Greying found after the reset can then only
  // come from the reset, and whether it happens depends on the model.
  EnableMenuItem(GetMenu(hwndFrame), CMD_PRINT_PTCT, MF_ENABLED);
  Command(CMD_RESET);
  EXPECT_EQ(rightindex, 4);
  EXPECT_EQ(midindex, 1);
  EXPECT_EQ(Greyed(CMD_PRINT_PTCT), kModel.resetGraysPrintPair);
}

TEST_F(CommandTest, ClearsEmptyOneRecordAndGreyThePrintPair) {
  for (int i = 0; i < 6; ++i) AppendKeyed('A', 'B');
  Run();
  EnableMenuItem(GetMenu(hwndFrame), CMD_PRINT_PTCT, MF_ENABLED);
  Command(CMD_CLEAR_CT);
  EXPECT_EQ(cipherindex, 0);
  EXPECT_EQ(ciphertab, 0);
  EXPECT_EQ(ciphertext[0], 0);
  EXPECT_EQ(testing_seam::TextOf(hwndEditCipher), "");
  EXPECT_TRUE(Greyed(CMD_PRINT_PTCT));
  EXPECT_EQ(plaintab, 6) << "Message In is kept";
  EXPECT_EQ(testing_seam::TextOf(hwndPlain), "Message In [ 6 ]");

  // The first clear left the entry greyed. Without enabling it again, the check after the second
  // clear would pass even if that command did nothing to the menu.
  EnableMenuItem(GetMenu(hwndFrame), CMD_PRINT_PTCT, MF_ENABLED);
  Command(CMD_CLEAR_PT);
  EXPECT_EQ(plainindex, 0);
  EXPECT_EQ(testing_seam::TextOf(hwndEditPlain), "");
  EXPECT_TRUE(Greyed(CMD_PRINT_PTCT));
  // Only the start's greeting, where there is no photograph.
  EXPECT_EQ(testing_seam::MessageBoxes().size(), kModel.hasPhotograph ? 0u : 1u) << "no confirmation";
}

TEST_F(CommandTest, ClosedMessageWindowComesBackWithItsWholeRecord) {
  // The old handle is kept because closing sets hwndPlain to null. The test needs both facts: the
  // variable is cleared and the window itself is gone.
  HWND old = hwndPlain;
  SendMessage(hwndPlain, WM_SYSCOMMAND, SC_CLOSE, 0);
  Run();
  EXPECT_EQ(hwndPlain, nullptr);
  EXPECT_FALSE(IsWindow(old));
  for (int i = 0; i < 7; ++i) AppendKeyed('Q', 'X');  // kept while the window is closed
  Run();

  Command(CMD_MESSAGE);
  ASSERT_TRUE(IsWindow(hwndPlain));
  EXPECT_EQ(testing_seam::TextOf(hwndPlain), "Message In [ 7 ]");
  EXPECT_EQ(testing_seam::TextOf(hwndEditPlain), "QQQQQ QQ");
  // The new window stands to the right of the keyboard and takes the upper half of its height.
  // Creating it does not leave it active: the keyboard is the active child afterwards.
  RECT r{};
  GetWindowRect(hwndPlain, &r);
  EXPECT_EQ(r.left, keyboardwidth);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.bottom - r.top, keyboarddepth / 2);
  EXPECT_EQ(hwndActive, hwndKeyboard);
}

TEST_F(CommandTest, ArrangeRestoresTheLayoutButNotTheWiringDiagram) {
  SendMessage(hwndWiring, WM_SYSCOMMAND, SC_CLOSE, 0);
  Run();
  EXPECT_EQ(hwndWiring, nullptr);
  // Three disturbances for one command to undo: an iconic window, a moved and shrunken panel, and
  // an active child other than the keyboard.
  ShowWindow(hwndCipher, SW_MINIMIZE);
  MoveWindow(hwndKeyboard, 30, 40, 200, 100, 1);
  SendMessage(hwndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwndPlain), 0);
  Run();

  Command(CMD_ARRANGE);
  EXPECT_EQ(hwndWiring, nullptr);
  EXPECT_FALSE(IsIconic(hwndCipher));
  RECT r{};
  GetWindowRect(hwndKeyboard, &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, keyboardwidth);
  EXPECT_EQ(r.bottom, keyboarddepth);
  GetWindowRect(hwndCipher, &r);
  EXPECT_EQ(r.top, keyboarddepth / 2);
  EXPECT_EQ(r.right - r.left, cipherwidth);
  EXPECT_EQ(hwndActive, hwndKeyboard);
}

TEST_F(CommandTest, ClosedPanelIsCreatedAgain) {
  DestroyWindow(hwndKeyboard);  // as the platform's close key would
  Run();
  // For the panel the command has to build a window again, whereas a closed wiring diagram stays
  // closed under the same command.
  Command(CMD_ARRANGE);
  ASSERT_TRUE(IsWindow(hwndKeyboard));
  EXPECT_EQ(testing_seam::TextOf(hwndKeyboard), expects::kPanelTitleAgain);
  EXPECT_EQ(hwndActive, hwndKeyboard);
}

TEST_F(CommandTest, FileCommandsFollowTheActiveChild) {
  const UINT items[] = {CMD_OPEN_PT, CMD_OPEN_CT, CMD_SAVE_PT, CMD_SAVE_CT, CMD_PRINT};
  struct Case { HWND* child; bool enabled; };
  // Children with and without a text record alternate, so every activation has to flip all five
  // entries. With two of a kind in a row, a missed update could go unseen.
  for (Case c : {Case{&hwndPlain, true}, Case{&hwndWiring, false}, Case{&hwndCipher, true},
                 Case{&hwndKeyboard, false}}) {
    SendMessage(hwndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(*c.child), 0);
    Run();
    EXPECT_EQ(hwndActive, *c.child);
    for (UINT item : items) EXPECT_EQ(!Greyed(item), c.enabled) << item;
  }
}

TEST_F(CommandTest, OnlyTheWiringDiagramKeepsItsCloseEntry) {
  for (HWND child : {hwndKeyboard, hwndPlain, hwndCipher, hwndWiring}) {
    HMENU menu = GetSystemMenu(child, 0);
    ASSERT_NE(menu, nullptr);
    // The message is sent by hand because no menu is really opened. Position 6, counted from zero,
    // is Close in the standard system menu, after Restore, Move, Size, Minimize, Maximize and the
    // separator.
    SendMessage(child, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    EXPECT_EQ((GetMenuState(menu, 6, MF_BYPOSITION) & MF_GRAYED) != 0, child != hwndWiring);
  }
}

TEST_F(CommandTest, WindowListActivatesEachChild) {
  std::vector<HWND> seen;
  // Which id belongs to which child is left open. Four ids have to reach four different windows,
  // so finding each child in the list means that each was activated exactly once.
  for (UINT id = CMD_FIRST_CHILD; id < CMD_FIRST_CHILD + 4; ++id) {
    Command(id);
    seen.push_back(hwndActive);
  }
  for (HWND child : {hwndKeyboard, hwndPlain, hwndCipher, hwndWiring})
    EXPECT_NE(std::find(seen.begin(), seen.end(), child), seen.end());
}

TEST_F(CommandTest, ChildSizeLimitAndTextControlFollowTheWindow) {
  MINMAXINFO info{};
  SendMessage(hwndPlain, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMaxSize.y, keyboarddepth);

  MoveWindow(hwndPlain, keyboardwidth, 0, 180, 140, 1);
  Run();
  RECT outer, inner;
  GetClientRect(hwndPlain, &outer);
  GetClientRect(hwndEditPlain, &inner);
  // Client rectangles start at 0,0, so right and bottom are width and height. Equal values mean
  // that the text control fills its window after the resize.
  EXPECT_EQ(inner.right, outer.right);
  EXPECT_EQ(inner.bottom, outer.bottom);
}

}  // namespace

namespace {

using LeakTest = ProgramTest;

// Key presses, repaints, resets and view changes leave as many windows, menus, drawing
// objects and surfaces alive as there were before them: none accumulates.
TEST_F(LeakTest, NoHandleAccumulatesOverKeysRepaintsResetsAndViews) {
  const UINT views[] = {CMD_VIEW_RIGHT, CMD_VIEW_MIDDLE, CMD_VIEW_LEFT, CMD_VIEW_SCRAMBLER,
                        kModel.hasSettableReflector ? CMD_VIEW_RAIL_REFLECTOR
                                                    : CMD_VIEW_SERV_REFLECTOR};
  auto round = [&](int keys, int repaints, int resets) {
    for (int k = 0; k < keys; ++k) Type(static_cast<UINT>('A' + k % 26));
    for (int r = 0; r < repaints; ++r) {
      InvalidateRect(hwndKeyboard, nullptr, 1);
      // The diagram may be closed, and Win32 takes a null handle here as a request to repaint all
      // windows.
      if (hwndWiring) InvalidateRect(hwndWiring, nullptr, 1);
      Run();
    }
    // The letter typed at the end moves the windows off the ground setting, so the next reset has
    // something to turn back.
    for (int r = 0; r < resets; ++r) {
      Command(CMD_RESET);
      Command(views[r % std::size(views)]);
      Type('Q');
    }
  };
  // The first round lets whatever is created on first use exist before the count. It makes 5
  // resets and the second 20, so both end on the last view (4 % 5 and 19 % 5 are both 4). Keep the
  // later number a multiple of the view count, or the two counts compare different views.
  round(1, 1, static_cast<int>(std::size(views)));  // every window open once
  const testing_seam::LiveHandles before = testing_seam::CountLive();
  round(200, 50, 20);
  const testing_seam::LiveHandles after = testing_seam::CountLive();
  EXPECT_EQ(after.windows, before.windows);
  EXPECT_EQ(after.menus, before.menus);
  EXPECT_EQ(after.objects, before.objects);
  EXPECT_EQ(after.surfaces, before.surfaces);
}

}  // namespace
