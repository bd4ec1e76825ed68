// The machine against the independent reference, over many random settings: every
// letter typed, by key (Translate) and by text (EncodeDecode), and the windows after.
#include <random>
#include <string>

#include "support.h"
#include "tests/model.h"
#include "tests/reference/machine.h"
#include "tests/reference/random_setting.h"

namespace ZIFFRA_NS {
namespace {

class ReferenceTest : public MachineTest {};

// The settings file that holds a setting.
std::string FileOf(const reference::Setting& s) {
  std::string plugFile;
  int number = 0;
  for (const std::string& pair : reference::PlugPairs(s)) plugFile += std::to_string(++number) + "=" + pair + "\n";
  auto n = [](int v) { return std::to_string(v + 1); };
  return "[walzenlage]\nleft=" + s.left + "\nmid=" + s.mid + "\nright=" + s.right +
         "\nreflector=" + kReference.reflectorNames[s.reflectorC ? 1 : 0] + "\n" +
         "[ringstellung]\nleft=" + n(s.rings[1]) + "\nmid=" + n(s.rings[2]) +
         "\nright=" + n(s.rings[3]) + "\nreflector=" + n(s.rings[0]) + "\n" +
         "[grundstellung]\nleft=" + n(s.ground[1]) + "\nmid=" + n(s.ground[2]) +
         "\nright=" + n(s.ground[3]) + "\nreflector=" + n(s.ground[0]) + "\n" +
         "[steckerverbindungen]\n" + plugFile;
}

TEST_F(ReferenceTest, EveryLetterOfManyRandomSettingsAsTheReferenceGives) {
  std::mt19937 random(20261224);
  for (int round = 0; round < 150; ++round) {
    const reference::Setting setting = reference::MakeRandomSetting(random, kReference).setting;
    const std::string file = FileOf(setting);
    for (auto& pair : steckerpair) pair[0] = 0;
    Load(file.c_str());
    reference::Machine expected(setting);
    ASSERT_EQ(Windows(), expected.Windows()) << file;
    for (int n = 0; n < 400; ++n) {
      const int letter = static_cast<int>(random() % 26);
      const int lamp = expected.Press(letter);
      char got;
      if (n % 2) {
        got = static_cast<char>(EncodeDecode(static_cast<short>('A' + letter)));
      } else {
        short mask = 0;
        got = static_cast<char>(Translate(static_cast<short>(reference::Machine::KeyOf(letter)), mask));
      }
      ASSERT_EQ(got, 'A' + lamp) << file << "letter " << n;
    }
    ASSERT_EQ(Windows(), expected.Windows()) << file;
  }
}

}  // namespace
}  // namespace ZIFFRA_NS
