// The machine against the independent reference, over many random settings: every
// letter typed, by key (Translate) and by text (EncodeDecode), and the windows after.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support.h"
#include "tests/model.h"
#include "tests/reference/machine.h"

namespace ZIFFRA_NS {
namespace {

// Draws a setting in two forms, a struct for the reference and settings-file text for the machine,
// so the reading of the file is tested along with the wheels. Both then take the same letters with
// no reset inside a round, so a step that one of them misses can show in later lamps and in the
// closing window check.
class ReferenceTest : public MachineTest {};

// A random setting, and the settings file that holds it.
struct RandomSetting {
  reference::Setting setting;
  std::string file;
};

RandomSetting MakeSetting(std::mt19937& random) {
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  RandomSetting r;
  reference::Setting& s = r.setting;
  s.build = kReference;
  std::vector<std::string> names;
  for (int w = 0; w < kReference.wheelCount; ++w) names.push_back(kReference.wheels[w].name);
  std::shuffle(names.begin(), names.end(), random);
  s.left = names[0], s.mid = names[1], s.right = names[2];
  const bool twoReflectors = kReference.reflectors[1] != nullptr;
  s.reflectorC = twoReflectors && pick(2);
  for (int i = 0; i < 4; ++i) {
    s.rings[i] = pick(26);
    s.ground[i] = pick(26);
  }
  if constexpr (!kModel.hasSettableReflector) s.rings[0] = s.ground[0] = 0;
  std::string plugFile;
  if constexpr (kModel.hasPlugboard) {
    std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::shuffle(letters.begin(), letters.end(), random);
    const int pairs = pick(14);
    for (int p = 0; p < pairs; ++p) {
      const std::string pair = letters.substr(2 * p, 2);
      s.plugs += pair + " ";
      plugFile += std::to_string(p + 1) + "=" + pair + "\n";
    }
  }
  auto n = [](int v) { return std::to_string(v + 1); };
  r.file = "[walzenlage]\nleft=" + s.left + "\nmid=" + s.mid + "\nright=" + s.right +
           "\nreflector=" + kReference.reflectorNames[s.reflectorC ? 1 : 0] + "\n" +
           "[ringstellung]\nleft=" + n(s.rings[1]) + "\nmid=" + n(s.rings[2]) +
           "\nright=" + n(s.rings[3]) + "\nreflector=" + n(s.rings[0]) + "\n" +
           "[grundstellung]\nleft=" + n(s.ground[1]) + "\nmid=" + n(s.ground[2]) +
           "\nright=" + n(s.ground[3]) + "\nreflector=" + n(s.ground[0]) + "\n" +
           "[steckerverbindungen]\n" + plugFile;
  return r;
}

TEST_F(ReferenceTest, EveryLetterOfManyRandomSettingsAsTheReferenceGives) {
  std::mt19937 random(20261224);
  for (int round = 0; round < 150; ++round) {
    const RandomSetting r = MakeSetting(random);
    // Pairs from the round before must go, since this round's file may list fewer.
    for (auto& pair : steckerpair) pair[0] = 0;
    Load(r.file.c_str());
    reference::Machine expected(r.setting);
    ASSERT_EQ(Windows(), expected.Windows()) << r.file;
    for (int n = 0; n < 400; ++n) {
      const int letter = static_cast<int>(random() % 26);
      const int lamp = expected.Press(letter);
      char got;
      // Odd turns go in by text and even turns by key. Both step the same machine, so they can be
      // mixed within a round.
      if (n % 2) {
        got = static_cast<char>(EncodeDecode(static_cast<short>('A' + letter)));
      } else {
        // The reference numbers letters from A, while Translate wants a key number, so KeyOf
        // converts.
        short mask = 0;
        got = static_cast<char>(Translate(static_cast<short>(reference::Machine::KeyOf(letter)), mask));
      }
      ASSERT_EQ(got, 'A' + lamp) << r.file << "letter " << n;
    }
    ASSERT_EQ(Windows(), expected.Windows()) << r.file;
  }
}

}  // namespace
}  // namespace ZIFFRA_NS
