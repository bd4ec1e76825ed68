// The queue, the loop primitives, input as messages, key state and timers.
#include "platform/clock.h"
#include "tests/gui/platform_fixture.h"

namespace layer_test {
namespace {

// Follows messages from posting, key and mouse input, timers and window changes to the window
// procedure, using the log the fixture keeps. SetUp makes one window and clears the log, so the
// creation messages don't count. Most tests queue something, drain it with RunQueue or a
// GetMessage loop, and then compare what the window received. Key state changes as messages are
// taken, not when input is queued, and time moves only on the test clock, so the order of those
// steps decides the results.
class Queue : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    window = MakeWindow(50, 40);
    messages.clear();
  }
  HWND window = nullptr;
};

TEST_F(Queue, PostedMessagesComeInOrderThenThePaintOfAnInvalidWindow) {
  // The window is made invalid first but painted last, because WM_PAINT comes only once the posted
  // messages are gone.
  InvalidateRect(window, nullptr, 0);
  PostMessage(window, WM_USER + 1, 0, 0);
  PostMessage(window, WM_USER + 2, 0, 0);
  EXPECT_EQ(SendMessage(window, WM_USER + 3, 0, 0), 0);  // at once, before the queue runs
  EXPECT_TRUE(testing_seam::RunQueue());
  // The list passed to Sequence only selects messages; the result is in order of arrival, which is
  // why the two lists differ.
  EXPECT_EQ(Sequence(window, {WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_PAINT}),
            (std::vector<UINT>{WM_USER + 3, WM_USER + 1, WM_USER + 2, WM_PAINT}));
}

TEST_F(Queue, QuitEndsTheRunAndLeavesLaterMessagesQueued) {
  PostQuitMessage(0);
  PostMessage(window, WM_USER, 0, 0);
  // False means a quit was met. The run stops there with WM_USER still queued, and the second run
  // delivers it and returns true.
  EXPECT_FALSE(testing_seam::RunQueue());
  EXPECT_TRUE(Received(window, WM_USER).empty());
  EXPECT_TRUE(testing_seam::RunQueue());
  EXPECT_EQ(Received(window, WM_USER).size(), 1u);
}

TEST_F(Queue, GetMessageUnderTheSeamEndsWhenIdle) {
  PostMessage(window, WM_USER, 7, 0);
  MSG m;
  ASSERT_EQ(GetMessage(&m, 0, 0, 0), 1);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
  EXPECT_EQ(m.wParam, 7u);
  // No quit was posted: with the queue empty, GetMessage gives 0 instead of waiting, so a loop
  // written around it ends in a test.
  EXPECT_EQ(GetMessage(&m, 0, 0, 0), 0);
}

TEST_F(Queue, MessagesForADestroyedWindowAreDropped) {
  PostMessage(window, WM_USER, 0, 0);
  EXPECT_EQ(DestroyWindow(window), 1);
  // WM_DESTROY is already logged although the queue has not run, so it is delivered during
  // DestroyWindow. The WM_USER posted earlier is never delivered.
  EXPECT_EQ(Received(window, WM_DESTROY).size(), 1u);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(PostMessage(window, WM_USER, 0, 0), 0);
  EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 0);
  testing_seam::RunQueue();
  EXPECT_TRUE(Received(window, WM_USER).empty());
}

