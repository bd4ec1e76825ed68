// The wheel windows and thumbwheels: what they show, turning a wheel by hand, and
// ZIFFSERV's cover.
#include "machine/wheels.h"
#include "tests/gui/panel_fixture.h"
#include "tests/model.h"

namespace panel_test {
namespace {

// A wheel with its window: position, ground setting, turnover list and the window's
// offset from the middle window in half pitches.
struct WheelRef {
  const char* name;
  short* index;
  short* zero;
  const short* turn;  // 0 for the reflector
  int windowX;
};

// Tests the thumbwheels by clicks. Where the model has a cover it is opened first, because a
// closed one hides the thumbwheels and a click on it only opens it.
class PanelWheels : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // A fatal failure in PanelTest::SetUp ends only that call, so it has to be asked for here
    // before the panel is used.
    if (HasFatalFailure()) return;
    if constexpr (kModel.hasCover) {
      SwingCover(0);
      ASSERT_EQ(opencover, 1);
    }
  }
  static std::vector<WheelRef> All() {
    std::vector<WheelRef> all = {{"left", &leftindex, &leftzero, leftturn, -2},
                                 {"middle", &midindex, &midzero, midturn, 0},
                                 {"right", &rightindex, &rightzero, rightturn, 2}};
    // The list runs from left to right as the windows stand, with the right wheel at back(). The
    // reflector goes in at the front and moves the middle wheel from entry 1 to entry 2.
    if constexpr (kModel.hasFourthWindow) all.insert(all.begin(), {"reflector", &fourindex, &fourzero, nullptr, -4});
    return all;
  }
  static int WindowX(const WheelRef& w) { return wheelx + w.windowX * wheelpitch / 2; }
  // A thumbwheel stands half a pitch to the right of its window. The cases are written out because
  // of the rounding: at a pitch of 67 half is 33 and the left thumbwheel is at wheelx - 33, while
  // its window's centre plus half would give wheelx - 34.
  static int ThumbX(const WheelRef& w) {
    const int half = wheelpitch / 2;
    switch (w.windowX) {
      case -4: return wheelx - wheelpitch - half;
      case -2: return wheelx - half;
      case 0: return wheelx + half;
      default: return wheelx + wheelpitch + half;
    }
  }
  std::vector<short> Positions() {
    std::vector<short> p;
    for (const WheelRef& w : All()) p.push_back(*w.index);
    return p;
  }
  int InWindow(const WheelRef& w, COLORREF color) {
    const int x = WindowX(w);
    return Count(x - 20, wheely - 20, x + 20, wheely + 20, color);
  }
  void Repaint(short mask) {
    HDC dc = GetDC(hwndKeyboard);
    PaintWheels(dc, mask);
    ReleaseDC(hwndKeyboard, dc);
  }
};

TEST_F(PanelWheels, WindowAndThumbwheelCentres) {
  if constexpr (kModel.hasFourthWindow) {  // four windows
    EXPECT_EQ(wheelpitch, 60);
    EXPECT_EQ(wheelx, 230);
    EXPECT_EQ(wheely, 110);
    for (const int x : {110, 170, 230, 290}) {
      EXPECT_EQ(Pixel(x, wheely - 14), kWhite) << x;  // the window above its letter
      EXPECT_EQ(Pixel(x, 60), kBackground) << x;      // above the bezel
    }
    for (const int x : {140, 200, 260, 320}) {
      EXPECT_EQ(Pixel(x, wheely), kWhite) << x;
      EXPECT_EQ(Pixel(x, wheely + 3), kBlack) << x;  // a ridge of the rim
    }
  } else {
    EXPECT_EQ(wheelpitch, 67);
  }
  for (const WheelRef& w : All()) {
    SCOPED_TRACE(w.name);
    EXPECT_EQ(Pixel(ThumbX(w), wheely), kWhite);
    EXPECT_EQ(Pixel(ThumbX(w), wheely - 3), kBlack);
    EXPECT_GT(InWindow(w, kBlack), 20);  // the symbol
  }
}

TEST_F(PanelWheels, AClickAboveOrBelowAThumbwheelTurnsThatWheelAlone) {
  for (const WheelRef& w : All()) {
    // Above the centre line turns back, below it forward. 5 is the first distance that counts, as
    // 4 still does nothing, and -3 * keyboardfont lies higher than the line from which a click
    // closes an open cover, yet it turns the wheel.
    for (const int dy : {-10, 10, -5, 5, -3 * keyboardfont}) {
      SCOPED_TRACE(testing::Message() << w.name << " " << dy);
      const short before = *w.index;
      const auto others = Positions();
      Click(ThumbX(w), wheely + dy);
      // 25 is one step back modulo 26 without a negative operand: 0 goes to 25.
      EXPECT_EQ(*w.index, (before + (dy < 0 ? 25 : 1)) % 26);
      EXPECT_EQ(*w.zero, *w.index);
      int changed = 0;
      const auto after = Positions();
      for (size_t k = 0; k < after.size(); ++k) changed += after[k] != others[k];
      EXPECT_EQ(changed, 1);
      EXPECT_EQ(In(), "");
    }
  }
}

