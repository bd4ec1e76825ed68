// The key step (carry, double step, moved-wheel mask), the neutral modes and hand turning.
#include <cstring>

#include "support.h"
#include "tests/model.h"

namespace ZIFFRA_NS {
namespace {

class SteppingTest : public MachineTest {};

// Settings of I, II, III, rings A, windows left-middle-right (ZIFFRAIL: reflector first).
std::string Ground(const char* windows) {
  std::string text = "[grundstellung]\n";
  const char* keys[] = {"reflector", "left", "mid", "right"};
  int first = kModel.hasFourthWindow ? 0 : 1;
  for (int i = 0; windows[i]; ++i)
    text += std::string(keys[first + i]) + "=" + std::to_string(windows[i] - 'A' + 1) + "\n";
  return text;
}

// The letter of window position p, any p.
char Letter(int p) { return static_cast<char>('A' + (p % 26 + 26) % 26); }

TEST_F(SteppingTest, CarryAndDoubleStepFollowTheTurnoverLetters) {
  // Middle wheel II and right wheel III each carry as they reach their turnover letter
  // (the reference's): II from E to F in both published machines, III on V to W (service)
  // or Y to Z (railway).
  struct Step { std::string windows; short mask; };
  const int mid = kReference.wheels[1].turnover, right = kReference.wheels[2].turnover;
  const auto at = [](char l, int m, int r) { return Shown(std::string{l, Letter(m), Letter(r)}); };
  const std::string start = at('A', mid - 2, right - 2);
  const Step steps[] = {{at('A', mid - 2, right - 1), 4}, {at('A', mid - 1, right), 6}, {at('B', mid, right + 1), 7}};
  Load(Ground(start.c_str()).c_str());
  ASSERT_EQ(Windows(), start);
  for (int i = 0; i < 3; ++i) {
    short mask = 0;
    RotateRight(mask);
    EXPECT_EQ(Windows(), steps[i].windows) << "step " << i + 1;
    EXPECT_EQ(mask, steps[i].mask) << "step " << i + 1;
  }
}

TEST_F(SteppingTest, LastWheelOfTheModelCarriesAtItsTurnover) {
  // ZIFFSERV's wheel V (constant 26, folded to 0) carries from Z to A.
  const reference::WheelData& wheel = kReference.wheels[kReference.wheelCount - 1];
  const std::string ground = Shown(std::string("AA") + Letter(wheel.turnover - 1));
  std::string text = Ground(ground.c_str()) + "[walzenlage]\nleft=I\nmid=II\nright=" + wheel.name + "\n";
  Load(text.c_str());
  EXPECT_EQ(rightturn[0], wheel.turnover);
  EXPECT_EQ(rightturn[1], -1);
  short mask = 0;
  RotateRight(mask);
  EXPECT_EQ(Windows(), Shown(std::string("AB") + Letter(wheel.turnover)));
  EXPECT_EQ(mask, kMaskRight | kMaskMid);
}

TEST_F(SteppingTest, SlowNeutralStepsOnlyTheRightWheel) {
  Load(Ground(Shown("ADU").c_str()).c_str());
  slowneutral = 1;
  signed char before[26];
  std::memcpy(before, right, 26);
  for (int i = 0; i < 26; ++i) {
    short mask = 0;
    RotateRight(mask);
    EXPECT_EQ(mask, kMaskRight);
  }
  EXPECT_EQ(Windows(), Shown("ADU"));
  EXPECT_EQ(std::memcmp(before, right, 26), 0);
}

TEST_F(SteppingTest, NeutralKeepsTheWheelsAndTheLampAndThePath) {
  Load();
  neutral = 1;
  short mask = 0;
  short lamp = Translate(9, mask);
  short first[32];
  std::memcpy(first, path, sizeof first);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Translate(9, mask), lamp);
    EXPECT_EQ(std::memcmp(first, path, sizeof first), 0);
  }
  EXPECT_EQ(Type("AAAA"), std::string(4, static_cast<char>(EncodeDecode('A'))));
  EXPECT_EQ(mask, 0);
  EXPECT_EQ(Windows(), Shown("AAA"));
}

TEST_F(SteppingTest, HandTurningIsExactlyUndoneAndCyclesIn26) {
  Load("[ringstellung]\nright=5\nmid=12\nleft=26\nreflector=3\n");
  struct Hand { signed char* table; short* index; short (*inc)(); short (*dec)(); };
  const Hand hands[] = {{right, &rightindex, IncRight, DecRight}, {mid, &midindex, IncMid, DecMid},
                        {left, &leftindex, IncLeft, DecLeft}, {four, &fourindex, IncFour, DecFour}};
  for (const Hand& h : hands) {
    signed char before[26];
    std::memcpy(before, h.table, 26);
    short index = *h.index;
    h.inc();
    EXPECT_NE(std::memcmp(before, h.table, 26), 0);
    h.dec();
    EXPECT_EQ(std::memcmp(before, h.table, 26), 0);
    h.dec();
    EXPECT_EQ(*h.index, (index + 25) % 26);
    h.inc();
    for (int i = 0; i < 26; ++i) h.inc();
    EXPECT_EQ(std::memcmp(before, h.table, 26), 0);
    EXPECT_EQ(*h.index, index);
  }
  // Hand turning carries nothing.
  for (int i = 0; i < 30; ++i) IncRight();
  EXPECT_EQ(midindex, 0);
}

TEST_F(SteppingTest, WheelTableKeepsItsInvariantWhileStepping) {
  // X[i] = (W[(i + p - r) mod 26] - p + r) mod 26 for wheel I at ring 7 (held as 6).
  Load("[walzenlage]\nright=I\n[ringstellung]\nright=7\n");
  const char* wiring = fixed[0];
  for (int step = 0; step < 60; ++step) {
    for (int i = 0; i < 26; ++i) {
      int w = wiring[((i + rightindex - 6) % 26 + 26) % 26] - 'A';
      ASSERT_EQ(right[i], ((w - rightindex + 6) % 26 + 26) % 26) << "step " << step;
    }
    short mask = 0;
    RotateRight(mask);
  }
}

}  // namespace
}  // namespace ZIFFRA_NS