TEST_F(Queue, KeysBecomeKeyMessagesAndCharacters) {
  struct Case {
    UINT modifier;  // 0: none
    UINT key;
    UINT down;      // the key-down message
    UINT character; // the WM_CHAR / WM_SYSCHAR made from it, 0 none
  };
  // The key code stays 'A' with or without Shift; only the character changes. Ctrl+R gives 0x12,
  // the 18th control character, Alt turns the key into a system key with WM_SYSCHAR, and F4 makes
  // no character.
  const Case cases[] = {
      {0, 'A', WM_KEYDOWN, 'a'},           {VK_SHIFT, 'A', WM_KEYDOWN, 'A'},
      {VK_CONTROL, 'R', WM_KEYDOWN, 0x12}, {0, VK_OEM_MINUS, WM_KEYDOWN, '-'},
      {0, '7', WM_KEYDOWN, '7'},           {VK_MENU, 'F', WM_SYSKEYDOWN, 'f'},
      {0, VK_F4, WM_KEYDOWN, 0},
  };
  SetFocus(window);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    if (c.modifier) testing_seam::HoldModifier(c.modifier, true);
    testing_seam::RunQueue();
    // The modifier's own key down has been delivered by now and is dropped, so exactly one down is
    // left to expect.
    messages.clear();
    testing_seam::KeyDown(window, c.key);
    testing_seam::KeyUp(window, c.key);
    testing_seam::RunQueue();
    if (c.modifier) testing_seam::HoldModifier(c.modifier, false);
    testing_seam::RunQueue();
    auto downs = Received(window, c.down);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].wParam, c.key);
    UINT charMsg = c.down == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    auto chars = Received(window, charMsg);
    if (c.character) {
      ASSERT_EQ(chars.size(), 1u);
      EXPECT_EQ(chars[0].wParam, c.character);
    } else {
      EXPECT_TRUE(chars.empty());
    }
    // Letting go of the modifier logs a key up too, so only those carrying the tested key are
    // counted.
    int ups = 0;
    for (const Logged& m : Received(window, c.down == WM_SYSKEYDOWN ? WM_SYSKEYUP : WM_KEYUP))
      ups += m.wParam == c.key;
    EXPECT_EQ(ups, 1);
  }
}

TEST_F(Queue, KeyStateFollowsTheMessagesAsTheyAreTaken) {
  static short ctrlAtKey;
  SetFocus(window);
  testing_seam::HoldModifier(VK_CONTROL, true);
  testing_seam::KeyDown(window, 'X');
  testing_seam::HoldModifier(VK_CONTROL, false);  // let go before the queue runs
  // A key that is down has the top bit of the short set, which makes the value negative.
  EXPECT_EQ(GetKeyState(VK_CONTROL) < 0, false) << "nothing taken from the queue yet";
  MSG m;
  while (GetMessage(&m, 0, 0, 0)) {
    // The queue holds Ctrl down, X down, Ctrl up. Taking X must show Ctrl as it was at that point,
    // although it has since been let go.
    if (m.message == WM_KEYDOWN && m.wParam == 'X') ctrlAtKey = GetKeyState(VK_CONTROL);
    DispatchMessage(&m);
  }
  EXPECT_LT(ctrlAtKey, 0) << "Ctrl was down when the X went down";
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);
  // A held key repeats as key downs with bit 30 set; the program tells them apart.
  testing_seam::KeyDown(window, 'Q');
  testing_seam::KeyDown(window, 'Q');
  testing_seam::KeyUp(window, 'Q');
  testing_seam::RunQueue();
  auto downs = Received(window, WM_KEYDOWN);
  ASSERT_GE(downs.size(), 2u);
  // The log still holds the downs of Ctrl and X from the loop above, so the two Q's are found by
  // counting from the end.
  EXPECT_EQ((downs[downs.size() - 2].lParam >> 30) & 1, 0);
  EXPECT_EQ((downs.back().lParam >> 30) & 1, 1);
}