TEST_F(PanelWheels, TurningAcrossATurnoverCarriesNothing) {
  while (rightindex != (rightturn[0] + 25) % 26) IncRight();
  // Taken after the right wheel has been walked to one before its turnover, so that whatever the
  // walk itself moved does not count.
  const short mid0 = midindex, left0 = leftindex;
  const WheelRef right = All().back();
  Click(ThumbX(right), wheely + 10);
  Click(ThumbX(right), wheely + 10);
  EXPECT_EQ(rightindex, (rightturn[0] + 1) % 26);
  EXPECT_EQ(midindex, mid0);
  EXPECT_EQ(leftindex, left0);
}

TEST_F(PanelWheels, OnTheCentreLineOrBesideAThumbwheelNothingTurns) {
  const auto before = Positions();
  for (const WheelRef& w : All()) {
    SCOPED_TRACE(w.name);
    // Within 4 of the centre line is neither above nor below; 8 to the side is just off the
    // thumbwheel, as the click at 7 further down still turns it.
    for (const int dy : {-4, 0, 4}) Click(ThumbX(w), wheely + dy);
    for (const int dx : {-8, 8})
      for (const int dy : {-10, 10}) Click(ThumbX(w) + dx, wheely + dy);
  }
  EXPECT_EQ(Positions(), before);
  if constexpr (kModel.hasCover) {
    EXPECT_EQ(opencover, 1);  // none of these asked the cover
  }
  Click(ThumbX(All()[0]) + 7, wheely + 10);
  EXPECT_NE(Positions(), before);
}

TEST_F(PanelWheels, OnlyTheTurnedWindowIsRepainted) {
  const WheelRef mid = All()[kModel.hasFourthWindow ? 2 : 1];
  const WheelRef right = All().back();
  // Mark the right window; a repaint of the middle alone leaves the mark.
  HDC dc = GetDC(hwndKeyboard);
  SetPixel(dc, WindowX(right), wheely - 14, RGB(1, 2, 3));
  SetPixel(dc, WindowX(mid), wheely - 14, RGB(1, 2, 3));
  ReleaseDC(hwndKeyboard, dc);
  Click(ThumbX(mid), wheely + 10);
  EXPECT_EQ(Pixel(WindowX(right), wheely - 14), RGB(1, 2, 3));
  EXPECT_NE(Pixel(WindowX(mid), wheely - 14), RGB(1, 2, 3));
}

TEST_F(PanelWheels, TurnoverDotsRedAtTheTurnoverAndGreenOneBefore) {
  for (const WheelRef& w : All()) {
    SCOPED_TRACE(w.name);
    // The reflector shows no dots, and the left wheel shows them only on models where it has a
    // turnover.
    const bool shown = w.index == &rightindex || w.index == &midindex ||
                       (w.index == &leftindex && kModel.hasLeftTurnover);
    // 0 is a mere starting point for the reflector, which has no list and is expected to stay
    // without dots at all three positions.
    const short t = w.turn ? w.turn[0] : 0;
    struct Case {
      short position;
      int red, green;
    };
    // With t = 0 the positions are 0 for red, 25 for green and 1 for neither; a dot counts as 4
    // pixels.
    for (const Case c : {Case{t, 4, 0}, Case{static_cast<short>((t + 25) % 26), 0, 4},
                         Case{static_cast<short>((t + 1) % 26), 0, 0}}) {
      *w.index = c.position;
      Repaint(kMaskAll);
      EXPECT_EQ(InWindow(w, kRed), shown ? c.red : 0) << c.position;
      EXPECT_EQ(InWindow(w, kGreen), shown ? c.green : 0) << c.position;
    }
  }
}

TEST_F(PanelWheels, NeutralModesColourTheSymbolsRed) {
  // No window at or just before a turnover, so every red pixel is a symbol's.
  for (const WheelRef& w : All())
    *w.index = static_cast<short>(((w.turn ? w.turn[0] : 0) + 5) % 26);
  neutral = 1;
  Repaint(kMaskAll);
  for (const WheelRef& w : All()) EXPECT_GT(InWindow(w, kRed), 10) << w.name;
  neutral = 0;
  slowneutral = 1;
  Repaint(kMaskAll);
  for (const WheelRef& w : All())
    EXPECT_EQ(InWindow(w, kRed) > 10, w.index != &rightindex) << w.name;
  slowneutral = 0;
  Repaint(kMaskAll);
  for (const WheelRef& w : All()) EXPECT_EQ(InWindow(w, kRed), 0) << w.name;
}

