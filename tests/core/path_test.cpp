// The letter path: published vectors, the path record, the plugboard, and a comparison
// with a machine computed from positions over many random settings.
#include <cstring>
#include <random>

#include "support.h"
#include "tests/model.h"
#include "tests/reference/machine.h"

namespace ZIFFRA_NS {
namespace {

class PathTest : public MachineTest {};

// The default vector is typed both ways: after DoReset the cipher text must give the plain text
// back. The windows are read before that reset, while they still show where typing left the
// wheels.
TEST_F(PathTest, PublishedVectors) {
  Load();
  EXPECT_EQ(Type(expects::kDefaultsVector[0]), expects::kDefaultsVector[1]);
  EXPECT_EQ(Windows(), Shown("AAF"));
  DoReset();
  EXPECT_EQ(Type(expects::kDefaultsVector[1]), expects::kDefaultsVector[0]);
  for (const reference::Vector& v : expects::kVectors) {
    Load(v.settings);
    EXPECT_EQ(Type(v.plain), v.cipher) << v.settings;
  }
}

TEST_F(PathTest, EncodeDecodeStepsOnEveryCharacterButChangesOnlyLetters) {
  Load();
  const std::string upper = Type("A");
  DoReset();
  EXPECT_EQ(Type("a"), upper);
  // Each of these comes back unchanged yet moves the right wheel by one, with 25 wrapping to 0.
  for (short ch : {'5', ' ', '\n', '-'}) {
    short before = rightindex;
    EXPECT_EQ(EncodeDecode(ch), ch);
    EXPECT_EQ(rightindex, (before + 1) % 26);
  }
  neutral = 1;
  EXPECT_EQ(EncodeDecode('5'), '5');
  // One step for "a" and four for the loop's characters make 5; with neutral set, the last '5'
  // adds none.
  EXPECT_EQ(rightindex, 5);
}

TEST_F(PathTest, PathRecordsTheContactsAndLeavesTheRestEmpty) {
  Load();
  ZapPath();
  short mask = 0;
  // Slot 0 holds the key, so a full path fills slots 0 to 10 with a plugboard and 0 to 8 without.
  const int last = kModel.hasPlugboard ? 10 : 8;  // the plugboard's contacts in and out
  short lamp = Translate(0, mask);  // key Q
  EXPECT_EQ(path[0], 0);
  // Slot 0 counts keys in keyboard order and slot 1 contacts in the alphabet, so key 0, Q, enters
  // at 16 unless the entry wheel follows the keys.
  EXPECT_EQ(path[1], kReference.keyOrderEntry ? 0 : 'Q' - 'A');  // ZIFFRAIL's entry wheel is in key order
  for (int slot = 1; slot <= last; ++slot) EXPECT_GE(path[slot], 0) << slot;
  for (int slot = last + 1; slot < 32; ++slot) EXPECT_EQ(path[slot], -1) << slot;
  if constexpr (kModel.hasPlugboard) {
    EXPECT_EQ(path[10], lamp - 'A');
  }
  if constexpr (kReference.keyOrderEntry) {
    EXPECT_EQ(keyboard[path[8]], lamp);
    Translate(25, mask);  // key L
    EXPECT_EQ(path[1], 25);
  }
}

TEST_F(PathTest, PlugSwapsTheLetterOnTheWayInAndOut) {
  if constexpr (!kModel.hasPlugboard) GTEST_SKIP() << "no plugboard";
  Load("[steckerverbindungen]\n1=AB\n");
  // Translate takes an index into keyboard, not a letter. The letter must occur there, since
  // strchr gives null otherwise.
  auto key = [](char letter) { return static_cast<short>(std::strchr(keyboard, letter) - keyboard); };
  short mask = 0;
  Translate(key('A'), mask);
  EXPECT_EQ(path[1], 0);
  EXPECT_EQ(path[2], 1);
  // Whatever comes back as B lights A.
  for (int tries = 0; tries < 26 * 26; ++tries) {
    // C has no plug, so a lit A can only come from the A-B plug on the way out: slot 9 holds B
    // (1), slot 10 holds A (0). The first hit ends the test; 676 tries without one fail it.
    if (Translate(key('C'), mask) == 'A') {
      EXPECT_EQ(path[9], 1);
      EXPECT_EQ(path[10], 0);
      return;
    }
  }
  ADD_FAILURE() << "C never lit A";
}

TEST_F(PathTest, MatchesTheMachineComputedFromPositionsOverRandomSettings) {
  Load();
  std::mt19937 random(1938);
  for (int trial = 0; trial < 200; ++trial) {
    reference::Setting setting;
    setting.build = kReference;
    std::string* wheelNames[3] = {&setting.left, &setting.mid, &setting.right};
    int order[kWheelCount];
    for (int w = 0; w < kWheelCount; ++w) order[w] = w;
    // Shuffling indices and taking the first three keeps a wheel from being used twice. One index
    // picks the wheel from both tables, so they must list the wheels in the same order.
    std::shuffle(order, order + kWheelCount, random);
    char* names[3] = {leftstr, midstr, rightstr};
    short* rings[4] = {&leftring, &midring, &rightring, &fourring};
    short* zeros[4] = {&leftzero, &midzero, &rightzero, &fourzero};
    // The reference orders its positions reflector, left, middle, right.
    for (int s = 0; s < 4; ++s) {
      if (s < 3) {
        *wheelNames[s] = kReference.wheels[order[s]].name;
        std::strcpy(names[s], wheellist[order[s]]);
      }
      bool used = s < 3 || kModel.hasSettableReflector;
      // Left, middle and right (0, 1, 2) go to 1, 2, 3, and the fourth position (3) wraps to 0.
      const int at = (s + 1) % 4;
      setting.rings[at] = used ? static_cast<int>(random() % 26) : 0;
      setting.ground[at] = used ? static_cast<int>(random() % 26) : 0;
      *rings[s] = static_cast<short>(setting.rings[at]);
      *zeros[s] = static_cast<short>(setting.ground[at]);
    }
    int letters[26];
    for (int i = 0; i < 26; ++i) letters[i] = i;
    // Plugs take the shuffled letters two by two, so no letter is plugged twice; the limit of 13
    // pairs uses all 26.
    std::shuffle(letters, letters + 26, random);
    int pairs = static_cast<int>(random() % 14);
    for (int p = 0; p < 13; ++p) {
      // Emptied before the skip, so that no plug of an earlier trial stays in the machine.
      steckerpair[p][0] = 0;
      if (p >= pairs) continue;
      int a = letters[2 * p], b = letters[2 * p + 1];
      setting.plugs += {static_cast<char>('A' + a), static_cast<char>('A' + b), ' '};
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
    reference::Machine ref(setting);
    for (std::size_t i = 0; i < plain.size(); ++i) {
      ASSERT_EQ(cipher[i], ref.PressLetter(plain[i])) << "trial " << trial << " letter " << i;
      // A reflector joins different contacts, so no letter can encipher to itself.
      ASSERT_NE(cipher[i], plain[i]) << "trial " << trial << " letter " << i;
    }
    EXPECT_EQ(fourindex, reflectorAt);  // typing never turns the fourth position
    // The same path serves both directions, so the cipher text typed from the same start must
    // return the plain text.
    DoReset();
    ASSERT_EQ(Type(cipher), plain) << "trial " << trial;
  }
}

}  // namespace
}  // namespace ZIFFRA_NS
