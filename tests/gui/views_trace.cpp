// The text trace of ziffra and the views agree: for random settings and keys, the rows
// each view marks are the contacts the trace prints for those stages, the trace's window
// letters are the panel's, and its last stage is the lamp that lights.
#include <cstring>
#include <random>
#include <sstream>

#include "machine/trace.h"
#include "machine/wheels.h"
#include "panel/keys.h"
#include "settings/settings.h"
#include "tests/gui/views_fixture.h"
#include "tests/model.h"

namespace views_test {
namespace {

// Stage n sits at index n, the numbering path uses too, so a view's slots index both.
struct Traced {
  std::string windows;
  std::vector<int> stages;  // path entries 1 on: contacts 0..25
  char lamp = 0;
};

// Splits the line at blanks: window letters, key, then one two-digit contact per stage, the last
// with the lamp's letter behind it. Contacts are printed from 1, so "07" becomes 6 and "26Q"
// becomes 25 with lamp Q.
Traced Parse(const std::string& line) {
  std::istringstream in(line);
  Traced t;
  std::string key, token;
  in >> t.windows >> key;
  t.stages.push_back(-1);  // the key's place, shown as its letter
  while (in >> token) t.stages.push_back(std::stoi(token.substr(0, 2)) - 1);
  // The read that fails at the end of the line leaves token unchanged, so it still holds the last
  // stage here.
  t.lamp = token.size() == 3 ? token[2] : 0;
  return t;
}

std::string Windows() {
  std::string w;
  if constexpr (kModel.hasFourthWindow) w += static_cast<char>('A' + fourindex);
  return w + static_cast<char>('A' + leftindex) + static_cast<char>('A' + midindex) +
         static_cast<char>('A' + rightindex);
}

// A random inner and ground setting, built into the machine and reset to.
void RandomSetting(std::mt19937& random) {
  std::vector<int> wheels(kWheelCount);
  for (int i = 0; i < kWheelCount; ++i) wheels[i] = i;
  std::shuffle(wheels.begin(), wheels.end(), random);
  std::snprintf(leftstr, sizeof leftstr, "%s", wheellist[wheels[0]]);
  std::snprintf(midstr, sizeof midstr, "%s", wheellist[wheels[1]]);
  std::snprintf(rightstr, sizeof rightstr, "%s", wheellist[wheels[2]]);
  std::snprintf(reflstr, sizeof reflstr, "%s", refllist[random() % kReflectorCount]);
  auto any = [&] { return static_cast<short>(random() % 26); };
  rightring = any(), midring = any(), leftring = any(), fourring = any();
  rightzero = any(), midzero = any(), leftzero = any(), fourzero = any();
  for (auto& pair : steckerpair) std::memset(pair, 0, sizeof pair);
  if constexpr (kModel.hasPlugboard) {
    std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::shuffle(letters.begin(), letters.end(), random);
    for (int p = 0; p < static_cast<int>(random() % 11); ++p) {
      steckerpair[p][0] = letters[2 * p];
      steckerpair[p][1] = letters[2 * p + 1];
    }
  }
  BuildMachine();
  DoReset();
}

using TraceTest = ViewTest;

TEST_F(TraceTest, TheRowsEachViewMarksAreTheStagesTheTracePrints) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 4; ++round) {
    RandomSetting(random);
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
          const COLORREF expected = i == t.stages[v.exitSlot]    ? v.third
                                    : i == t.stages[v.entrySlot] ? kRed
                                                                 : kBlack;
          EXPECT_EQ(WireColour(i), expected) << "row " << i;
        }
      }
      ChooseView(CMD_VIEW_SCRAMBLER);
      const std::vector<Column> columns = Columns();
      for (std::size_t n = 0; n < columns.size(); ++n) {
        const Column& col = columns[n];
        for (int i = 0; i < 26; ++i) {
          const bool right = i == t.stages[col.entryIn] || i == t.stages[col.returnOut];
          const bool left = i == t.stages[col.entryOut] || i == t.stages[col.returnIn];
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
