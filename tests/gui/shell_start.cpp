// Start-up, layout, the start step, the one-instance rule, the switches and the exit.
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "machine/stepping.h"
#include "machine/tables.h"
#include "messages/records.h"
#include "panel/decorations.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "program_fixture.h"
#include "shell/child.h"
#include "shell/commands.h"
#include "shell_settings_keys.h"
#include "tests/model.h"

using namespace ZIFFRA_NS;

namespace {

// Starts the program in the test process and checks what a user would meet: window layout, titles,
// menu marks, message boxes and the settings file left at the end. The fixture has the program
// running before a test body begins; derived fixtures change the settings file or the command line
// beforehand. Tests then send commands or close messages, let the queue run and read the program's
// globals, which are shared by everything in the process. Answers to modal boxes have to be queued
// before the action that opens them, because an unanswered box fails the test.
RECT RectOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

// Takes a size where GetWindowRect gives edges: right and bottom lie one past the window, so the
// differences are the width and the height.
void ExpectRect(HWND window, int x, int y, int width, int height) {
  RECT r = RectOf(window);
  EXPECT_EQ(r.left, x);
  EXPECT_EQ(r.top, y);
  EXPECT_EQ(r.right - r.left, width);
  EXPECT_EQ(r.bottom - r.top, height);
}

using StartTest = ProgramTest;

TEST_F(StartTest, LaysOutTheFourChildrenFromTheFrameHeight) {
  ASSERT_TRUE(IsWindow(hwndFrame));
  ASSERT_TRUE(IsWindow(hwndMDIClient));
  RECT client;
  GetClientRect(hwndFrame, &client);
  EXPECT_EQ(keyboarddepth, client.bottom - client.top);
  // Whole-number division drops the fraction, and the expected value must be worked out in the
  // same order to round alike.
  EXPECT_EQ(keyboardwidth, (keyboarddepth - GetSystemMetrics(SM_CYCAPTION)) * 100 / 115);
  EXPECT_EQ(cipherwidth, client.right - keyboardwidth);
  EXPECT_GT(keyboardwidth, 0);

  // The message windows share the height in two equal halves, so an odd height leaves one row at
  // the bottom uncovered. The wiring window takes the same column at full height and so overlaps
  // both.
  const int half = keyboarddepth / 2;
  ExpectRect(hwndKeyboard, 0, 0, keyboardwidth, keyboarddepth);
  ExpectRect(hwndPlain, keyboardwidth, 0, cipherwidth, half);
  ExpectRect(hwndCipher, keyboardwidth, half, cipherwidth, half);
  ExpectRect(hwndWiring, keyboardwidth, 0, cipherwidth, keyboarddepth);

  EXPECT_EQ(testing_seam::TextOf(hwndFrame), expects::kFrameCaption);
  EXPECT_EQ(testing_seam::TextOf(hwndKeyboard), expects::kPanelTitle);
  // Created as "Wiring Diagram", named by its view at its first paint.
  EXPECT_EQ(testing_seam::TextOf(hwndWiring), "Scrambler");
  // The first paint of a message window shows its count.
  EXPECT_EQ(testing_seam::TextOf(hwndPlain), "Message In [ 0 ]");
  EXPECT_EQ(testing_seam::TextOf(hwndCipher), "Message Out [ 0 ]");

  // The program keeps its own note of the active child beside the MDI client's; the two must agree
  // from the start.
  EXPECT_EQ(hwndActive, hwndKeyboard);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(hwndMDIClient, WM_MDIGETACTIVE, 0, 0)),
            hwndKeyboard);
}

TEST_F(StartTest, TheFrameAndItsWorkspaceShowTheApplicationWorkspaceColour) {
  EXPECT_EQ(testing_seam::BackgroundOf(hwndFrame), GetSysColor(COLOR_APPWORKSPACE));
  EXPECT_EQ(testing_seam::BackgroundOf(hwndMDIClient), GetSysColor(COLOR_APPWORKSPACE));
}