TEST_F(PanelWheels, CtrlNAndCtrlSRecolourTheWindows) {
  TypeWithCtrl('N');
  ASSERT_EQ(neutral, 1);
  for (const WheelRef& w : All()) EXPECT_GT(InWindow(w, kRed), 10) << w.name;
  TypeWithCtrl('N');
  ASSERT_EQ(neutral, 0);
  TypeWithCtrl('S');
  ASSERT_EQ(slowneutral, 1);
  // Up to 4 red pixels may be a turnover dot, since the wheels were not moved away from their
  // turnovers here; a red symbol has more than 10.
  EXPECT_LE(InWindow(All().back(), kRed), 4);
  EXPECT_GT(InWindow(All().front(), kRed), 10);
}

TEST_F(PanelWheels, ResetSpinsTheWheelsHome) {
  // 30 steps take the right wheel once round and 4 further, so it is away from home and the middle
  // wheel has been carried at least once.
  for (int n = 0; n < 30; ++n) Type('A');
  const short right0 = rightzero, mid0 = midzero;
  Command(CMD_RESET);
  EXPECT_EQ(rightindex, right0);
  EXPECT_EQ(midindex, mid0);
}

TEST_F(PanelWheels, PrintPairsIsGreyedByAClickInTheWheelArea) {
  if constexpr (!kModel.hasCover) {
    ASSERT_FALSE(Greyed(CMD_PRINT_PTCT));
    Click(5, 5);  // a miss far above the band
    EXPECT_TRUE(Greyed(CMD_PRINT_PTCT));
  } else {
    EnableMenuItem(GetMenu(hwndFrame), CMD_PRINT_PTCT, MF_BYCOMMAND | MF_ENABLED);
    Click(5, 5);  // outside the band: closes the cover, greys nothing
    EXPECT_EQ(opencover, 0);
    EXPECT_FALSE(Greyed(CMD_PRINT_PTCT));
    SwingCover(0);
    Click(5, wheely + 10);  // in the band, on no thumbwheel
    EXPECT_TRUE(Greyed(CMD_PRINT_PTCT));
  }
}

TEST_F(PanelWheels, SetWheelsFastSetsTheGroundFromTypedLetters) {
  auto Windows = [] {
    std::string w;
    if constexpr (kModel.hasFourthWindow) w += static_cast<char>('A' + fourindex);
    for (short p : {leftindex, midindex, rightindex}) w += static_cast<char>('A' + p);
    return w;
  };
  const short x = static_cast<short>(wheelx), y = static_cast<short>(wheely);
  const short pitch = static_cast<short>(wheelpitch);
  const short band = static_cast<short>(y + 15);  // level with no window, above the lamps
  ASSERT_LT(band, lampy[0]);
  // Rejected: a key that is not a letter, or the button below the first lamp's centre,
  // or above the band of the wheel windows.
  EXPECT_EQ(SetWheelsFast(nullptr, x, y, '5'), 0);
  EXPECT_EQ(SetWheelsFast(nullptr, x, static_cast<short>(lampy[0] + 1), 'Q'), 0);
  EXPECT_EQ(SetWheelsFast(nullptr, 10, static_cast<short>(y / 2 - 1), 'Q'), 0);
  // No ground setting is negative, so a sum of 0 means that the rejected calls have left all three
  // at A.
  EXPECT_EQ(rightzero + midzero + leftzero, 0);
  // On the right wheel's window: that wheel alone.
  EXPECT_EQ(SetWheelsFast(nullptr, static_cast<short>(x + pitch + 5), static_cast<short>(y + 5), 'q'), 1);
  // DoReset brings the wheels to the ground setting just made, and Windows reads the wheels. The
  // lower-case q has counted as Q.
  DoReset();
  EXPECT_EQ(Windows(), Shown("AAQ"));
  // In the band beside the windows: letters shift in from the right.
  for (char key : {'B', 'L', 'A'}) {
    // On three windows AAQ becomes AQB, QBL and BLA. With a fourth window the Q is not lost but
    // ends there, which is the second argument of Shown below.
    EXPECT_EQ(SetWheelsFast(nullptr, x, band, key), 1);
    DoReset();
  }
  EXPECT_EQ(Windows(), Shown("BLA", 'Q'));
  if constexpr (kModel.hasFourthWindow) {
    EXPECT_EQ(SetWheelsFast(nullptr, static_cast<short>(x - 2 * pitch), y, 'Z'), 1);  // the reflector's window
    DoReset();
    EXPECT_EQ(Windows(), "ZBLA");
  }
}

