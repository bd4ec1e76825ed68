// Wheel loading, ring settings, the plugboard pairs and the reset.
#include <cstring>
#include <string>

#include "machine/effects.h"
#include "support.h"
#include "tests/model.h"

namespace ZIFFRA_NS {
namespace {

// Checks the wheel tables, the plugboard and the reset directly on the machine's global state.
// Some tests call GetFixedRotor or GetSteckerFromPairs on data of their own; others load a
// settings text first and then look at the wheels it produced. Expected values depend on the model
// the test is built for.
class WheelsTest : public MachineTest {};

TEST_F(WheelsTest, LoadsTheStoredWiringAtWindowAAndRingA) {
  signed char table[26];
  short turn[32] = {};
  for (int w = 0; w < kReference.wheelCount; ++w) {
    const reference::WheelData& wheel = kReference.wheels[w];
    GetFixedRotor(table, wheel.name, turn);
    for (int i = 0; i < 26; ++i) EXPECT_EQ(table[i], wheel.wiring[i] - 'A') << wheel.name << i;
    EXPECT_EQ(turn[0], wheel.turnover) << wheel.name;  // ZIFFSERV's V: 26, folded to 0
    EXPECT_EQ(turn[1], -1);
  }
}

TEST_F(WheelsTest, UnknownNameKeepsThePreviousWheel) {
  signed char table[26], before[26];
  short turn[32] = {};
  GetFixedRotor(table, "II", turn);
  std::memcpy(before, table, 26);
  for (const char* name : {"ii", "VI", "", "IIII"}) {
    GetFixedRotor(table, name, turn);
    EXPECT_EQ(std::memcmp(before, table, 26), 0) << name;
    EXPECT_EQ(turn[0], 5) << name;
    EXPECT_EQ(turn[1], -1);
  }
}

TEST_F(WheelsTest, RingSettingShiftsWiringByOnePlaceAndOneLetter) {
  // Ring B: contact i meets the wiring's contact i - 1, its letter one further on.
  Load("[walzenlage]\nright=I\n[ringstellung]\nright=2\n");
  const char* wiring = kReference.wheels[0].wiring;
  EXPECT_EQ(rightindex, 0);
  EXPECT_EQ(right[0], (wiring[25] - 'A' + 1) % 26);
  EXPECT_EQ(right[1], (wiring[0] - 'A' + 1) % 26);
}

TEST_F(WheelsTest, PlugboardSkipsEmptyAndFaultyPairsAndStaysAnInvolution) {
  const struct { const char* pairs[4]; const char* plugged; } cases[] = {
      {{"AB", "  ", "", "CD"}, "BADC"},
      {{"AB", "BC", "CA", nullptr}, "BA"},     // a letter used again: skipped
      {{"A", "a1", "EE", "[Z"}, "ABCD"},      // not two different capitals
      {{"AZ", "Y@", "YX", nullptr}, "ZBCD"},
  };
  for (const auto& c : cases) {
    // Clears all the slots, as a case fills at most four and pairs from an earlier one would still
    // plug.
    for (auto& slot : steckerpair) slot[0] = 0;
    for (int i = 0; i < 4 && c.pairs[i]; ++i) std::strcpy(steckerpair[i], c.pairs[i]);
    GetSteckerFromPairs();
    for (int i = 0; c.plugged[i]; ++i) EXPECT_EQ(stecker[i], c.plugged[i] - 'A') << c.pairs[0] << i;
    for (int i = 0; i < 26; ++i) {
      // The range is asserted first because the value is then used as an index.
      ASSERT_GE(stecker[i], 0);
      ASSERT_LT(stecker[i], 26);
      EXPECT_EQ(stecker[stecker[i]], i);
    }
  }
}

TEST_F(WheelsTest, ResetTurnsEachWheelForwardAloneToItsGroundSetting) {
  Load("[grundstellung]\nleft=3\nmid=4\nright=5\nreflector=6\n");
  EXPECT_EQ(Windows(), Shown("CDE", 'F'));
  IncRight();  // one past its ground letter: 25 single steps back round
  DecMid();
  // The reset tells its turning, each step with the window it moved: the middle wheel
  // first, then the left, then the right.
  static std::string told;
  told.clear();
  effects.resetTurning = [](bool turning) { told += turning ? '(' : ')'; };
  effects.wheelsMoved = [](short mask) { told += static_cast<char>('0' + mask); };
  DoReset();
  ResetEffects();
  EXPECT_EQ(told, "(2" + std::string(25, '4') + ")");
  EXPECT_EQ(Windows(), Shown("CDE", 'F'));
  EXPECT_EQ(path[0], -1);
  // Hand-turn positions become the ground with NewZero; without a fourth window the
  // fourth stays where it was.
  IncFour();
  IncLeft();
  NewZero();
  IncLeft();
  DoReset();
  EXPECT_EQ(Windows(), Shown("DDE", 'G'));
  EXPECT_EQ(fourindex, kModel.hasFourthWindow ? 6 : 1);
}

}  // namespace
}  // namespace ZIFFRA_NS