TEST_F(StartTest, TextControlsFillTheMessageWindows) {
  // Client rectangles begin at 0,0, so equal right and bottom edges mean equal sizes.
  for (auto [window, edit] : {std::pair{hwndPlain, hwndEditPlain}, {hwndCipher, hwndEditCipher}}) {
    ASSERT_TRUE(IsWindow(edit));
    EXPECT_EQ(GetParent(edit), window);
    RECT outer, inner;
    GetClientRect(window, &outer);
    GetClientRect(edit, &inner);
    EXPECT_EQ(inner.right, outer.right);
    EXPECT_EQ(inner.bottom, outer.bottom);
  }
}

TEST_F(StartTest, MenuBarHasSixPopupsAndTheStartMarks) {
  HMENU bar = GetMenu(hwndFrame);
  ASSERT_EQ(GetMenuItemCount(bar), 6);
  const char* names[] = {"&File", "&View", "&Settings", "&Options", "&Window", "&Help"};
  for (int i = 0; i < 6; ++i) {
    char text[40];
    GetMenuString(bar, i, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, names[i]);
  }
  EXPECT_TRUE(GetMenuState(bar, CMD_SCHEME2, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_TRUE(GetMenuState(bar, CMD_GROUP5, MF_BYCOMMAND) & MF_CHECKED);  // the loader's mark
  EXPECT_FALSE(GetMenuState(bar, CMD_GROUP4, MF_BYCOMMAND) & MF_CHECKED);
  // The comparison with 0 turns the flag bit into a bool, so that it can be held against the
  // model's setting in both directions.
  EXPECT_EQ((GetMenuState(bar, CMD_PRINT_PTCT, MF_BYCOMMAND) & MF_GRAYED) != 0, kModel.resetGraysPrintPair);
  // The panel is active, so the file commands and "&Print..." are greyed.
  for (UINT item : {CMD_OPEN_PT, CMD_OPEN_CT, CMD_SAVE_PT, CMD_SAVE_CT, CMD_PRINT})
    EXPECT_TRUE(GetMenuState(bar, item, MF_BYCOMMAND) & MF_GRAYED) << item;
  // Model items.
  EXPECT_EQ(GetMenuState(bar, CMD_VIEW_STECKER, MF_BYCOMMAND) != static_cast<UINT>(-1), kModel.hasPlugboard);
  // GetMenuState answers -1, as an unsigned value, for an item the menu does not hold. These lines
  // therefore test that an item is present, not what state it is in.
  EXPECT_EQ(GetMenuState(bar, CMD_OPEN_COVER, MF_BYCOMMAND) != static_cast<UINT>(-1), kModel.hasCover);
  EXPECT_EQ(GetMenuState(bar, CMD_VIEW_RAIL_REFLECTOR, MF_BYCOMMAND) != static_cast<UINT>(-1),
            kModel.hasSettableReflector);
}

TEST(PanelWidth, DependsOnlyOnTheFrameHeight) {
  struct Case { short depth, caption, width; };
  // For 768 and 20 the sum is 748 * 100 / 115 = 650.4, cut to 650. The product 74800 is beyond the
  // range of a short, so it has to be formed in a wider type.
  for (Case c : {Case{768, 20, 650}, Case{600, 20, 504}, Case{1080, 23, 919}})
    EXPECT_EQ(PanelWidth(c.depth, c.caption), c.width) << c.depth;
}

class StartStepTest : public ProgramTest {
  void BeforeStart() override {
    // Written before the start, since the start step reads the file only then. The file counts
    // positions from 1 and the indices from 0, so right=3 becomes rightindex 2.
    WriteSettings("[grundstellung]\nright=3\nleft=5\nmid=7\n");
  }
};

TEST_F(StartStepTest, ReadsTheSettingsResetsAndGreetsOnce) {
  EXPECT_EQ(firstcreate, 0);
  EXPECT_EQ(rightindex, 2);
  EXPECT_EQ(leftindex, 4);
  EXPECT_EQ(midindex, 6);
  const auto& boxes = testing_seam::MessageBoxes();
  // The model decides at compile time which greeting to expect: a message box, or a photograph in
  // a dialog.
  if constexpr (!kModel.hasPhotograph) {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, expects::kStartGreeting);
    EXPECT_EQ(boxes[0].caption, "");
    // The mask keeps only the icon bits of the box type, so the buttons do not matter here.
    EXPECT_EQ(boxes[0].type & 0xF0, MB_ICONINFORMATION);
    EXPECT_EQ(boxes[0].owner, hwndWiring);  // the first child created
  } else {
    // The photograph is a dialog and not a message box, so the list stays empty as long as the
    // picture lies beside the program.
    EXPECT_TRUE(boxes.empty());
  }
  // Re-created windows do not run the start step again.
  SendMessage(hwndPlain, WM_SYSCOMMAND, SC_CLOSE, 0);
  // The close has to be worked off before the command below brings the message windows back.
  Run();
  Command(CMD_MESSAGE);
  EXPECT_EQ(testing_seam::MessageBoxes().size(), kModel.hasPhotograph ? 0u : 1u);  // the greeting
}

TEST_F(StartTest, SecondCopyIsRefusedAndTheFirstLeftAsItWas) {
  HINSTANCE previous = 0;
  // The fixture's own start still holds the lock on this settings file, so asking again must
  // report a previous instance.
  testing_seam::StartInstance(&resources, kSettingsFileName, &previous);
  EXPECT_NE(previous, nullptr) << "a second copy on the same settings file must be seen";

  HWND frame = hwndFrame, panel = hwndKeyboard;
  testing_seam::AnswerMessageBoxes({IDOK});
  HINSTANCE other = reinterpret_cast<HINSTANCE>(hInst);
  // A model without the photograph has already shown its greeting, so the refusal is counted from
  // here and not from zero.
  const size_t before = testing_seam::MessageBoxes().size();
  // A previous instance that is not null marks a second copy. It runs in the same process on the
  // same globals, so the refusal must come before any window is created, or the handles compared
  // below would change.
  EXPECT_EQ(WINMAIN(other, other, "", SW_SHOWNORMAL), 0);
  const auto& boxes = testing_seam::MessageBoxes();
  ASSERT_EQ(boxes.size(), before + 1);
  EXPECT_EQ(boxes.back().text, "Only one Instance of this Application\nmay be run.");
  EXPECT_EQ(boxes.back().caption, expects::kInstanceCaption);
  EXPECT_EQ(boxes.back().owner, nullptr);
  EXPECT_EQ(boxes.back().type & 0xF0, MB_ICONINFORMATION);
  EXPECT_EQ(hwndFrame, frame);
  EXPECT_EQ(hwndKeyboard, panel);
  EXPECT_TRUE(IsWindow(frame));
}

// What a start shows, and what typing the same letters afterwards gives.
struct StartSeen {
  // In the order frame, panel, Message In, Message Out, wiring.
  std::vector<std::string> titles;
  std::string records;
  std::string typedIn, typedOut;
  // The wheel indices after typing, which show a different stepping even where the letters happen
  // to agree.
  std::vector<short> windows;
  // The default comparison takes in every field, so a field added later is compared without
  // further work.
  bool operator==(const StartSeen&) const = default;
};

// GoogleTest finds this by the type's namespace and uses it to print both sides when a comparison
// fails.
void PrintTo(const StartSeen& s, std::ostream* os) {
  for (const std::string& t : s.titles) *os << '"' << t << "\" ";
  *os << "records \"" << s.records << "\" typed \"" << s.typedIn << "\" -> \"" << s.typedOut
      << "\" windows";
  for (short w : s.windows) *os << ' ' << w;
}

TEST_F(StartTest, ASecondStartInTheSameProcessBeginsAsTheFirst) {
  auto seeAndType = [this] {
    StartSeen seen;
    for (HWND w : {hwndFrame, hwndKeyboard, hwndPlain, hwndCipher, hwndWiring}) {
      char title[64] = {};
      GetWindowText(w, title, sizeof title);
      seen.titles.push_back(title);
    }
    seen.records = std::string(plaintext) + "|" + ciphertext;
    // The panel must be active, or the letters typed below would not go to it.
    SendMessage(hwndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwndKeyboard), 0);
    Run();
    for (UINT key : {'A', 'A', 'Q', 'Z', 'P'}) Type(key);
    seen.typedIn = plaintext;
    seen.typedOut = ciphertext;
    seen.windows = {rightindex, midindex, leftindex, fourindex};
    return seen;
  };
  const StartSeen first = seeAndType();
  ASSERT_EQ(first.typedIn, "AAQZP ");  // a group of five
  // What the run left behind that a start does not set by itself.
  neutral = slowneutral = 1;
  // Set to values a start must undo; a global that kept its value would make the second run differ
  // from the first.
  opencover = 1;
  std::strcpy(wheelname, "left");
  // Ends the windows and gives up the instance lock; with the lock still held, the next start
  // would be refused as a second copy.
  testing_seam::Reset();
  ASSERT_EQ(StartUp(""), 1);
  EXPECT_EQ(firstcreate, 0);
  EXPECT_EQ(seeAndType(), first);
  EXPECT_STREQ(wheelname, "scrambler");
}

