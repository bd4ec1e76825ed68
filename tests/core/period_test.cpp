// The rotor period search and its report text.
#include <cstring>

#include "machine/period.h"
#include "platform/dialog.h"
#include "platform/testing.h"
#include "support.h"

namespace ZIFFRA_NS {
namespace {

class PeriodTest : public MachineTest {};

std::string LastLine(const std::string& text) { return text.substr(text.rfind('\n') + 1); }

TEST_F(PeriodTest, ReportOfTheFullCycleFromAAA) {
  Load();
  EXPECT_EQ(PeriodReport(),
            "   0 AAAA\n   1 AAAB\n   2 AAAC\n   3 AAAD\n   4 AAAE\n"
            "   5 AAAF\n   6 AAAG\n   7 AAAH\n   8 AAAI\n   9 AAAJ\n"
            ".\n.\n.\n" +
                std::string(kServ ? "16898 AAAY" : "16898 AAZY") +  // ZIFFRAIL's III carries on Y to Z
                "\n16899 AAAZ\n16900 AAAA");
}

TEST_F(PeriodTest, StartOffTheCycleMatchesEntryOneAndRestoresTheMachine) {
  // Middle wheel II at E, its turnover letter: the double step takes the machine onto
  // its cycle only after the first key press.
  Load(kServ ? "[grundstellung]\nleft=1\nmid=5\nright=1\n"
             : "[grundstellung]\nleft=1\nmid=5\nright=1\nreflector=1\n");
  const std::string expected = Type("HELLOWORLD");
  DoReset();
  signed char before[26];
  std::memcpy(before, mid, 26);
  std::string report = PeriodReport();
  EXPECT_NE(report.find("   1 ABFB\n"), std::string::npos) << report;
  EXPECT_EQ(LastLine(report), "16901 ABFB");
  EXPECT_EQ(Windows(), kServ ? "AEA" : "AAEA");
  EXPECT_EQ(std::memcmp(before, mid, 26), 0);
  EXPECT_EQ(Type("HELLOWORLD"), expected);
}

TEST_F(PeriodTest, NeutralModes) {
  Load();
  slowneutral = 1;
  EXPECT_EQ(LastLine(PeriodReport()), "  26 AAAA");
  slowneutral = 0;
  const std::string plain = PeriodReport();
  neutral = 1;
  EXPECT_EQ(PeriodReport(), plain);
}

TEST_F(PeriodTest, GivesUpAtTheStepLimitWhenNoEarlyPositionReturns) {
  // Hand-made turnover lists: the right wheel never carries, and the middle wheel double
  // steps through eleven letters and then stands still, so none of the first ten
  // positions ever comes back.
  Load();
  rightturn[0] = -1;
  for (short i = 0; i < 11; ++i) midturn[i] = static_cast<short>(i + 1);
  midturn[11] = -1;
  EXPECT_EQ(PeriodReport(), "");
  EXPECT_EQ(Windows(), kServ ? "AAA" : "AAAA");
}

TEST_F(PeriodTest, PeriodShowsTheReportOrTheFailureInABox) {
  Load();
  testing_seam::Start([](const std::string& call) { ADD_FAILURE() << call; });
  testing_seam::AnswerMessageBoxes({IDOK, IDOK});
  Period();
  rightturn[0] = -1;  // the hand-made lists of the step-limit case
  for (short i = 0; i < 11; ++i) midturn[i] = static_cast<short>(i + 1);
  midturn[11] = -1;
  Period();
  const auto boxes = testing_seam::MessageBoxes();
  testing_seam::Reset();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "Rotor Period");
  EXPECT_NE(boxes[0].text.find("\n16900 AAAA"), std::string::npos) << boxes[0].text;
  EXPECT_EQ(boxes[0].type & 0xF, static_cast<UINT>(MB_OK));
  EXPECT_EQ(boxes[1].caption, "");
  EXPECT_EQ(boxes[1].text, kPeriodFailure);
}

}  // namespace
}  // namespace ZIFFRA_NS