// ZIFFSERV's cover, from a closed start.
class PanelCover : public PanelWheels {
 protected:
  // Calls PanelTest::SetUp and passes over that of PanelWheels, which would open the cover.
  void SetUp() override {
    PanelTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(opencover, 0);
  }
};

TEST_F(PanelCover, ClosedItHidesTheThumbwheelsAndAnyUpperClickOpensIt) {
  if constexpr (!kModel.hasCover) {
    for (const int y : std::initializer_list<int>{5, wheely - 60, wheely, wheely + 30})
      Click(wheelx + 40, y);
    SwingCover(0);
    EXPECT_EQ(opencover, 0);
    return;
  }
  for (const WheelRef& w : All()) {
    EXPECT_EQ(Pixel(ThumbX(w), wheely), kBackground) << w.name;
    EXPECT_EQ(InWindow(w, RGB(128, 128, 128)) > 0, true) << w.name;
  }
  const short mid0 = midindex;
  Click(ThumbX(All()[1]), wheely + 10);  // where the thumbwheel would be
  EXPECT_EQ(opencover, 1);
  // The click that opens the cover is used up by it and does not turn the wheel as well.
  EXPECT_EQ(midindex, mid0);
  for (const WheelRef& w : All()) EXPECT_EQ(Pixel(ThumbX(w), wheely), kWhite) << w.name;
}

TEST_F(PanelCover, OpenItClosesOnlyFromAtOrAboveTheLine) {
  if constexpr (!kModel.hasCover) GTEST_SKIP() << "no cover";
  const int line = wheely - 2 * keyboardfont;
  struct Case {
    int y;
    bool closes;
  };
  for (const Case c : {Case{wheely - 4, false}, Case{wheely + 30, false}, Case{line + 1, false},
                       Case{line, true}, Case{5, true}, Case{(lampy[0] + wheely) / 2, false}}) {
    SCOPED_TRACE(c.y);
    SwingCover(0);
    ASSERT_EQ(opencover, 1);
    // 12 to the right of the middle window's centre is clear of the thumbwheels half a pitch to
    // each side, so no click turns a wheel instead.
    Click(wheelx + 12, c.y);
    EXPECT_EQ(opencover, c.closes ? 0 : 1);
    // SwingCover flips the cover, so it is called only if the cover is still open; every case then
    // starts from closed.
    if (opencover) SwingCover(0);
    ASSERT_EQ(opencover, 0);
  }
}

TEST_F(PanelCover, TheCommandFlipsItAndAKeyOrTheMinusKeyClosesIt) {
  if constexpr (!kModel.hasCover) GTEST_SKIP() << "no cover";
  Command(CMD_OPEN_COVER);
  EXPECT_EQ(opencover, 1);
  Command(CMD_OPEN_COVER);
  EXPECT_EQ(opencover, 0);
  Command(CMD_OPEN_COVER);
  Type('A');
  EXPECT_EQ(opencover, 0);
  EXPECT_EQ(In(), "A");
  Command(CMD_OPEN_COVER);
  Type(VK_OEM_MINUS);
  EXPECT_EQ(opencover, 0);
  EXPECT_EQ(In(), "A-");
  Command(CMD_OPEN_COVER);
  Click(5, 600);  // a press beside every key still closes it
  EXPECT_EQ(opencover, 0);
}

TEST_F(PanelCover, AKeyClosesItAlsoOnAPanelWhoseLineLiesAboveTheTop) {
  if constexpr (!kModel.hasCover) GTEST_SKIP() << "no cover";
  SizePanel(560, 560);
  // With the line above the window's top no click can reach it, so the key must close the cover
  // without regard to a height on the panel.
  ASSERT_LT(wheely - 2 * keyboardfont, 0);
  Command(CMD_OPEN_COVER);
  ASSERT_EQ(opencover, 1);
  Type('A');
  EXPECT_EQ(opencover, 0);
  Command(CMD_OPEN_COVER);
  Command(CMD_OPEN_COVER);
  EXPECT_EQ(opencover, 0);
}

TEST_F(PanelCover, TheSoundCommandRepaintsTheCoverItsReloadCloses) {
  if constexpr (!kModel.hasCover) GTEST_SKIP() << "no cover";
  Command(CMD_OPEN_COVER);
  const int thumb = ThumbX(All()[1]);
  ASSERT_EQ(Pixel(thumb, wheely), kWhite);
  Command(CMD_SOUND);
  // The flag and the picture are both checked: closing without a repaint would leave the
  // thumbwheels on view over a closed cover.
  EXPECT_EQ(opencover, 0);
  EXPECT_EQ(Pixel(thumb, wheely), kBackground);  // the thumbwheels are gone with the cover
}

}  // namespace
}  // namespace panel_test