// The command line, the number of popups of the menu bar it leads to in a program with
// the Tools popup.
struct SwitchCase { const char* line; int popupsWithTools; };

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class SwitchTest : public ProgramTest, public ::testing::WithParamInterface<SwitchCase> {
  // The fixture asks for the line when it starts the program, so each parameter gets a start of
  // its own.
  std::string CommandLine() override { return GetParam().line; }
};

TEST_P(SwitchTest, ToolsPopupPerSwitchEInZiffservOnly) {
  HMENU bar = GetMenu(hwndFrame);
  // A model without the period command ignores the switch and keeps six popups for every line.
  const int expected = kModel.hasPeriodCommand ? GetParam().popupsWithTools : 6;
  ASSERT_EQ(GetMenuItemCount(bar), expected);
  if (expected == 6) return;
  char text[40];
  // Positions count from 0, so 6 is the seventh popup, the first one behind Help.
  GetMenuString(bar, 6, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&Tools");
  HMENU tools = GetSubMenu(bar, 6);
  ASSERT_EQ(GetMenuItemCount(tools), 2);
  EXPECT_EQ(GetMenuItemID(tools, 0), CMD_PRINT_MAP);
  EXPECT_EQ(GetMenuItemID(tools, 1), CMD_ROTOR_PERIOD);
  GetMenuString(tools, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&Print Map");
  GetMenuString(tools, 1, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&Rotor Period");
}

// Case does not matter, and each switch adds a popup, so "/E/e" gives 8 without a space between.
// Other switches are passed over. A letter without its slash, a slash alone and a doubled slash
// add nothing.
INSTANTIATE_TEST_SUITE_P(Lines, SwitchTest,
                         ::testing::Values(SwitchCase{"", 6}, SwitchCase{"/E", 7},
                                           SwitchCase{"/e", 7}, SwitchCase{"/E/e", 8},
                                           SwitchCase{"/3 /E /x", 7}, SwitchCase{"//E", 6},
                                           SwitchCase{"/", 6}, SwitchCase{"E", 6}),
                         [](const auto& p) { return "Line" + std::to_string(p.index); });

TEST(BadWheelOrder, EachWheelMustBeOneOfTheFirstFive) {
  // The wheel table is a global that outlives this test, so it is saved whole and put back at the
  // end. The checks in between are EXPECTs, which do not return early and skip that.
  char saved[32][8];
  std::memcpy(saved, wheellist, sizeof saved);
  const char* names[] = {"I", "II", "III", "IV", "V", ""};
  for (int i = 0; i < 6; ++i) std::strcpy(wheellist[i], names[i]);
  struct Case { const char *left, *mid, *right; short bad; };
  // Each wheel is looked up by itself, so V three times passes although no wheel is there thrice;
  // "iii" fails because the comparison heeds case.
  for (Case c : {Case{"I", "II", "III", 0}, Case{"V", "V", "V", 0}, Case{"II", "VI", "I", 1},
                 Case{"", "I", "II", 1}, Case{"I", "II", "iii", 1}}) {
    std::strcpy(leftstr, c.left);
    std::strcpy(midstr, c.mid);
    std::strcpy(rightstr, c.right);
    EXPECT_EQ(BadWheelOrder(), c.bad) << c.left << " " << c.mid << " " << c.right;
  }
  std::memcpy(wheellist, saved, sizeof saved);
}

// Leaves only section and key names: "[grundstellung]" and "right=4" become "[grundstellung] right
// ". The order of the file can so be checked whatever the values are.
std::string KeysOf(const std::string& file) {
  std::istringstream in(file);
  return SettingsKeysOf(in);
}

TEST_F(StartTest, ExitAsksAndWritesTheSettingsOnYes) {
  testing_seam::AnswerMessageBoxes({IDNO});
  // Command tells whether the message loop goes on: true after No, false once the program has
  // ended.
  EXPECT_TRUE(Command(CMD_EXIT));
  const auto& boxes = testing_seam::MessageBoxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text, "Exit Program");
  EXPECT_EQ(boxes.back().caption, "");
  EXPECT_EQ(boxes.back().owner, hwndKeyboard);
  // The whole type is compared here, because the second button as default means that a hasty Enter
  // answers No.
  EXPECT_EQ(boxes.back().type, UINT{MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2});
  EXPECT_TRUE(IsWindow(hwndFrame));
  // No file exists until an exit is confirmed, so refusing must not write one.
  EXPECT_FALSE(std::filesystem::exists(SettingsPath()));

  rightindex = 3;  // turned by hand: the next start begins here
  testing_seam::AnswerMessageBoxes({IDYES});
  EXPECT_FALSE(Command(CMD_EXIT)) << "the loop ends";
  EXPECT_EQ(KeysOf(ReadSettings()), kPutMachineKeys);
  const std::string file = ReadSettings();
  const size_t ground = file.find("[grundstellung]");
  ASSERT_NE(ground, std::string::npos);
  // Both searches begin at the section, so an earlier key of that name is not taken. They meet at
  // one position only if the first right= there is followed by 4, the index 3 counted from 1.
  EXPECT_EQ(file.find("right=", ground), file.find("right=4", ground));
}

// The window manager takes Alt+F4 for itself and closes the frame: that close is the
// program's Alt+F4, so it asks "Exit Program" as the key does, wherever the focus is.
TEST_F(StartTest, AWindowManagersCloseAsksAsAltF4Does) {
  for (HWND focus : {hwndKeyboard, hwndEditPlain}) {
    SCOPED_TRACE(focus == hwndKeyboard ? "panel" : "Message In");
    SetFocus(focus);
    const size_t boxes = testing_seam::MessageBoxes().size();
    // No comes first for both windows, so the program survives to be asked again; the Yes after
    // the loop ends it.
    testing_seam::AnswerMessageBoxes({IDNO});
    ASSERT_TRUE(testing_seam::WindowManagerClose(hwndFrame));
    EXPECT_TRUE(Run());
    ASSERT_EQ(testing_seam::MessageBoxes().size(), boxes + 1);
    EXPECT_EQ(testing_seam::MessageBoxes().back().text, "Exit Program");
    EXPECT_TRUE(IsWindow(hwndFrame));
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
  }
  testing_seam::AnswerMessageBoxes({IDYES});
  ASSERT_TRUE(testing_seam::WindowManagerClose(hwndFrame));
  EXPECT_FALSE(Run()) << "the loop ends";
  EXPECT_EQ(KeysOf(ReadSettings()), kPutMachineKeys);
}

TEST_F(StartTest, ClosingTheFrameWritesTheSettingsWithoutAsking) {
  const size_t boxes = testing_seam::MessageBoxes().size();
  // WM_CLOSE sent straight to the frame passes by the question that the window manager's close
  // asks. It is posted, so it is handled inside Run, which returns false as the loop ends.
  PostMessage(hwndFrame, WM_CLOSE, 0, 0);
  EXPECT_FALSE(Run());
  EXPECT_EQ(testing_seam::MessageBoxes().size(), boxes);
  EXPECT_EQ(KeysOf(ReadSettings()), kPutMachineKeys);
}

}  // namespace
