// The ground setting from the keyboard: Left and Right choose a wheel window, Up and Down
// turn it as its thumbwheel does, and the focus mark that shows the choice.
#include <functional>
#include <vector>

#include "panel/wheelkeys.h"
#include "tests/gui/panel_fixture.h"

namespace panel_test {
namespace {

class PanelWheelKeys : public PanelTest {
 protected:
  // The wheel windows from the left, as the arrows walk them.
  static std::vector<short*> Positions() {
    if constexpr (kModel.hasFourthWindow) return {&fourindex, &leftindex, &midindex, &rightindex};
    return {&leftindex, &midindex, &rightindex};
  }
  static std::vector<short*> Zeros() {
    if constexpr (kModel.hasFourthWindow) return {&fourzero, &leftzero, &midzero, &rightzero};
    return {&leftzero, &midzero, &rightzero};
  }
  static std::vector<short> Now() {
    std::vector<short> now;
    for (short* p : Positions()) now.push_back(*p);
    return now;
  }
  void Press(UINT key, int times = 1) {
    for (int k = 0; k < times; ++k) Type(key);
  }
  // The wheel area's pixels, as drawn.
  std::vector<COLORREF> WheelArea() {
    std::vector<COLORREF> pixels;
    for (int y = wheely - 3 * keyboardfont; y < wheely + 3 * keyboardfont; ++y)
      for (int x = 0; x < 560; ++x) pixels.push_back(Pixel(x, y));
    return pixels;
  }
};

TEST_F(PanelWheelKeys, UpGoesToTheNextLetterAndDownBackAsClicksOnTheThumbwheel) {
  if constexpr (kModel.hasCover) SwingCover(0);
  Press(VK_LEFT, kWheelWindows);  // the leftmost window, however far the choice had gone
  for (int k = 0; k < kWheelWindows; ++k) {
    SCOPED_TRACE(k);
    Type('Q');  // a signal path that the turn clears
    ASSERT_NE(path[0], -1);
    if constexpr (kModel.hasCover) SwingCover(0);  // the key press closed the cover
    EnableMenuItem(GetMenu(hwndFrame), CMD_PRINT_PTCT, MF_BYCOMMAND | MF_ENABLED);
    const std::vector<short> before = Now();
    Press(VK_UP);
    std::vector<short> expected = before;
    expected[k] = static_cast<short>((before[k] + 1) % 26);
    EXPECT_EQ(Now(), expected);
    EXPECT_EQ(*Zeros()[k], expected[k]) << "the new position is the ground setting";
    EXPECT_EQ(path[0], -1);
    EXPECT_TRUE(Greyed(CMD_PRINT_PTCT));
    const std::vector<COLORREF> byKey = WheelArea();

    Press(VK_DOWN, 2);
    expected[k] = static_cast<short>((before[k] + 25) % 26);
    EXPECT_EQ(Now(), expected);
    EXPECT_EQ(*Zeros()[k], expected[k]);

    // The same step by the mouse draws the same picture.
    const POINT below = ThumbWheelClick(k, true);
    Click(below.x, below.y);
    Click(below.x, below.y);
    EXPECT_EQ(Now()[k], (before[k] + 1) % 26);
    EXPECT_EQ(WheelArea(), byKey);
    Press(VK_RIGHT);
  }
  EXPECT_EQ(In(), std::string(kWheelWindows, 'Q'));
}

TEST_F(PanelWheelKeys, TheChoiceStopsAtTheEndsAndCtrlArrowsDoNothing) {
  if constexpr (kModel.hasCover) SwingCover(0);
  const std::vector<short> first = Now();
  Press(VK_LEFT, 3);
  Press(VK_UP);
  std::vector<short> expected = first;
  expected[0] = static_cast<short>((first[0] + 1) % 26);
  EXPECT_EQ(Now(), expected);
  Press(VK_RIGHT, 9);
  EXPECT_EQ(chosenwheel, kWheelWindows - 1);
  TypeWithCtrl(VK_DOWN);
  TypeWithCtrl(VK_LEFT);
  EXPECT_EQ(Now(), expected);
  EXPECT_EQ(chosenwheel, kWheelWindows - 1);
}

TEST_F(PanelWheelKeys, AHeldArrowTurnsOneStepAndLettersStillEncipher) {
  if constexpr (kModel.hasCover) SwingCover(0);
  const std::vector<short> first = Now();
  KeyDown(VK_UP);
  KeyDown(VK_UP);  // the keyboard's repeat
  KeyDown('A');      // a second key while the arrow is held
  KeyUp(VK_UP);
  std::vector<short> expected = first;
  expected[0] = static_cast<short>((first[0] + 1) % 26);
  EXPECT_EQ(Now(), expected);
  EXPECT_EQ(In(), "");
  Type('A');
  EXPECT_EQ(In(), "A");
  EXPECT_EQ(Out().size(), 1u);
}

TEST_F(PanelWheelKeys, TheFocusMarkShowsOnceAnArrowIsUsedAndGoesWithAMousePress) {
  EXPECT_FALSE(testing_seam::FocusMarkShown(hwndKeyboard)) << "no mark before an arrow";
  Press(VK_RIGHT);
  RECT box{};
  ASSERT_TRUE(testing_seam::FocusMarkShown(hwndKeyboard, &box));
  const int x = WheelWindowX(PaintedWheel(1));
  EXPECT_LT(box.left, x);
  EXPECT_GT(box.right, x);
  EXPECT_LT(box.top, wheely);
  EXPECT_GT(box.bottom, wheely);
  EXPECT_LT(box.right, ThumbWheelX(PaintedWheel(1)) - butr / 4) << "clear of the thumbwheel";
  const std::vector<COLORREF> drawn = WheelArea();
  Press(VK_LEFT);
  EXPECT_EQ(WheelArea(), drawn) << "the mark lies over the picture, not in it";
  Click(lampx[0], lampy[0]);  // a press anywhere on the panel
  EXPECT_FALSE(testing_seam::FocusMarkShown(hwndKeyboard));
  Press(VK_UP);
  EXPECT_TRUE(testing_seam::FocusMarkShown(hwndKeyboard));
}

TEST_F(PanelWheelKeys, TheFocusMarkGoesWithTheFocus) {
  const std::function<void()> leaves[] = {
      [] { SendMessage(hwndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwndPlain), 0); },
      [] { SetFocus(hwndEditCipher); },
      // Message In active, then a command of the menu.
      [this] {
        SendMessage(hwndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwndPlain), 0);
        Command(CMD_ARRANGE);
      },
      [this] {
        SendMessage(hwndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwndPlain), 0);
        Command(CMD_RESET);
      },
  };
  for (const auto& leave : leaves) {
    Press(VK_RIGHT);
    ASSERT_TRUE(testing_seam::FocusMarkShown(hwndKeyboard));
    leave();
    Run();
    EXPECT_FALSE(testing_seam::FocusMarkShown(hwndKeyboard));
    SendMessage(hwndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwndKeyboard), 0);
    Run();
    EXPECT_FALSE(testing_seam::FocusMarkShown(hwndKeyboard)) << "until an arrow is used again";
  }
}

TEST_F(PanelWheelKeys, ZiffservsClosedCoverOpensAtTheFirstTurn) {
  if constexpr (!kModel.hasCover) GTEST_SKIP() << "no cover";
  ASSERT_EQ(opencover, 0);
  const std::vector<short> first = Now();
  Press(VK_DOWN);
  EXPECT_EQ(opencover, 1) << "as a click on the closed cover";
  EXPECT_EQ(Now(), first);
  Press(VK_UP);
  EXPECT_EQ(Now()[0], (first[0] + 1) % 26);
  Type('Q');
  EXPECT_EQ(opencover, 0) << "a key press closes it as ever";
}

}  // namespace
}  // namespace panel_test
