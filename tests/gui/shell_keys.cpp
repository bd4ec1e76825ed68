// The keys of today's desktops beside the program's own: F10 opens the menu bar, the
// message windows select and copy from the keyboard and open their context menu.
#include <functional>
#include <string>
#include <vector>

#include "messages/records.h"
#include "program_fixture.h"

using namespace ZIFFRA_NS;

namespace {

// Drives the message windows and the panel with simulated keys and reads the outcome back from the
// edit control, the clipboard, the menus and the records. The first fixture fills both records and
// makes Message Out active, so selections start from a known text. The second opens the menu bar
// in three ways, leaves it with Escape and compares what the panel then enciphers with a reference
// machine. A modifier stays down in the testing seam until it is released, so it is let go before
// the next plain key.
class DesktopKeys : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so without this check the
    // lines below would use windows that may not exist.
    if (HasFatalFailure()) return;
    for (const char* pair : {"QA", "WB", "EC", "RD", "TE", "ZF", "UG"}) AppendKeyed(pair[0], pair[1]);
    PaintCipherText(hwndCipher, 1);
    SendMessage(hwndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwndCipher), 0);
    Run();
  }
  static std::pair<int, int> Selection() {
    // EM_GETSEL packs the start into the low word and the end, one past the last selected
    // character, into the high word.
    const LRESULT sel = SendMessage(hwndEditCipher, EM_GETSEL, 0, 0);
    return {LOWORD(sel), HIWORD(sel)};
  }
  void WithShift(UINT key, int times = 1) {
    testing_seam::HoldModifier(VK_SHIFT, true);
    for (int k = 0; k < times; ++k) Type(key, hwndCipher);
    testing_seam::HoldModifier(VK_SHIFT, false);
    Run();
  }
};

TEST_F(DesktopKeys, ShiftWithArrowsHomeAndEndSelectsCtrlInsertCopies) {
  ASSERT_EQ(std::string(ciphertext), "ABCDE FG");
  ASSERT_EQ(Selection(), std::make_pair(8, 8)) << "the caret behind the last letter";
  // The anchor stays at 8 while the caret goes back to 6, which selects the last two letters.
  WithShift(VK_LEFT, 2);
  EXPECT_EQ(Selection(), std::make_pair(6, 8));
  TypeWithCtrl(VK_INSERT, hwndCipher);
  EXPECT_EQ(testing_seam::ClipboardText(), "FG");

  // Home extends the same selection from the old anchor 8, so the range grows to 0..8 instead of
  // starting anew at 6.
  WithShift(VK_HOME);
  EXPECT_EQ(Selection(), std::make_pair(0, 8));
  Type(VK_RIGHT, hwndCipher);  // without Shift the caret moves and the selection goes
  EXPECT_EQ(Selection(), std::make_pair(1, 1));
  // The plain Right left the anchor at 1; three steps reach 4, and characters 1 to 3 are BCD. End
  // below keeps that anchor too.
  WithShift(VK_RIGHT, 3);
  TypeWithCtrl(VK_INSERT, hwndCipher);
  EXPECT_EQ(testing_seam::ClipboardText(), "BCD");
  WithShift(VK_END);
  EXPECT_EQ(Selection(), std::make_pair(1, 8));

  TypeWithCtrl('A', hwndCipher);
  TypeWithCtrl(VK_INSERT, hwndCipher);
  EXPECT_EQ(testing_seam::ClipboardText(), "ABCDE FG");
  EXPECT_EQ(std::string(ciphertext), "ABCDE FG") << "selecting and copying change nothing";
  EXPECT_EQ(std::string(plaintext), "QWERT ZU");
}

TEST_F(DesktopKeys, CtrlCStillClearsMessageOut) {
  TypeWithCtrl('A', hwndCipher);
  TypeWithCtrl('C', hwndCipher);
  EXPECT_EQ(cipherindex, 0);
  EXPECT_EQ(testing_seam::TextOf(hwndCipher), "Message Out");
  // Seven letters and one group space: clearing Message Out leaves the other record whole.
  EXPECT_EQ(plainindex, 8);
}

