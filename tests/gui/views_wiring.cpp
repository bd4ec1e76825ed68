// The single-component wiring diagram: marked wires and arrows after a key, the reflector's
// partner rows, the clear picture after a reset, the titles, the window's re-creation and
// restoring, which input redraws it, and a client too low for the rows.
#include <vector>

#include "machine/wheels.h"
#include "tests/gui/views_fixture.h"
#include "tests/model.h"
#include "views/wiring.h"

namespace views_test {
namespace {

using WiringTest = ViewTest;

// Row i's right-hand label: its number, with "<" or ">" when marked.
std::string Label(int i, const char* arrow = "") {
  // The number is one higher than the row index and padded to two digits: row 0 marked as the exit
  // reads "01>", row 25 unmarked reads "26".
  char text[16];
  std::snprintf(text, sizeof text, "%02d%s", i + 1, arrow);
  return text;
}

TEST_F(WiringTest, AKeyMarksTheEntryWireRedAndTheExitWireWithTheThirdPen) {
  for (const View& v : Views()) {
    SCOPED_TRACE(v.title);
    ChooseView(v.command);
    EXPECT_EQ(Title(), v.title);
    Type('A');
    // Read after the key, since every press steps the machine: A is typed once per view, so the
    // marked rows can differ from one view to the next.
    const short entryRow = path[v.entrySlot], exitRow = path[v.exitSlot];
    ASSERT_NE(entryRow, exitRow);
    // Saved ahead of the row checks, so a failed one still leaves a picture; the command number
    // keeps the views' files apart.
    std::filesystem::create_directories(ZIFFRA_ARTIFACT_DIR);
    testing_seam::SaveImage(hwndWiring, std::string(ZIFFRA_ARTIFACT_DIR "/view-") +
                                            kModel.cliName + "-" + std::to_string(v.command) + ".png");
    if constexpr (kModel.hasPlugboard) {
      if (v.command == CMD_VIEW_STECKER) {
        for (int i = 0; i < 26; ++i)
          EXPECT_TRUE(ShowsText(RightX() + 3 * c, RowY(i) - h2, std::string(1, 'A' + i)));
      }
    }
    for (int i = 0; i < 26; ++i) {
      // The reflector's third pen is red too, so there both rows expect red and only the arrows
      // below tell entry from exit.
      const COLORREF expected = i == exitRow ? v.third : i == entryRow ? kRed : kBlack;
      EXPECT_EQ(WireColour(i), expected) << "row " << i;
      const char* arrow = i == exitRow ? ">" : i == entryRow ? "<" : "";
      // The plugboard's letters stand over the end of the label.
      const int limit = v.command == CMD_VIEW_STECKER ? RightX() + 3 * c : 1 << 20;
      // A marked label is three characters wide from RightX() + c / 4, so it reaches c / 4 past
      // RightX() + 3 * c, where the plugboard's letters begin. The limit cuts the compared box
      // there; 1 << 20 leaves it whole.
      EXPECT_TRUE(ShowsText(RightX() + c / 4, RowY(i) - h2, Label(i, arrow), limit)) << "row " << i;
      EXPECT_TRUE(ShowsText(LeftX() - Gap(), RowY(i) - h2, Label(i))) << "row " << i;
      // Pins at both ends of every wire.
      EXPECT_EQ(Pixel(RightX() + 1, RowY(i) + 1), kRed);
      EXPECT_EQ(Pixel(LeftX() - 2, RowY(i) - 1), kRed);
    }
  }
}

TEST_F(WiringTest, TheReflectorsTwoRedWiresStartAtPartnerRows) {
  ChooseView(kModel.hasSettableReflector ? CMD_VIEW_RAIL_REFLECTOR : CMD_VIEW_SERV_REFLECTOR);
  const signed char* table = kModel.hasSettableReflector ? four : ukw;
  for (char key : {'Q', 'M', 'P'}) {
    Type(static_cast<UINT>(key));
    std::vector<int> red;
    for (int i = 0; i < 26; ++i) {
      const COLORREF colour = WireColour(i);
      EXPECT_TRUE(colour == kRed || colour == kBlack) << "row " << i;
      if (colour == kRed) red.push_back(i);
    }
    // Fatal, because the lines below index both entries.
    ASSERT_EQ(red.size(), 2u) << key;
    // Rows are collected from the top down, so red[0] may be the entry or the exit; the table must
    // therefore lead from each to the other.
    EXPECT_EQ(table[red[0]], red[1]);
    EXPECT_EQ(table[red[1]], red[0]);
  }
}

TEST_F(WiringTest, AfterAResetNoWireIsMarkedAndNoLabelHasAnArrow) {
  for (const View& v : Views()) {
    SCOPED_TRACE(v.title);
    ChooseView(v.command);
    // The key puts marks into the picture first, so that the reset has something to clear.
    Type('W');
    TypeWithCtrl('R');
    for (int i = 0; i < 26; ++i) {
      EXPECT_EQ(WireColour(i), kBlack) << "row " << i;
      const int limit = v.command == CMD_VIEW_STECKER ? RightX() + 3 * c : 1 << 20;
      // The trailing blank widens the box to the arrow's place: an arrow left there would be black
      // before the redraw and white after it, and ShowsText would return false.
      EXPECT_TRUE(ShowsText(RightX() + c / 4, RowY(i) - h2, Label(i) + " ", limit)) << "row " << i;
    }
  }
}

TEST_F(WiringTest, EachWireRunsToTheRowTheTableNamesNow) {
  ChooseView(CMD_VIEW_RIGHT);
  for (char key : {'E', 'E'}) {
    Type(static_cast<UINT>(key));
    for (int i = 0; i < 26; ++i) {
      // The middle of a straight wire from right-hand row i to left-hand row right[i]. With d =
      // 20, row 0 leading to row 4 runs from y = 30 to y = 110, so the middle is y = 70.
      const int x = (RightX() + LeftX()) / 2, y = (RowY(i) + RowY(right[i])) / 2;
      // Three pixels, y - 1 to y + 1, are counted, which allows for rounding by one; all three
      // white means no wire passes.
      EXPECT_LT(Count(x, y - 1, x + 1, y + 2, kWhite), 3) << "row " << i << " to " << int(right[i]);
    }
  }
}

TEST_F(WiringTest, StartsAsTheScramblerAndAClosedWindowComesBackWhereItStarted) {
  EXPECT_EQ(Title(), "Scrambler") << "the first paint names the view";
  ASSERT_TRUE(testing_seam::ClickClose(hwndWiring));
  Run();
  EXPECT_EQ(hwndWiring, nullptr);
  Type('A');  // typing with the window closed draws nothing and creates nothing
  EXPECT_EQ(hwndWiring, nullptr);

  // Command rather than ChooseView, which would activate the panel and spoil the check of
  // hwndActive.
  Command(CMD_VIEW_RIGHT);
  ASSERT_TRUE(IsWindow(hwndWiring));
  EXPECT_EQ(Title(), "Right - III");
  EXPECT_EQ(hwndActive, hwndWiring);
  RECT r{};
  GetWindowRect(hwndWiring, &r);
  EXPECT_EQ(r.left, keyboardwidth);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right - r.left, cipherwidth);
  EXPECT_EQ(r.bottom - r.top, keyboarddepth);
}

TEST_F(WiringTest, AViewChosenWhileMinimisedRestoresTheWindow) {
  ShowWindow(hwndWiring, SW_MINIMIZE);
  Run();
  ASSERT_TRUE(IsIconic(hwndWiring));
  Command(CMD_VIEW_LEFT);
  EXPECT_FALSE(IsIconic(hwndWiring));
  EXPECT_EQ(Title(), "Left - I");
  EXPECT_EQ(hwndActive, hwndWiring);
}

// A mark drawn into the diagram survives what does not redraw it.
class RedrawTest : public ViewTest {
 public:
  void Mark() {
    HDC dc = GetDC(hwndWiring);
    SetPixel(dc, 1, 1, RGB(0, 255, 0));
    ReleaseDC(hwndWiring, dc);
  }
  bool Redrawn() const { return Pixel(1, 1) != RGB(0, 255, 0); }
};

TEST_F(RedrawTest, KeysAndMousePressesRedrawTheDiagramButReleasesDoNot) {
  ChooseView(CMD_VIEW_MIDDLE);
  const short q = KeyIndex('Q');
  struct Step { void (*act)(short); bool redraws; const char* what; };
  for (Step s : {Step{[](short) { testing_seam::KeyDown(hwndKeyboard, 'Q'); }, true, "key down"},
                 Step{[](short) { testing_seam::KeyUp(hwndKeyboard, 'Q'); }, false, "key up"},
                 Step{[](short k) { testing_seam::MouseDown(hwndKeyboard, keyx[k], keyy[k]); }, true, "press"},
                 Step{[](short k) { testing_seam::MouseUp(hwndKeyboard, keyx[k], keyy[k]); }, false, "release"},
                 Step{[](short) { testing_seam::MouseDown(hwndKeyboard, wheelx, wheely); }, true, "wheel"},
                 Step{[](short) { testing_seam::MouseUp(hwndKeyboard, wheelx, wheely); }, false, "wheel up"}}) {
    // Set anew before each step, because a redrawing step has wiped the last mark.
    Mark();
    s.act(q);
    Run();
    EXPECT_EQ(Redrawn(), s.redraws) << s.what;
  }
}

TEST_F(WiringTest, AClientLowerThanTwentyNineRowsPutsAllRowsOnOneLine) {
  ChooseView(CMD_VIEW_RIGHT);
  // SizeWiring also recomputes d, here 20 / 29 = 0 in whole numbers, so RowY gives 0 for every
  // row.
  ASSERT_NO_FATAL_FAILURE(SizeWiring(600, 20));
  Type('A');
  ASSERT_EQ(d, 0);
  EXPECT_EQ(Pixel(RightX(), 0), kRed);
  EXPECT_EQ(Pixel(LeftX(), 0), kRed);
  EXPECT_EQ(Pixel(RightX(), 2), kWhite) << "the pins of all rows lie on the top line";
  ChooseView(CMD_VIEW_SCRAMBLER);
  Type('C');
}

}  // namespace
}  // namespace views_test
