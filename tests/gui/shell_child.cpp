// The child procedure's input rules on the machine panel: held keys, the minus key, the
// button held over a wheel, the half-way line between wheels and keys, and the active child.
#include "machine/stepping.h"
#include "machine/tables.h"
#include "messages/records.h"
#include "panel/keyboard.h"
#include "program_fixture.h"
#include "shell/child.h"
#include "desktop/command_ids.h"

using namespace ZIFFRA_NS;

namespace {

using ChildTest = ProgramTest;

short KeyIndex(char letter) {
  for (short i = 0; i < 26; ++i)
    if (keyboard[i] == letter) return i;
  return -1;
}

TEST_F(ChildTest, HeldKeyTypesOnceAndASecondKeyIsIgnored) {
  testing_seam::KeyDown(hwndKeyboard, 'Q');
  testing_seam::KeyDown(hwndKeyboard, 'Q');  // the keyboard's repeat
  testing_seam::KeyDown(hwndKeyboard, 'W');  // a second key while Q is held
  Run();
  EXPECT_EQ(std::string(plaintext), "Q");
  EXPECT_EQ(keyheld, 1);
  testing_seam::KeyUp(hwndKeyboard, 'W');  // either release ends the hold
  Run();
  EXPECT_EQ(keyheld, 0);
  Type('E');
  EXPECT_EQ(std::string(plaintext), "QE");
  EXPECT_EQ(plainindex, cipherindex);
}

TEST_F(ChildTest, MinusKeyRecordsAMark) {
  Type(VK_OEM_MINUS);
  EXPECT_EQ(std::string(plaintext), "-");
  EXPECT_EQ(std::string(ciphertext), "-");
  EXPECT_EQ(plaintab, 1);
}

TEST_F(ChildTest, ShiftHeldDoesNotSwallowTheLetter) {
  testing_seam::HoldModifier(VK_SHIFT, true);
  testing_seam::KeyDown(hwndKeyboard, VK_SHIFT);
  Run();
  Type('A');
  testing_seam::KeyUp(hwndKeyboard, VK_SHIFT);
  testing_seam::HoldModifier(VK_SHIFT, false);
  Run();
  EXPECT_EQ(std::string(plaintext), "A");
  EXPECT_EQ(keyheld, 0);
}

TEST_F(ChildTest, KeysActOnlyWhileThePanelIsActive) {
  SendMessage(hwndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwndWiring), 0);
  Run();
  Type('A');
  EXPECT_EQ(plaintab, 0);
  EXPECT_EQ(keyheld, 0);
}

TEST_F(ChildTest, ClickBelowTheLinePressesAKeyAndAboveItTurnsNoLetter) {
  const short q = KeyIndex('Q');
  testing_seam::MouseDown(hwndKeyboard, keyx[q], keyy[q]);
  Run();
  EXPECT_EQ(buttonheld, 1);
  EXPECT_EQ(std::string(plaintext), "Q");
  testing_seam::MouseUp(hwndKeyboard, keyx[q], keyy[q]);
  Run();
  EXPECT_EQ(buttonheld, 0);

  const short line = static_cast<short>((lampy[0] + wheely) / 2);
  testing_seam::MouseDown(hwndKeyboard, 2, line);  // on the line: the wheel and cover area
  Run();
  EXPECT_EQ(buttonx, 2);
  EXPECT_EQ(buttony, line);
  testing_seam::MouseUp(hwndKeyboard, 2, line);
  Run();
  EXPECT_EQ(plaintab, 1);
}

TEST_F(ChildTest, TypingWithTheButtonHeldOnAWheelSetsIt) {
  const short right = static_cast<short>(wheelx + wheelpitch);  // the right wheel's window
  testing_seam::MouseDown(hwndKeyboard, right, wheely);
  Run();
  Type('K');
  testing_seam::MouseUp(hwndKeyboard, right, wheely);
  Run();
  EXPECT_EQ(plaintab, 0) << "nothing was enciphered";
  EXPECT_EQ(rightindex, 'K' - 'A');
  Type('K');
  EXPECT_EQ(plaintab, 1) << "without the button the letter is enciphered";
}

TEST_F(ChildTest, AKeyLetGoWhileADialogHasTheKeysIsReleasedOnThePanel) {
  ASSERT_TRUE(testing_seam::ToolkitKey(hwndKeyboard, "Q", true));
  Run();
  ASSERT_EQ(keyheld, 1);
  testing_seam::AnswerDialog("", [](HWND dialog) {
    testing_seam::ToolkitKey(dialog, "Q", false);  // the release goes to the dialog
    testing_seam::ToolkitKey(dialog, "W", true);   // a key pressed and let go there
    testing_seam::ToolkitKey(dialog, "W", false);  // is none of the panel's business
    EndDialog(dialog, 0);
  });
  Command(CMD_ABOUT);
  EXPECT_EQ(keyheld, 0) << "the panel got the release it missed";
  EXPECT_EQ(std::string(plaintext), "Q");
  ASSERT_TRUE(testing_seam::ToolkitKey(hwndKeyboard, "E", true));
  ASSERT_TRUE(testing_seam::ToolkitKey(hwndKeyboard, "E", false));
  Run();
  EXPECT_EQ(std::string(plaintext), "QE") << "the next key is taken";
}

}  // namespace
