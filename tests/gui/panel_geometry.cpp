// The panel's layout, derived from the client size at every repaint, and what the full
// repaint draws where.
#include <cstdlib>

#include "tests/gui/panel_fixture.h"
#include "tests/model.h"

namespace panel_test {
namespace {

using PanelGeometry = PanelTest;

TEST_F(PanelGeometry, Example560x640HoldsForEveryKeyAndLamp) {
  EXPECT_EQ(butr, 20);
  EXPECT_EQ(pitch, 60);
  EXPECT_EQ(keyboardfont, 27);
  EXPECT_EQ(wheely, 110);
  EXPECT_EQ(wheelx, 230);
  EXPECT_EQ((lampy[0] + wheely) / 2, 180);  // the line between keys and wheels
  // Row 2 starts butr right of row 1 and has eight keys; row 3 starts butr left of it.
  struct Row {
    int first, count, x, lampY, keyY;
  };
  for (const Row row :
       {Row{0, 9, 50, 250, 440}, Row{9, 8, 70, 310, 500}, Row{17, 9, 30, 370, 560}}) {
    for (int k = 0; k < row.count; ++k) {
      const int i = row.first + k;
      SCOPED_TRACE(keyboard[i]);
      EXPECT_EQ(lampx[i], row.x + k * 60);
      EXPECT_EQ(keyx[i], row.x + k * 60);
      EXPECT_EQ(lampy[i], row.lampY);
      EXPECT_EQ(keyy[i], row.keyY);
    }
  }
}

TEST_F(PanelGeometry, RailsAreThreeLinesEachWithStaggeredEnds) {
  for (int y : {530, 470, 410, 210}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(Pixel(280, y - 3), kBlack);
    EXPECT_EQ(Pixel(280, y), kBlack);
    EXPECT_EQ(Pixel(280, y + 2), kBlack);
    EXPECT_EQ(Pixel(1, y - 3), kBlack);
    EXPECT_EQ(Pixel(558, y - 3), kBlack);
    EXPECT_NE(Pixel(559, y - 3), kBlack);  // the end point is left out
    EXPECT_NE(Pixel(2, y), kBlack);
    EXPECT_EQ(Pixel(3, y), kBlack);
    EXPECT_NE(Pixel(4, y + 2), kBlack);
    EXPECT_EQ(Pixel(5, y + 2), kBlack);
    EXPECT_EQ(Pixel(280, y - 1), kBackground);
  }
}

TEST_F(PanelGeometry, KeysAndLampsAreDrawnAtTheirCentres) {
  for (int i = 0; i < 26; ++i) {
    SCOPED_TRACE(keyboard[i]);
    // A released key: black disc, white ring outside its radius.
    EXPECT_EQ(Pixel(keyx[i] - butr + 2, keyy[i]), kBlack);
    EXPECT_EQ(Pixel(keyx[i] + butr, keyy[i]), kWhite);
    EXPECT_EQ(Pixel(keyx[i], keyy[i] + butr + 4), kBackground);
    // A dark lamp: black disc with a white letter.
    EXPECT_EQ(Pixel(lampx[i] - butr + 2, lampy[i]), kBlack);
    EXPECT_GT(OnLamp(i, kWhite), 10);
  }
}

TEST_F(PanelGeometry, ResizeMovesEveryKeyAndTheNextClickUsesTheNewLayout) {
  const short oldQx = keyx[0], oldQy = keyy[0];
  SizePanel(840, 960);
  EXPECT_EQ(butr, 30);
  EXPECT_EQ(wheely, 165);
  struct Row {
    int first, count, x, lampY, keyY;
  };
  for (const Row row :
       {Row{0, 9, 75, 375, 660}, Row{9, 8, 105, 465, 750}, Row{17, 9, 45, 555, 840}}) {
    for (int k = 0; k < row.count; ++k) {
      const int i = row.first + k;
      SCOPED_TRACE(keyboard[i]);
      EXPECT_EQ(keyx[i], row.x + k * 90);
      EXPECT_EQ(lampx[i], row.x + k * 90);
      EXPECT_EQ(keyy[i], row.keyY);
      EXPECT_EQ(lampy[i], row.lampY);
    }
  }
  EXPECT_EQ(wheelx, keyx[3]);
  Click(oldQx, oldQy);
  EXPECT_EQ(In(), "");
  Click(keyx[0], keyy[0]);
  EXPECT_EQ(In(), "Q");
}

TEST_F(PanelGeometry, SwitchMeasuresForAClientWidthOf560) {
  const int cx = wheelx + 3 * wheelpitch, cy = wheely + 2 * butr;
  EXPECT_EQ(Pixel(cx, cy - 69), kLightGrey);  // ring, outer radius 70
  EXPECT_EQ(Pixel(cx, cy - 71), kBackground);
  EXPECT_EQ(Pixel(cx, cy - 50), kLightGrey);  // inner radius 46
  EXPECT_EQ(Pixel(cx, cy - 42), kBackground);
  for (int side : {-1, 1}) {  // end discs of radius 12 at 58
    EXPECT_EQ(Pixel(cx + side * 58, cy + 9), kLightGrey);
    EXPECT_EQ(Pixel(cx + side * 58, cy + 14), kBackground);
    // On each end a screw, its outline and slot in the ring's grey, not black.
    EXPECT_EQ(Pixel(cx + side * 58 + 3, cy), RGB(132, 132, 132));
    EXPECT_EQ(Pixel(cx + side * 58, cy), kLightGrey);
    EXPECT_EQ(Pixel(cx + side * 58 - 6, cy), kLightGrey);
  }
  EXPECT_EQ(Pixel(cx, cy + 30), kBackground);  // no ring below the centre line
}

TEST_F(PanelGeometry, ScrewSlotsRunAsTheirKindSays) {
  // Points 4 pixels out from the centre along the four slot directions.
  enum { kHorizontal, kRising, kFalling, kVertical };
  const int along[4][2] = {{-4, 0}, {4, -4}, {-4, -4}, {0, -4}};
  struct Case {
    short kind;
    int slot;  // the direction drawn black, -1 for none
  };
  for (const Case c : {Case{0, kHorizontal}, Case{1, kRising}, Case{2, kFalling},
                       Case{3, kVertical}, Case{4, -1}}) {
    SCOPED_TRACE(c.kind);
    const int x = 20, y = 620;
    HDC dc = GetDC(hwndKeyboard);
    ScrewHead(dc, x, y, 10, c.kind, G128);
    ReleaseDC(hwndKeyboard, dc);
    for (int d = 0; d < 4; ++d) {
      for (int sign : {-1, 1})
        EXPECT_EQ(Pixel(x + sign * along[d][0], y + sign * along[d][1]),
                  d == c.slot ? kBlack : kLightGrey)
            << "direction " << d << " side " << sign;
    }
  }
}

TEST_F(PanelGeometry, ScrewJacksStandInTheColumnOfLampO) {
  const int x = lampx[8], y = wheely + 2 * butr;
  const COLORREF jack = RGB(132, 132, 132);
  for (int d : {-24, 24}) {
    EXPECT_EQ(Pixel(x, y + d), jack);
    EXPECT_EQ(Pixel(x + 12, y + d), jack);
    EXPECT_EQ(Pixel(x + 17, y + d), kBackground);
  }
}

TEST_F(PanelGeometry, MakersLabelLiesWhiteBelowTheBottomRow) {
  const int left = keyx[0] + 3 * pitch, top = keyy[17] + butr + butr / 4;
  EXPECT_EQ(left, 230);
  EXPECT_EQ(Pixel(left + 1, top + 1), kWhite);
  EXPECT_EQ(Pixel(left + 2 * pitch - 1, top + 1), kWhite);
  EXPECT_EQ(Pixel(left - 1, top + 1), kBackground);
  EXPECT_GT(Count(left, top, left + 2 * pitch, 640, kBlack), 20);  // its two lines
}

TEST_F(PanelGeometry, SchemesChangeOnlyTheBackground) {
  const int cx = wheelx + 3 * wheelpitch, cy = wheely + 2 * butr;
  for (UINT scheme : {CMD_SCHEME1, CMD_SCHEME3, CMD_SCHEME2}) {
    Command(scheme);
    const int value = scheme == CMD_SCHEME1 ? 92 : scheme == CMD_SCHEME2 ? 110 : 125;
    EXPECT_EQ(Pixel(280, 5), RGB(value, value, value));
    EXPECT_EQ(Pixel(cx, cy - 60), kLightGrey);
    EXPECT_EQ(G92, 4);
    EXPECT_EQ(G128, 5);
  }
}

TEST_F(PanelGeometry, ZiffservThickensTheLampJOfTheFirstRepaintOnly) {
  if constexpr (!kModel.fixesLampJ) {
    EXPECT_EQ(jsize, -1);  // ZIFFRAIL never touches a letter up
    return;
  }
  ASSERT_EQ(jfail, 0);
  ASSERT_GT(jsize, 1);
  const short fixx = jfixx, fixy = jfixy, atx = jlampx, aty = jlampy;
  // At the size of the first repaint the patch is drawn again, beside the letter's top.
  SizePanel(start.right, start.bottom);
  ASSERT_EQ(lampx[15], atx);
  ASSERT_EQ(lampy[15], aty);
  EXPECT_EQ(Pixel(jfixx, jfixy), kWhite);
  EXPECT_LT(std::abs(jfixx - atx), butr);
  EXPECT_LT(std::abs(jfixy - aty), butr);
  // Elsewhere the lamp J keeps its plain glyph and the remembered patch stays.
  SizePanel(560, 640);
  EXPECT_NE(lampx[15], atx);
  EXPECT_EQ(jfixx, fixx);
  EXPECT_EQ(jfixy, fixy);
  EXPECT_EQ(jlampx, atx);
}

TEST_F(PanelGeometry, AFailedJSearchPaintsNoPatchForTheRestOfTheRun) {
  if constexpr (!kModel.fixesLampJ) GTEST_SKIP() << "no J touch-up";
  jlampx = jlampy = jfail = 0;  // as before the first call
  jfixx = jfixy = jsize = -1;
  HDC dc = GetDC(hwndKeyboard);
  FixJ(dc, 2, 620, kWhite);  // plain background: the first walk never ends
  EXPECT_EQ(jfail, 1);
  EXPECT_EQ(jlampx, 2);
  EXPECT_EQ(Count(0, 600, 60, 640, kWhite), 0);
  FixJ(dc, 2, 620, kWhite);  // searched again, still nothing painted
  ReleaseDC(hwndKeyboard, dc);
  EXPECT_EQ(Count(0, 600, 60, 640, kWhite), 0);
  EXPECT_EQ(jfixx, -1);
  InvalidateRect(hwndKeyboard, nullptr, 1);
  Run();  // the lamp J of this repaint lies elsewhere and is left alone
  EXPECT_EQ(jlampx, 2);
  EXPECT_EQ(jfixx, -1);
}

class PanelFilteredGeometry : public PanelTest {
  std::string Options() override { return "sound=no\nfilter=yes\n"; }
};

TEST_F(PanelFilteredGeometry, TheFilterPlateShowsDarkLetters) {
  EXPECT_EQ(Pixel(lampx[17] - butr - 3, lampy[17]), RGB(0, 50, 25));
  EXPECT_EQ(Pixel(lampx[8] + butr + 3, lampy[0] - butr - 4), RGB(0, 50, 25));
  for (int i = 0; i < 26; ++i) {
    SCOPED_TRACE(keyboard[i]);
    EXPECT_EQ(Pixel(lampx[i] - butr + 2, lampy[i]), RGB(10, 30, 30));
    EXPECT_GT(OnLamp(i, kUnlitUnderFilter), 10);
    EXPECT_EQ(OnLamp(i, kWhite), 0);
  }
}

}  // namespace
}  // namespace panel_test
