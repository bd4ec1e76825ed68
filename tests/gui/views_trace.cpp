// The text trace of ziffra and the views agree: for random settings and keys, the rows
// each view marks are the contacts the trace prints for those stages, the trace's window
// letters are the panel's, and its last stage is the lamp that lights.
#include <random>
#include <sstream>

#include "machine/trace.h"
#include "machine/wheels.h"
#include "panel/keys.h"
#include "tests/gui/views_fixture.h"
#include "tests/machine_setting.h"
#include "tests/model.h"
#include "tests/reference/random_setting.h"

namespace views_test {
namespace {

struct Traced {
  std::string windows;
  std::vector<int> stages;  // path entries 1 on: contacts 0..25
  char lamp = 0;
  int Stage(short entry) const { return stages.at(static_cast<std::size_t>(entry)); }
};

Traced Parse(const std::string& line) {
  std::istringstream in(line);
  Traced t;
  std::string key, token;
  in >> t.windows >> key;
  t.stages.push_back(-1);  // the key's place, shown as its letter
  while (in >> token) t.stages.push_back(std::stoi(token.substr(0, 2)) - 1);
  t.lamp = token.size() == 3 ? token[2] : 0;
  return t;
}

std::string Windows() {
  std::string w;
  if constexpr (kModel.hasFourthWindow) w += static_cast<char>('A' + fourindex);
  return w + static_cast<char>('A' + leftindex) + static_cast<char>('A' + midindex) +
         static_cast<char>('A' + rightindex);
}

using TraceTest = ViewTest;

TEST_F(TraceTest, TheRowsEachViewMarksAreTheStagesTheTracePrints) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 4; ++round) {
    SetMachine(reference::MakeRandomSetting(random, kReference).setting);
    std::string keys;
    for (int k = 0; k < 5; ++k) keys += static_cast<char>('A' + random() % 26);
    std::vector<Traced> traced;
    for (char key : keys) traced.push_back(Parse(TraceLine(key)));
    DoReset();
    for (std::size_t k = 0; k < keys.size(); ++k) {
      SCOPED_TRACE(std::string("round ") + std::to_string(round) + " key " + keys[k]);
      Type(static_cast<UINT>(keys[k]));
      const Traced& t = traced[k];
      ASSERT_EQ(t.stages.size(), kModel.hasPlugboard ? 11u : 9u);  // the plugboard in and out
      EXPECT_EQ(t.windows, Windows());
      EXPECT_EQ(t.lamp, litletter) << "the last stage is the lamp";
      for (const View& v : Views()) {
        SCOPED_TRACE(v.title);
        ChooseView(v.command);
        for (int i = 0; i < 26; ++i) {
          const COLORREF expected = i == t.Stage(v.exitSlot)    ? v.third
                                    : i == t.Stage(v.entrySlot) ? kRed
                                                                 : kBlack;
          EXPECT_EQ(WireColour(i), expected) << "row " << i;
        }
      }
      ChooseView(CMD_VIEW_SCRAMBLER);
      const std::vector<Column> columns = Columns();
      for (std::size_t n = 0; n < columns.size(); ++n) {
        const Column& col = columns[n];
        for (int i = 0; i < 26; ++i) {
          const bool right = i == t.Stage(col.entryIn) || i == t.Stage(col.returnOut);
          const bool left = i == t.Stage(col.entryOut) || i == t.Stage(col.returnIn);
          EXPECT_EQ(Pixel(PinsRight(n), ScramblerY(i)), right ? kRed : kBlue) << col.heading << i;
          EXPECT_EQ(Pixel(PinsLeft(n), ScramblerY(i)), left ? kRed : kBlue) << col.heading << i;
        }
      }
      ActivatePanel();
    }
  }
}

// Each view tells a screen reader what it shows: the path of the last key under the
// trace's header, as ziffra's trace prints them.
TEST_F(TraceTest, EachViewTellsAReaderThePathOfTheLastKey) {
  const std::string keys = "QAZ";
  std::vector<std::string> printed;
  for (char key : keys) printed.push_back(TraceHeader() + TraceLine(key));
  DoReset();
  std::vector<UINT> commands;
  for (const View& v : Views()) commands.push_back(v.command);
  commands.push_back(CMD_VIEW_SCRAMBLER);
  for (std::size_t k = 0; k < keys.size(); ++k) {
    Type(static_cast<UINT>(keys[k]));
    for (UINT command : commands) {
      ChooseView(command);
      EXPECT_EQ(testing_seam::AccessibleDescription(hwndWiring), printed[k]) << keys[k] << " view " << command;
    }
  }
}

}  // namespace
}  // namespace views_test
