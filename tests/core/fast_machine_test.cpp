// The tool's table-driven loop against the machine it was built from, and against the
// independent reference machine, over random settings: the same lamps for every letter,
// the same steps for every "-", the same windows.
#include <random>

#include "programs/ziffra/fast_machine.h"
#include "programs/ziffra/keysheet.h"
#include "support.h"
#include "tests/model.h"
#include "tests/reference/machine.h"

namespace ZIFFRA_NS {
namespace {

class FastMachineTest : public MachineTest {
 protected:
  // A random whole setting, set on the machine and turned to its ground.
  KeySheet RandomSetting(std::mt19937& rng, Positions& ground) {
    Load();
    KeySheet sheet;
    std::vector<std::string> names(wheellist, wheellist + kWheelCount);
    std::shuffle(names.begin(), names.end(), rng);
    std::copy_n(names.begin(), 3, sheet.wheels.begin());
    sheet.reflector = refllist[rng() % kReflectorCount];
    for (short& ring : sheet.rings) ring = static_cast<short>(rng() % 26);
    for (short& g : ground) g = static_cast<short>(rng() % 26);
    if constexpr (kServ) {
      std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
      std::shuffle(letters.begin(), letters.end(), rng);
      for (std::size_t i = 0, pairs = rng() % 14; i < pairs; ++i) sheet.plugs.push_back(letters.substr(2 * i, 2));
    }
    SetMachineKeySheet(sheet);
    SetMachineGround(ground);
    BuildMachine();
    DoReset();
    return sheet;
  }
  std::string Windows(const FastMachine& fast) const {
    std::string w;
    if (m4 == 4) w += static_cast<char>('A' + fourindex);
    for (int p : {fast.leftWindow(), fast.midWindow(), fast.rightWindow()}) w += static_cast<char>('A' + p);
    return w;
  }
};

TEST_F(FastMachineTest, GivesTheMachinesLampsAndStepsOverRandomSettings) {
  std::mt19937 rng(1224);
  for (int trial = 0; trial < 120; ++trial) {
    Positions ground;
    const KeySheet sheet = RandomSetting(rng, ground);
    // Now and then the stepping switches the desktop program offers.
    neutral = trial % 40 == 39;
    slowneutral = trial % 40 == 38;
    FastMachine fast;
    reference::Setting s;
    s.rail = kRail;
    s.left = sheet.wheels[0], s.mid = sheet.wheels[1], s.right = sheet.wheels[2];
    s.reflectorC = sheet.reflector == "C";
    for (int i = 0; i < kPositions; ++i) {
      s.rings[4 - kPositions + i] = sheet.rings[i];
      s.ground[4 - kPositions + i] = ground[i];
    }
    for (const std::string& pair : sheet.plugs) s.plugs += pair + " ";
    reference::Machine plain(s);
    const bool plainApplies = !neutral && !slowneutral;
    const std::string setting = FormatKeySheet(sheet) + " at " + FormatPositions(ground);
    for (int n = 0; n < 3000; ++n) {
      const int letter = static_cast<int>(rng() % 27);
      if (letter == 26) {  // "-": a step alone
        short mask = 0;
        if (!neutral) RotateRight(mask);
        fast.Step();
        if (plainApplies) plain.Step();
      } else {
        const int lamp = fast.Press(letter);
        ASSERT_EQ(lamp, EncodeDecode(static_cast<short>('A' + letter)) - 'A') << setting << ", letter " << n;
        if (plainApplies) {
          ASSERT_EQ(lamp, plain.Press(letter)) << setting << ", letter " << n;
        }
      }
      ASSERT_EQ(Windows(fast), MachineTest::Windows()) << setting << ", letter " << n;
    }
  }
  neutral = slowneutral = 0;
}

}  // namespace
}  // namespace ZIFFRA_NS