TEST_F(DesktopKeys, TheMenuKeyAndShiftF10OpenTheContextMenu) {
  // With nothing selected Copy is greyed; the Shift+Left that follows selects one character, so
  // the second menu offers it.
  Type(VK_APPS, hwndCipher);
  WithShift(VK_LEFT);
  testing_seam::HoldModifier(VK_SHIFT, true);
  Type(VK_F10, hwndCipher);
  testing_seam::HoldModifier(VK_SHIFT, false);
  Run();
  const std::vector<std::vector<std::string>> expected = {{"&Copy (greyed)", "&Paste", "Select &All"},
                                                           {"&Copy", "&Paste", "Select &All"}};
  EXPECT_EQ(testing_seam::ContextMenus(), expected);
  EXPECT_EQ(testing_seam::OpenMenu(hwndFrame), "") << "Shift+F10 opens no menu of the bar";
}

// F10 alone opens the first menu of the bar, wherever the keys are.
void ExpectF10OpensTheBar(HWND window) {
  SendMessage(hwndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window), 0);
  testing_seam::RunQueue();
  EXPECT_EQ(testing_seam::OpenMenu(hwndFrame), "");
  // The queue runs between press and release, so each is handled as a step of its own.
  testing_seam::KeyDown(window, VK_F10);
  testing_seam::RunQueue();
  testing_seam::KeyUp(window, VK_F10);
  testing_seam::RunQueue();
  EXPECT_EQ(testing_seam::OpenMenu(hwndFrame), "&File");
  EXPECT_TRUE(testing_seam::ContextMenus().empty());
}

TEST_F(DesktopKeys, F10OpensTheMenuBarFromAMessageWindow) { ExpectF10OpensTheBar(hwndCipher); }
TEST_F(DesktopKeys, F10OpensTheMenuBarFromThePanel) { ExpectF10OpensTheBar(hwndKeyboard); }

}  // namespace

namespace {

// Leaving the menu bar with Escape gives the keys back to the child that had them: the
// panel takes letters again, and the same ones the reference machine gives.
class MenuBarLeft : public ProgramTest {};

std::string GroupedByFive(const std::string& letters) {
  std::string out;
  // The space follows every fifth letter at once, even the last: ABABA gives "ABABA " and ABABAB
  // gives "ABABA B".
  for (std::size_t i = 0; i < letters.size(); ++i) out += letters.substr(i, 1) + (i % 5 == 4 ? " " : "");
  return out;
}

TEST_F(MenuBarLeft, ThePanelTakesLettersAgain) {
  struct Way {
    const char* name;
    std::function<void()> open;
    int escapes;
  };
  // F10 is tried with a second Escape as well, which arrives when the menu is already closed and
  // must not disturb the panel.
  const std::vector<Way> ways = {
      {"F10", [] { testing_seam::KeyDown(hwndKeyboard, VK_F10); testing_seam::KeyUp(hwndKeyboard, VK_F10); }, 1},
      {"F10", [] { testing_seam::KeyDown(hwndKeyboard, VK_F10); testing_seam::KeyUp(hwndKeyboard, VK_F10); }, 2},
      {"Alt+F", [] {
         testing_seam::HoldModifier(VK_MENU, true);
         testing_seam::KeyDown(hwndKeyboard, 'F');
         testing_seam::KeyUp(hwndKeyboard, 'F');
         testing_seam::HoldModifier(VK_MENU, false);
       }, 2},
  };
  SendMessage(hwndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwndKeyboard), 0);
  Run();
  std::string typed;
  for (const Way& way : ways) {
    SCOPED_TRACE(std::string(way.name) + " and " + std::to_string(way.escapes) + " Escape");
    way.open();
    Run();
    ASSERT_EQ(testing_seam::OpenMenu(hwndFrame), "&File");
    for (int n = 0; n < way.escapes; ++n) {
      // FocusKey names no window: the key goes where the focus is, so the letters below reach the
      // records only if the panel has it back.
      ASSERT_TRUE(testing_seam::FocusKey("Esc"));
      Run();
    }
    EXPECT_EQ(testing_seam::OpenMenu(hwndFrame), "");
    for (const char* key : {"A", "B"}) {
      ASSERT_TRUE(testing_seam::FocusKey(key));
      Run();
      typed += key;
    }
    EXPECT_EQ(hwndActive, hwndKeyboard);
    EXPECT_EQ(std::string(plaintext, static_cast<std::size_t>(plainindex)), GroupedByFive(typed));
    // The records are not cleared between the ways, so a fresh reference types all letters so far,
    // six by the last way. A key lost or doubled in the menu would shift what follows.
    EXPECT_EQ(std::string(ciphertext, static_cast<std::size_t>(cipherindex)), GroupedByFive(ReferenceAtStart().Type(typed)));
  }
}

}  // namespace
