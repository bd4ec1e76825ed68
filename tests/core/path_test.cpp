// The letter path: published vectors, the path record, the plugboard, and a comparison
// with a machine computed from positions over many random settings.
#include <cstring>
#include <random>

#include "support.h"
#include "tests/model.h"

namespace ZIFFRA_NS {
namespace {

class PathTest : public MachineTest {};

TEST_F(PathTest, ServiceVectors) {
  if constexpr (kRail) GTEST_SKIP() << "service machine only";
  Load();
  EXPECT_EQ(Type("AAAAA"), "BDZGO");
  EXPECT_EQ(Windows(), "AAF");
  DoReset();
  EXPECT_EQ(Type("BDZGO"), "AAAAA");
  Load("[ringstellung]\nright=2\nmid=2\nleft=2\n");
  EXPECT_EQ(Type("AAAAA"), "EWTYX");
}

TEST_F(PathTest, EncodeDecodeStepsOnEveryCharacterButChangesOnlyLetters) {
  Load();
  const std::string upper = Type("A");
  DoReset();
  EXPECT_EQ(Type("a"), upper);
  for (short ch : {'5', ' ', '\n', '-'}) {
    short before = rightindex;
    EXPECT_EQ(EncodeDecode(ch), ch);
    EXPECT_EQ(rightindex, (before + 1) % 26);
  }
  neutral = 1;
  EXPECT_EQ(EncodeDecode('5'), '5');
  EXPECT_EQ(rightindex, 5);
}

TEST_F(PathTest, PathRecordsTheContactsAndLeavesTheRestEmpty) {
  Load();
  ZapPath();
  short mask = 0;
  const int last = kServ ? 10 : 8;
  short lamp = Translate(0, mask);  // key Q
  EXPECT_EQ(path[0], 0);
  EXPECT_EQ(path[1], kServ ? 'Q' - 'A' : 0);  // ZIFFRAIL's entry wheel is in key order
  for (int slot = 1; slot <= last; ++slot) EXPECT_GE(path[slot], 0) << slot;
  for (int slot = last + 1; slot < 32; ++slot) EXPECT_EQ(path[slot], -1) << slot;
  if constexpr (kServ) {
    EXPECT_EQ(path[10], lamp - 'A');
  }
  if constexpr (kRail) {
    EXPECT_EQ(keyboard[path[8]], lamp);
    Translate(25, mask);  // key L
    EXPECT_EQ(path[1], 25);
  }
}

TEST_F(PathTest, PlugSwapsTheLetterOnTheWayInAndOut) {
  if constexpr (kRail) GTEST_SKIP() << "no plugboard";
  Load("[steckerverbindungen]\n1=AB\n");
  auto key = [](char letter) { return static_cast<short>(std::strchr(keyboard, letter) - keyboard); };
  short mask = 0;
  Translate(key('A'), mask);
  EXPECT_EQ(path[1], 0);
  EXPECT_EQ(path[2], 1);
  // Whatever comes back as B lights A.
  for (int tries = 0; tries < 26 * 26; ++tries) {
    if (Translate(key('C'), mask) == 'A') {
      EXPECT_EQ(path[9], 1);
      EXPECT_EQ(path[10], 0);
      return;
    }
  }
  ADD_FAILURE() << "C never lit A";
}

// The machine computed from window positions, ring settings and the stored wirings, with
// the stepping of the historic machine: the right wheel steps every key; the middle wheel
// when the right one leaves its notch letter, and again, with the left, when it stands at
// its own notch letter.
struct ReferenceMachine {
  int wheel[3];    // left, middle, right: index into fixed
  int ring[4];     // left, middle, right, reflector
  int pos[4];
  int plug[26];