TEST_F(Queue, KeyboardKeysFromTheToolkitBecomeVirtualKeys) {
  struct Case { const char* keys; UINT key; };
  // Shifted characters lead back to the key that makes them: "_" to the minus key and "!" to '1'.
  // The minus of the number pad has a code of its own.
  const Case cases[] = {
      {"A", 'A'},          {"Shift+Q", 'Q'},       {"-", VK_OEM_MINUS}, {"Shift+_", VK_OEM_MINUS},
      {"Num+-", VK_SUBTRACT}, {"Shift+!", '1'},    {"7", '7'},          {"F4", VK_F4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    messages.clear();
    ASSERT_TRUE(testing_seam::ToolkitKey(window, c.keys, true));
    ASSERT_TRUE(testing_seam::ToolkitKey(window, c.keys, false));
    testing_seam::RunQueue();
    auto downs = Received(window, WM_KEYDOWN), ups = Received(window, WM_KEYUP);
    ASSERT_FALSE(downs.empty());
    // Taking the last message leaves room for a Shift key down logged before the key itself.
    EXPECT_EQ(downs.back().wParam, c.key);
    ASSERT_FALSE(ups.empty());
    EXPECT_EQ(ups.back().wParam, c.key);
  }
  // The keyboard's repeat: further downs with bit 30 set, and no ups between them.
  messages.clear();
  testing_seam::ToolkitKey(window, "Q", true);
  // The fourth argument marks a repeat. The toolkit reports a held key as up and down pairs: this
  // up is swallowed and the next down gets bit 30, so four calls give two downs and one up.
  testing_seam::ToolkitKey(window, "Q", false, true);
  testing_seam::ToolkitKey(window, "Q", true, true);
  testing_seam::ToolkitKey(window, "Q", false);
  testing_seam::RunQueue();
  auto downs = Received(window, WM_KEYDOWN);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ((downs[1].lParam >> 30) & 1, 1);
  EXPECT_EQ(Received(window, WM_KEYUP).size(), 1u);
}

TEST_F(Queue, CtrlLetGoOrPressedWhileAnotherWindowHadTheKeysIsPutRight) {
  static short ctrlAtR;
  ctrlAtR = 0;
  // Types R with the given modifiers and returns the last character made, or 0 if there was none.
  // It runs its own loop because the state of Ctrl must be read just as the R key down is taken.
  auto typeR = [this](const char* keys) {
    messages.clear();
    testing_seam::ToolkitKey(window, keys, true);
    testing_seam::ToolkitKey(window, keys, false);
    MSG m;
    while (GetMessage(&m, 0, 0, 0)) {
      if (m.message == WM_KEYDOWN && m.wParam == 'R') ctrlAtR = GetKeyState(VK_CONTROL);
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
    auto chars = Received(window, WM_CHAR);
    return chars.empty() ? 0u : static_cast<UINT>(chars.back().wParam);
  };
  // Ctrl goes down here, and up while a message box has the keys: no release reaches us.
  testing_seam::ToolkitKey(window, "Ctrl", true);
  testing_seam::RunQueue();
  ASSERT_LT(GetKeyState(VK_CONTROL), 0);
  // The layer still believes Ctrl is down, but this key arrives without it, so the result must be
  // a plain 'r' and not 0x12.
  EXPECT_EQ(typeR("R"), static_cast<UINT>('r'));
  EXPECT_GE(ctrlAtR, 0);
  // The missing release is supplied before the R: the first key message logged is a key up.
  EXPECT_EQ(Sequence(window, {WM_KEYUP, WM_KEYDOWN}).front(), static_cast<UINT>(WM_KEYUP));
  // And the other way round: held since before our window had the keys.
  EXPECT_EQ(typeR("Ctrl+R"), 0x12u);
  EXPECT_LT(ctrlAtR, 0);
}

TEST_F(Queue, TheUnshiftedCharacterOfAKey) {
  struct Case { UINT key, character; };
  // Conversion 2 gives the character printed on the key, so letters come out as capitals, unlike
  // the 'a' of an unshifted WM_CHAR. Keys without a character give 0.
  for (const Case c : {Case{'A', 'A'}, Case{'Z', 'Z'}, Case{'5', '5'}, Case{VK_OEM_MINUS, '-'},
                       Case{VK_SUBTRACT, '-'}, Case{VK_SPACE, ' '}, Case{VK_F4, 0},
                       Case{VK_SHIFT, 0}, Case{VK_CONTROL, 0}})
    EXPECT_EQ(MapVirtualKey(c.key, 2), c.character) << c.key;
}

TEST_F(Queue, MouseButtonsCarryClientCoordinates) {
  testing_seam::MouseDown(window, 12, 34);
  testing_seam::MouseUp(window, 13, 35);
  // The last argument selects the right button, which is why only one WM_LBUTTONDOWN is expected
  // below.
  testing_seam::MouseDown(window, 1, 2, true);
  testing_seam::RunQueue();
  auto down = Received(window, WM_LBUTTONDOWN), up = Received(window, WM_LBUTTONUP);
  ASSERT_EQ(down.size(), 1u);
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(GET_X_LPARAM(down[0].lParam), 12);
  EXPECT_EQ(GET_Y_LPARAM(down[0].lParam), 34);
  EXPECT_EQ(down[0].wParam & MK_LBUTTON, MK_LBUTTON);
  // x is in the low word and y in the high word.
  EXPECT_EQ(up[0].lParam, MAKELONG(13, 35));
  EXPECT_EQ(Received(window, WM_RBUTTONDOWN).size(), 1u);
}

TEST_F(Queue, ATimerDeliversOneMessageAtATimeUntilKilled) {
  EXPECT_EQ(SetTimer(window, 1, 5000, nullptr), 1u);
  EXPECT_TRUE(testing_seam::FireTimer(window, 1));
  // Firing succeeds because the timer exists, but no second WM_TIMER is queued while one is
  // waiting.
  EXPECT_TRUE(testing_seam::FireTimer(window, 1));  // the first is still waiting
  testing_seam::RunQueue();
  auto ticks = Received(window, WM_TIMER);
  ASSERT_EQ(ticks.size(), 1u);
  EXPECT_EQ(ticks[0].wParam, 1u);
  EXPECT_EQ(KillTimer(window, 1), 1);
  EXPECT_FALSE(testing_seam::FireTimer(window, 1));
  EXPECT_EQ(KillTimer(window, 1), 0);
  SetTimer(window, 2, 10, nullptr);
  DestroyWindow(window);
  EXPECT_FALSE(testing_seam::FireTimer(window, 2)) << "a window's timers end with it";
}

TEST_F(Queue, TimersAndPausesRunOnTheTestClock) {
  EXPECT_EQ(testing_seam::ClockNow(), 0u);
  SetTimer(window, 1, 50, nullptr);
  testing_seam::AdvanceClock(49);
  testing_seam::RunQueue();
  EXPECT_TRUE(Received(window, WM_TIMER).empty());
  testing_seam::AdvanceClock(1);
  testing_seam::RunQueue();
  EXPECT_EQ(Received(window, WM_TIMER).size(), 1u);
  // The clock goes from 50 to 170, passing the ends of periods at 100 and 150, but only one more
  // message is delivered.
  Pause(120);  // a pause moves the clock on at once: two periods come due, one message waits
  EXPECT_EQ(GetTickCount(), 170u);
  testing_seam::RunQueue();
  EXPECT_EQ(Received(window, WM_TIMER).size(), 2u);
  // This reaches 199. Periods stay on multiples of 50 and do not restart from the pause or the
  // delivery, so the next tick is due at 200.
  testing_seam::AdvanceClock(29);
  testing_seam::RunQueue();
  EXPECT_EQ(Received(window, WM_TIMER).size(), 2u) << "the next period ends at 200";
}

TEST_F(Queue, SizeAndMoveAreReported) {
  MoveWindow(window, 10, 20, 70, 45, 1);
  // The queue has not been run, so the size message must arrive during MoveWindow itself.
  auto sizes = Received(window, WM_SIZE);
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(LOWORD(sizes.back().lParam), 70);
  EXPECT_EQ(HIWORD(sizes.back().lParam), 45);
  EXPECT_FALSE(Received(window, WM_MOVE).empty());
  EXPECT_EQ(testing_seam::PixelAt(window, 69, 44), RGB(255, 255, 255)) << "image resized";
  // A width of 70 makes 69 the last valid column; reading past it gives CLR_INVALID.
  EXPECT_EQ(testing_seam::PixelAt(window, 70, 44), CLR_INVALID);
  SetWindowText(window, "Titled");
  EXPECT_EQ(testing_seam::TextOf(window), "Titled");
  char title[4];
  // A buffer of 4 holds 3 characters and the null, and the returned length leaves out the null.
  EXPECT_EQ(GetWindowText(window, title, sizeof title), 3);
  EXPECT_STREQ(title, "Tit");
}

}  // namespace
}  // namespace layer_test
