// The scrambler view: only pins, headings and labels before a key; after one, two black
// wires in each column with red pin ends and the reflector's bracket; ZIFFSERV's plugboard
// column; the entry wheel's contacts in each program's order.
#include <cstdio>
#include <vector>

#include "tests/gui/views_fixture.h"
#include "tests/model.h"
#include "views/wiring.h"

namespace views_test {
namespace {

class ScramblerTest : public ViewTest {
 public:
  void SetUp() override {
    ViewTest::SetUp();
    if (HasFatalFailure()) return;
    ChooseView(CMD_VIEW_SCRAMBLER);
    ASSERT_EQ(Title(), "Scrambler");
  }
  // Pixels of a colour between the two pin columns of column k, over all rows.
  int Inside(int k, COLORREF colour) const {
    return Count(PinsLeft(k) + 3, ScramblerY(0) - 1, PinsRight(k) - 2, ScramblerY(25) + 2, colour);
  }
  bool PinIs(int x, int y, COLORREF colour) const {
    return Count(x - 2, y - 1, x + 3, y + 2, colour) == 15;
  }
  void ExpectLabels() {
    for (size_t k = 0; k < Columns().size(); ++k) {
      EXPECT_TRUE(ShowsText((PinsLeft(k) + PinsRight(k)) / 2, d, std::string(1, Columns()[k].heading)));
    }
    EXPECT_TRUE(ShowsText(PinsLeft(0) - ColumnWidth() / 4, d, "U"));
    const char* order = kReference.keyOrderEntry ? reference::kKeyOrder : "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const int x = kModel.hasPlugboard ? PinsRight(3) + c : PinsLeft(3) + 3 * c;
    for (int i = 0; i < 26; ++i) {
      char label[8];
      std::snprintf(label, sizeof label, "%02d%c", i + 1, order[i]);
      EXPECT_TRUE(ShowsText(x, ScramblerY(i) - h2 / 2, label)) << label;
    }
  }
};

TEST_F(ScramblerTest, AfterAResetOnlyBluePinsHeadingsAndLabelsAreShown) {
  Type('A');
  TypeWithCtrl('R');
  const std::vector<Column> columns = Columns();
  for (size_t k = 0; k < columns.size(); ++k) {
    for (int i = 0; i < 26; ++i) {
      EXPECT_TRUE(PinIs(PinsRight(k), ScramblerY(i), kBlue)) << k << " " << i;
      EXPECT_TRUE(PinIs(PinsLeft(k), ScramblerY(i), kBlue)) << k << " " << i;
    }
    EXPECT_EQ(Inside(k, kBlack), 0) << "no wire in column " << columns[k].heading;
  }
  EXPECT_EQ(Count(0, 0, client.right, client.bottom, kRed), 0);
  EXPECT_EQ(Count(PinsLeft(0) - ColumnWidth() / 4, ScramblerY(0), PinsLeft(0) - 3, ScramblerY(25) + 2, kBlack), 0)
      << "no bracket";
  ExpectLabels();
}

TEST_F(ScramblerTest, OneKeyDrawsTwoWiresPerColumnWithRedEndsAndTheBracket) {
  for (char key : {'A', 'K', 'Y'}) {
    SCOPED_TRACE(key);
    Type(static_cast<UINT>(key));
    const std::vector<Column> columns = Columns();
    for (size_t k = 0; k < columns.size(); ++k) {
      const Column& col = columns[k];
      SCOPED_TRACE(col.heading);
      const int rightRows[] = {path[col.entryIn], path[col.returnOut]};
      const int leftRows[] = {path[col.entryOut], path[col.returnIn]};
      EXPECT_EQ(col.table[rightRows[0]], leftRows[0]);
      EXPECT_EQ(col.table[rightRows[1]], leftRows[1]);
      for (int i = 0; i < 26; ++i) {
        const bool r = i == rightRows[0] || i == rightRows[1];
        const bool l = i == leftRows[0] || i == leftRows[1];
        EXPECT_TRUE(PinIs(PinsRight(k), ScramblerY(i), r ? kRed : kBlue)) << "right pin " << i;
        EXPECT_TRUE(PinIs(PinsLeft(k), ScramblerY(i), l ? kRed : kBlue)) << "left pin " << i;
      }
      // Two wires and nothing more: each is black half way, and between the pin columns
      // there are no more black pixels than the two wires have.
      int length = 0;
      for (int w = 0; w < 2; ++w) {
        const int x0 = PinsRight(k), y0 = ScramblerY(rightRows[w]);
        const int x1 = PinsLeft(k), y1 = ScramblerY(leftRows[w]);
        const int mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
        EXPECT_GT(Count(mx, my - 1, mx + 1, my + 2, kBlack), 0) << "wire " << w;
        length += std::max(std::abs(x1 - x0), std::abs(y1 - y0));
      }
      const int inside = Inside(k, kBlack);
      EXPECT_GT(inside, 0);
      EXPECT_LE(inside, length);
    }
    // The bracket: out of the left wheel, down (or up) and back in, between partner rows.
    const Column& l = columns[0];
    const int top = ScramblerY(path[l.entryOut]), bottom = ScramblerY(path[l.returnIn]);
    const signed char* reflector = kModel.hasSettableReflector ? four : ukw;
    EXPECT_EQ(reflector[path[l.entryOut]], path[l.returnIn]);
    const int bend = PinsLeft(0) - ColumnWidth() / 4, half = PinsLeft(0) - ColumnWidth() / 8;
    EXPECT_EQ(Pixel(half, top), kBlack);
    EXPECT_EQ(Pixel(half, bottom), kBlack);
    EXPECT_EQ(Pixel(bend, (top + bottom) / 2), kBlack);
    EXPECT_EQ(Count(bend - 3, 0, bend, client.bottom, kBlack), 0) << "nothing beyond the bend";
  }
  std::filesystem::create_directories(ZIFFRA_ARTIFACT_DIR);
  testing_seam::SaveImage(hwndWiring, std::string(ZIFFRA_ARTIFACT_DIR) + "/view-" +
                                          kModel.cliName + "-scrambler.png");
  ExpectLabels();
}

TEST_F(ScramblerTest, ZiffservsPlugboardColumnRunsStraightAcrossForAnUnpluggedLetter) {
  if constexpr (!kModel.hasPlugboard) GTEST_SKIP() << "no plugboard";
  Type('A');
  const int row = path[1];
  ASSERT_EQ(stecker[row], row);
  for (int x = PinsLeft(3) + 3; x < PinsRight(3) - 2; ++x)
    ASSERT_EQ(Pixel(x, ScramblerY(row)), kBlack) << x;
}

TEST_F(ScramblerTest, AClientLowerThanTwentyNineRowsDrawsWithoutAFault) {
  ASSERT_NO_FATAL_FAILURE(SizeWiring(600, 28));
  Type('A');
  EXPECT_EQ(d, 0);
  EXPECT_GT(Count(0, 0, client.right, 2, kRed), 0);
}

// Keys typed while Message In covers the view: the view's drawing is kept, not done, and
// what it shows once it is read or comes into sight is what drawing it at once shows.
TEST_F(ScramblerTest, ACoveredViewShowsWhatADrawingAtOnceShowsOnceItIsReadOrSeen) {
  auto pixels = [this] {
    std::vector<COLORREF> all;
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) all.push_back(Pixel(x, y));
    return all;
  };
  for (const bool uncover : {false, true}) {
    SCOPED_TRACE(uncover ? "uncovered" : "read");
    RECT area{};
    GetClientRect(hwndMDIClient, &area);
    MoveWindow(hwndPlain, 0, 0, area.right, area.bottom, 1);
    SendMessage(hwndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwndPlain), 0);
    ActivatePanel();
    for (char key : {'A', 'K', 'Y', 'Q'}) Type(static_cast<UINT>(key));
    ASSERT_TRUE(testing_seam::DrawingKept(hwndWiring));
    if (uncover) {
      SendMessage(hwndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwndWiring), 0);
      Run();
      EXPECT_FALSE(testing_seam::DrawingKept(hwndWiring)) << "done when it came into sight";
    }
    const std::vector<COLORREF> shown = pixels();
    EXPECT_FALSE(testing_seam::DrawingKept(hwndWiring));
    SendMessage(hwndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwndWiring), 0);
    Run();
    PaintWiring(hwndWiring, ring, wheelname, wheelid);
    ASSERT_FALSE(testing_seam::DrawingKept(hwndWiring)) << "a view in sight is drawn at once";
    EXPECT_GT(Count(0, 0, client.right, client.bottom, kRed), 0);
    EXPECT_TRUE(pixels() == shown);
  }
}

}  // namespace
}  // namespace views_test