  static int Mod(int v) { return ((v % 26) + 26) % 26; }
  int Forward(const char* wiring, int r, int p, int c) const {
    return Mod(wiring[Mod(c + p - r)] - 'A' - p + r);
  }
  int Backward(const char* wiring, int r, int p, int c) const {
    for (int i = 0; i < 26; ++i)
      if (Forward(wiring, r, p, i) == c) return i;
    return -1;
  }
  int Notch(int slot) const { return Mod(turnoverconst[wheel[slot]] - 1); }
  void Step() {
    bool middleAtNotch = pos[1] == Notch(1);
    bool rightAtNotch = pos[2] == Notch(2);
    if (middleAtNotch) pos[0] = Mod(pos[0] + 1);
    if (middleAtNotch || rightAtNotch) pos[1] = Mod(pos[1] + 1);
    pos[2] = Mod(pos[2] + 1);
  }
  char Press(char letter) {
    Step();
    int c = letter - 'A';
    if constexpr (kServ) c = plug[c];
    if constexpr (kRail) c = static_cast<int>(std::strchr(keyboard, letter) - keyboard);
    for (int s = 2; s >= 0; --s) c = Forward(fixed[wheel[s]], ring[s], pos[s], c);
    c = kServ ? fixedukw[0][c] - 'A' : Forward(fixedukw[0], ring[3], pos[3], c);
    for (int s = 0; s < 3; ++s) c = Backward(fixed[wheel[s]], ring[s], pos[s], c);
    if constexpr (kServ) c = plug[c];
    if constexpr (kRail) c = keyboard[c] - 'A';
    return static_cast<char>('A' + c);
  }
};

TEST_F(PathTest, MatchesTheMachineComputedFromPositionsOverRandomSettings) {
  Load();
  std::mt19937 random(1938);
  for (int trial = 0; trial < 200; ++trial) {
    ReferenceMachine ref{};
    int order[kWheelCount];
    for (int w = 0; w < kWheelCount; ++w) order[w] = w;
    std::shuffle(order, order + kWheelCount, random);
    char* names[3] = {leftstr, midstr, rightstr};
    short* rings[4] = {&leftring, &midring, &rightring, &fourring};
    short* zeros[4] = {&leftzero, &midzero, &rightzero, &fourzero};
    for (int s = 0; s < 4; ++s) {
      if (s < 3) {
        ref.wheel[s] = order[s];
        std::strcpy(names[s], wheellist[order[s]]);
      }
      bool used = s < 3 || kRail;
      ref.ring[s] = used ? static_cast<int>(random() % 26) : 0;
      ref.pos[s] = used ? static_cast<int>(random() % 26) : 0;
      *rings[s] = static_cast<short>(ref.ring[s]);
      *zeros[s] = static_cast<short>(ref.pos[s]);
    }
    int letters[26];
    for (int i = 0; i < 26; ++i) ref.plug[i] = letters[i] = i;
    std::shuffle(letters, letters + 26, random);
    int pairs = static_cast<int>(random() % 14);
    for (int p = 0; p < 13; ++p) {
      steckerpair[p][0] = 0;
      if (p >= pairs) continue;
      int a = letters[2 * p], b = letters[2 * p + 1];
      ref.plug[a] = b;
      ref.plug[b] = a;
      steckerpair[p][0] = static_cast<char>('A' + a);
      steckerpair[p][1] = static_cast<char>('A' + b);
      steckerpair[p][2] = 0;
    }
    BuildMachine();
    DoReset();
    const short reflectorAt = fourindex;

    std::string plain;
    for (int i = 0; i < 120; ++i) plain += static_cast<char>('A' + random() % 26);
    std::string cipher = Type(plain);
    for (std::size_t i = 0; i < plain.size(); ++i) {
      ASSERT_EQ(cipher[i], ref.Press(plain[i])) << "trial " << trial << " letter " << i;
      ASSERT_NE(cipher[i], plain[i]) << "trial " << trial << " letter " << i;
    }
    EXPECT_EQ(fourindex, reflectorAt);  // typing never turns the fourth position
    DoReset();
    ASSERT_EQ(Type(cipher), plain) << "trial " << trial;
  }
}

}  // namespace
}  // namespace ZIFFRA_NS
