// Key input on the panel as a person makes it: keyboard and mouse presses and releases,
// the lamps, the key pictures, the clicks and the records.
#include <initializer_list>
#include <vector>

#include "tests/gui/panel_fixture.h"
#include "tests/model.h"

namespace panel_test {
namespace {

using PanelKeys = PanelTest;

// The key pictures: pressed, the white ring lies inside the key's radius and the old ring
// is wiped to the background; released, a black disc inside a white ring.
void ExpectPressed(PanelTest& t, int i) {
  // The samples run along the horizontal radius to the right of the key's centre. The one at butr
  // - 2 tells the two pictures apart: white here, black in ExpectReleased.
  EXPECT_EQ(t.Pixel(keyx[i] + butr + 1, keyy[i]), kBackground);
  EXPECT_EQ(t.Pixel(keyx[i] + butr - 2, keyy[i]), kWhite);
  EXPECT_EQ(t.Pixel(keyx[i] + butr - 5, keyy[i]), kBlack);
}
void ExpectReleased(PanelTest& t, int i) {
  EXPECT_EQ(t.Pixel(keyx[i] + butr, keyy[i]), kWhite);
  EXPECT_EQ(t.Pixel(keyx[i] + butr - 2, keyy[i]), kBlack);
}

TEST_F(PanelKeys, AKeyPressLightsTheLampRecordsClicksAndTheReleasePutsItOut) {
  // Read before the press, since the press itself steps the right wheel; the modulus covers a
  // start at 25, which steps to 0.
  const short right0 = rightindex;
  KeyDown('A');
  ASSERT_EQ(lamplit, 1);
  EXPECT_EQ(litkey, Lamp('A'));
  EXPECT_EQ(In(), "A");
  EXPECT_EQ(Out(), std::string(1, static_cast<char>(litletter)));
  EXPECT_EQ(litletter, expects::kDefaultsVector[1][0]);
  EXPECT_EQ(rightindex, (right0 + 1) % 26);
  const int lamp = Lamp(static_cast<char>(litletter));
  EXPECT_EQ(litx, lampx[lamp]);
  EXPECT_EQ(lity, lampy[lamp]);
  EXPECT_GT(OnLamp(lamp, kRed), 10);
  EXPECT_EQ(OnLamp(lamp, kWhite), 0);
  ExpectPressed(*this, Lamp('A'));
  ASSERT_EQ(Clicks(), 1u);
  EXPECT_EQ(testing_seam::SoundsPlayed()[0], dir + "/keydown.wav");

  KeyUp('A');
  EXPECT_EQ(lamplit, 0);
  EXPECT_EQ(OnLamp(lamp, kRed), 0);
  EXPECT_GT(OnLamp(lamp, kWhite), 10);
  ExpectReleased(*this, Lamp('A'));
  ASSERT_EQ(Clicks(), 2u);
  EXPECT_EQ(testing_seam::SoundsPlayed()[1], dir + "/keyup.wav");
  EXPECT_EQ(In(), "A");
}

class PanelKeysSoundOff : public PanelTest {
 public:
  std::string Options() override { return "sound=no\nfilter=no\n"; }
};

// With the sound off from the start nothing that plays it is loaded; switched on, the
// sound module is loaded (for real, from beside the program) and the next key clicks.
TEST_F(PanelKeysSoundOff, SwitchedOnTheSoundModuleLoadsAndTheNextKeyClicks) {
  Type('A');
  EXPECT_EQ(Clicks(), 0u);
  EXPECT_FALSE(testing_seam::SoundModuleLoaded());
  Command(CMD_SOUND);
  EXPECT_TRUE(testing_seam::SoundModuleLoaded());
  Type('A');
  ASSERT_EQ(Clicks(), 2u);
  EXPECT_EQ(testing_seam::SoundsPlayed()[0], dir + "/keydown.wav");
}

TEST_F(PanelKeys, FiveAsAtTheDefaultsGiveTheKnownCipher) {
  for (int n = 0; n < 5; ++n) Type('A');
  // Five letters make a group and a space follows it, so only the first five characters are
  // compared; ten letters give the two groups with their spaces below.
  EXPECT_EQ(In().substr(0, 5), "AAAAA");
  EXPECT_EQ(Out().substr(0, 5), expects::kDefaultsVector[1]);
  EXPECT_EQ(testing_seam::TextOf(hwndEditCipher).substr(0, 5), expects::kDefaultsVector[1]);
  EXPECT_EQ(testing_seam::TextOf(hwndEditPlain).substr(0, 5), "AAAAA");
  for (int n = 0; n < 5; ++n) Type('A');
  EXPECT_EQ(In(), "AAAAA AAAAA ");
}

TEST_F(PanelKeys, AHeldKeyThatRepeatsTypesOnce) {
  for (int n = 0; n < 4; ++n) KeyDown('Q');
  EXPECT_EQ(In(), "Q");
  KeyUp('Q');
  EXPECT_EQ(lamplit, 0);
  EXPECT_EQ(keyheld, 0);
}

TEST_F(PanelKeys, ASecondKeyWhileOneIsHeldIsIgnoredAndEitherReleaseEndsThePress) {
  KeyDown('Q');
  KeyDown('W');
  EXPECT_EQ(In(), "Q");
  KeyUp('W');  // releases the remembered key, Q
  EXPECT_EQ(lamplit, 0);
  ExpectReleased(*this, Lamp('Q'));
  // By now no key is held, so this late release records nothing and leaves nothing behind to block
  // the next key.
  KeyUp('Q');
  EXPECT_EQ(In(), "Q");
  Type('W');
  EXPECT_EQ(In(), "QW");
}

TEST_F(PanelKeys, CtrlHeldNeitherPressesNorReleases) {
  testing_seam::HoldModifier(VK_CONTROL, true);
  KeyDown('Q');
  KeyUp('Q');
  EXPECT_EQ(In(), "");
  EXPECT_EQ(lamplit, 0);
  // Ctrl is let go before the second half, where it goes down only after the key: the press
  // counts, and its release is the part that gets lost.
  testing_seam::HoldModifier(VK_CONTROL, false);

  KeyDown('Q');
  testing_seam::HoldModifier(VK_CONTROL, true);
  KeyUp('Q');
  EXPECT_EQ(lamplit, 1);  // the release went to a command, not to the key
  testing_seam::HoldModifier(VK_CONTROL, false);
  Click(5, 600);  // the next release of any kind puts the lamp out
  EXPECT_EQ(lamplit, 0);
}

TEST_F(PanelKeys, OnlyTheLetterKeysPressPanelKeys) {
  // Keypad digits and function keys have the codes of lower-case letters; they type
  // nothing, while the letter keys, which arrive as capitals whatever the case, do.
  for (UINT key : std::initializer_list<UINT>{VK_NUMPAD0 + 1u, VK_F1, VK_F4, VK_F12, '1', VK_SPACE,
                                              UINT(VK_RETURN)})
    Type(key);
  // A test on the code alone would mistake some of these: VK_NUMPAD1 is 0x61, the code of 'a', and
  // VK_F1 is 0x70, the code of 'p'.
  EXPECT_EQ(In(), "");
  EXPECT_EQ(lamplit, 0);
  Type('Q');
  testing_seam::HoldModifier(VK_SHIFT, true);
  Type('W');
  testing_seam::HoldModifier(VK_SHIFT, false);
  EXPECT_EQ(In(), "QW");
}

TEST_F(PanelKeys, AClickIsTestedAgainstTheKeyWithStrictBounds) {
  const int t = Lamp('T');
  // An offset from the key's centre and whether a press there hits. The area is a square whose
  // sides lie 20 pixels from the centre and do not belong to it: 19 hits, 20 misses, and the
  // corner at 19, 19 hits although it is about 27 pixels away.
  struct Case {
    int dx, dy;
    bool hit;
  };
  for (const Case c :
       {Case{0, 0, true}, Case{19, 0, true}, Case{20, 0, false}, Case{-19, 0, true},
        Case{-20, 0, false}, Case{0, 19, true}, Case{0, 20, false}, Case{0, -19, true},
        Case{0, -20, false}, Case{19, 19, true}, Case{30, 0, false}}) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    // plaintab rises by one for each hit, also for the fifth letter, after which the text gains a
    // group space as well. The counts are taken afresh in each round because the hits add up in
    // one running program.
    const short typed = plaintab;
    const size_t clicks = Clicks();
    const short right0 = rightindex;
    MouseDown(keyx[t] + c.dx, keyy[t] + c.dy);
    EXPECT_EQ(plaintab, typed + (c.hit ? 1 : 0));
    EXPECT_EQ(lamplit, c.hit ? 1 : 0);
    EXPECT_EQ(rightindex, c.hit ? (right0 + 1) % 26 : right0);
    MouseUp(keyx[t] + c.dx, keyy[t] + c.dy);
    EXPECT_EQ(lamplit, 0);
    EXPECT_EQ(Clicks(), clicks + (c.hit ? 2 : 0));
  }
}

TEST_F(PanelKeys, AMousePressReleasedElsewhereReleasesTheKey) {
  MouseDown(keyx[0], keyy[0]);
  ASSERT_EQ(lamplit, 1);
  const int lamp = Lamp(static_cast<char>(litletter));
  // Far from key 0: the release is not tested against the key's area, or the key would stay down.
  MouseUp(5, 5);
  EXPECT_EQ(lamplit, 0);
  EXPECT_EQ(OnLamp(lamp, kRed), 0);
  ExpectReleased(*this, 0);
  EXPECT_EQ(In(), "Q");
}

TEST_F(PanelKeys, ARepaintWhileHeldDrawsTheLampDarkAndTheReleaseStillWorks) {
  KeyDown('E');
  const int lamp = Lamp(static_cast<char>(litletter));
  InvalidateRect(hwndKeyboard, nullptr, 1);
  // InvalidateRect only marks the window; the paint comes when the messages are run. It draws the
  // resting panel, while lamplit keeps the press alive for the release.
  Run();
  EXPECT_EQ(lamplit, 1);
  EXPECT_EQ(OnLamp(lamp, kRed), 0);
  ExpectReleased(*this, Lamp('E'));
  KeyUp('E');
  EXPECT_EQ(lamplit, 0);
  EXPECT_GT(OnLamp(lamp, kWhite), 10);
}

// Everything drawn in the wheel row, to see whether a window was repainted.
std::vector<COLORREF> WheelRow(PanelTest& t) {
  std::vector<COLORREF> row;
  for (int x = 0; x < 560; ++x)
    for (int y = wheely - 12; y < wheely + 12; ++y) row.push_back(t.Pixel(x, y));
  return row;
}

TEST_F(PanelKeys, TheMinusKeyStepsAndMarksWithoutLampOrClick) {
  const short right0 = rightindex;
  const auto before = WheelRow(*this);
  Type(VK_OEM_MINUS);
  EXPECT_EQ(In(), "-");
  EXPECT_EQ(Out(), "-");
  EXPECT_EQ(rightindex, (right0 + 1) % 26);
  EXPECT_NE(WheelRow(*this), before);
  EXPECT_EQ(lamplit, 0);
  EXPECT_EQ(Clicks(), 0u);
  for (int n = 0; n < 4; ++n) Type(VK_OEM_MINUS);
  EXPECT_EQ(In(), "----- ");

  // Set directly, so the windows still show their old colours. A repaint now would draw the
  // symbols red, and the unchanged pixels below therefore show that none took place.
  neutral = 1;
  const short right1 = rightindex;
  const auto still = WheelRow(*this);
  Type(VK_OEM_MINUS);
  EXPECT_EQ(rightindex, right1);
  EXPECT_EQ(WheelRow(*this), still);
  EXPECT_EQ(In(), "----- -");
}

TEST_F(PanelKeys, TheMarkOfTheFastBatchAddsNoGroupSpacesAndRepaintsNoWheel) {
  const short right0 = rightindex;
  const auto before = WheelRow(*this);
  // Called directly, past the key handling. Six marks through the minus key would read as five, a
  // space and one; here they stay together, though the right wheel still takes six steps.
  for (int n = 0; n < 6; ++n) DoUnknownKey(hwndKeyboard, 0);
  EXPECT_EQ(In(), "------");
  EXPECT_EQ(Out(), "------");
  EXPECT_EQ(rightindex, (right0 + 6) % 26);
  EXPECT_EQ(WheelRow(*this), before);
}

TEST_F(PanelKeys, TypingWithTheButtonHeldOnAWheelWindowSetsThatWheel) {
  // wheelx, wheely is the middle window's centre, so D, letter 3 counted from A as 0, goes to the
  // middle wheel, to its position and its ground setting alike.
  MouseDown(wheelx, wheely);
  const short left0 = leftindex, right0 = rightindex;
  Type('D');
  MouseUp(wheelx, wheely);
  EXPECT_EQ(midindex, 3);
  EXPECT_EQ(midzero, 3);
  EXPECT_EQ(leftindex, left0);
  EXPECT_EQ(rightindex, right0);
  EXPECT_EQ(In(), "");
  EXPECT_EQ(lamplit, 0);
}

TEST_F(PanelKeys, TypingWithTheButtonHeldInTheWheelBandSetsTheWindowsLeftToRight) {
  // Beside the windows but in their band, where each letter enters on the right and pushes the
  // others left: after X, Y and Z the letters of the start are gone from these three windows.
  MouseDown(wheelx + 20, wheely + 12);
  for (UINT key : {'X', 'Y', 'Z'}) Type(key);
  MouseUp(wheelx + 20, wheely + 12);
  EXPECT_EQ(leftindex, 'X' - 'A');
  EXPECT_EQ(midindex, 'Y' - 'A');
  EXPECT_EQ(rightindex, 'Z' - 'A');
  EXPECT_EQ(In(), "");
}

class PanelFilteredKeys : public PanelTest {
  std::string Options() override { return "sound=yes\nfilter=yes\n"; }
};

TEST_F(PanelFilteredKeys, TheLitLampShowsTheFilterColourAndGoesOutInTheDarkGreen) {
  KeyDown('A');
  const int lamp = Lamp(static_cast<char>(litletter));
  // The filter replaces both lamp colours: green stands for the red of a lit letter and a darker
  // green for the white of an unlit one.
  EXPECT_GT(OnLamp(lamp, kGreen), 10);
  KeyUp('A');
  EXPECT_EQ(OnLamp(lamp, kGreen), 0);
  EXPECT_GT(OnLamp(lamp, kUnlitUnderFilter), 10);
}

class PanelSilentKeys : public PanelTest {
  std::string Options() override { return "sound=no\nfilter=no\n"; }
};

TEST_F(PanelSilentKeys, WithSoundOffNothingIsPlayed) {
  Type('A');
  EXPECT_EQ(In(), "A");
  EXPECT_EQ(Clicks(), 0u);
}

class PanelKeysWithoutClickFiles : public PanelTest {
  bool WithClickFiles() override { return false; }
};

TEST_F(PanelKeysWithoutClickFiles, MissingClickFilesAreSilent) {
  Type('A');
  EXPECT_EQ(In(), "A");
  EXPECT_EQ(lamplit, 0);
  EXPECT_EQ(Clicks(), 0u);
}

}  // namespace
}  // namespace panel_test
