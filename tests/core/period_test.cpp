// The rotor period search and its report text.
#include <cstring>
#include <utility>
#include <vector>

#include "machine/effects.h"
#include "machine/period.h"
#include "support.h"
#include "tests/model.h"

namespace ZIFFRA_NS {
namespace {

class PeriodTest : public MachineTest {};

std::string LastLine(const std::string& text) { return text.substr(text.rfind('\n') + 1); }

// The report's four letters after `steps` key steps from the start, by the reference
// machine: the reflector's window first, A where the machine has none.
std::string ReferenceWindowsAfter(int steps) {
  reference::Machine machine = ReferenceAtStart();
  for (int i = 0; i < steps; ++i) machine.Step();
  return kModel.hasFourthWindow ? machine.Windows() : "A" + machine.Windows();
}

TEST_F(PeriodTest, ReportOfTheFullCycleFromAAA) {
  Load();
  EXPECT_EQ(PeriodReport(),
            "   0 AAAA\n   1 AAAB\n   2 AAAC\n   3 AAAD\n   4 AAAE\n"
            "   5 AAAF\n   6 AAAG\n   7 AAAH\n   8 AAAI\n   9 AAAJ\n"
            ".\n.\n.\n"
            "16898 " +
                ReferenceWindowsAfter(16898) +  // ZIFFRAIL's III carries on Y to Z
                "\n16899 AAAZ\n16900 AAAA");
}

TEST_F(PeriodTest, StartOffTheCycleMatchesEntryOneAndRestoresTheMachine) {
  // Middle wheel II at E, its turnover letter: the double step takes the machine onto
  // its cycle only after the first key press.
  Load(kModel.hasSettableReflector ? "[grundstellung]\nleft=1\nmid=5\nright=1\nreflector=1\n"
                                    : "[grundstellung]\nleft=1\nmid=5\nright=1\n");
  const std::string expected = Type("HELLOWORLD");
  DoReset();
  signed char before[26];
  std::memcpy(before, mid, 26);
  std::string report = PeriodReport();
  EXPECT_NE(report.find("   1 ABFB\n"), std::string::npos) << report;
  EXPECT_EQ(LastLine(report), "16901 ABFB");
  EXPECT_EQ(Windows(), Shown("AEA"));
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
  EXPECT_EQ(Windows(), Shown("AAA"));
}

// The boxes a period search shows, as the shell's effect receives them.
std::vector<std::pair<std::string, std::string>> shownBoxes;

TEST_F(PeriodTest, PeriodShowsTheReportOrTheFailureThroughTheShell) {
  Load();
  Period();  // no shell: nothing is shown, and nothing breaks
  shownBoxes.clear();
  effects.periodReport = [](const char* text, const char* caption) {
    shownBoxes.emplace_back(text, caption);
  };
  Period();
  rightturn[0] = -1;  // the hand-made lists of the step-limit case
  for (short i = 0; i < 11; ++i) midturn[i] = static_cast<short>(i + 1);
  midturn[11] = -1;
  Period();
  effects.periodReport = nullptr;
  ASSERT_EQ(shownBoxes.size(), 2u);
  EXPECT_EQ(shownBoxes[0].second, "Rotor Period");
  EXPECT_NE(shownBoxes[0].first.find("\n16900 AAAA"), std::string::npos) << shownBoxes[0].first;
  EXPECT_EQ(shownBoxes[1].second, "");
  EXPECT_EQ(shownBoxes[1].first, kPeriodFailure);
}

}  // namespace
}  // namespace ZIFFRA_NS
