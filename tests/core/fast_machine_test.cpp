// The tool's table-driven loop against the machine it was built from, and against the
// independent reference machine, over random settings: the same lamps for every letter,
// the same steps for every "-", the same windows.
#include <random>
#include <string>
#include <vector>

#include "machine/fast_machine.h"
#include "machine/keysheet.h"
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
    if constexpr (kModel.hasPlugboard) {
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
  static reference::Machine Reference(const KeySheet& sheet, const Positions& ground) {
    reference::Setting s;
    s.build = kReference;
    s.left = sheet.wheels[0], s.mid = sheet.wheels[1], s.right = sheet.wheels[2];
    s.reflectorC = kReference.reflectorNames[1] && sheet.reflector == kReference.reflectorNames[1];
    for (int i = 0; i < kPositions; ++i) {
      s.rings[4 - kPositions + i] = sheet.rings[i];
      s.ground[4 - kPositions + i] = ground[i];
    }
    for (const std::string& pair : sheet.plugs) s.plugs += pair + " ";
    return reference::Machine(s);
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
    reference::Machine plain = Reference(sheet, ground);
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

// Every way through a run of letters this processor has, on mixed text cut into pieces of
// any length: the same text as the scalar loop and as the reference machine, letter for
// letter, and the same windows after.
TEST_F(FastMachineTest, EveryLanePathGivesTheScalarLoopsAndTheReferencesText) {
  const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz  --\n.1";
  std::mt19937 rng(2029);
  for (CipherPath path : CipherPaths()) {
    SCOPED_TRACE(CipherPathName(path));
    for (int trial = 0; trial < 40; ++trial) {
      Positions ground;
      const KeySheet sheet = RandomSetting(rng, ground);
      neutral = trial % 20 == 19;
      slowneutral = trial % 20 == 18;
      const bool plainApplies = !neutral && !slowneutral;
      // Now and then a run of capitals alone, the input the eight-byte scan takes whole.
      const bool capitals = trial % 3 == 0;
      std::string text(10000 + rng() % 3000, ' ');
      for (char& c : text) c = capitals ? static_cast<char>('A' + rng() % 26) : kAlphabet[rng() % (sizeof kAlphabet - 1)];
      std::string expected;
      reference::Machine plain = Reference(sheet, ground);
      for (char c : text) {
        const unsigned letter = (static_cast<unsigned char>(c) | 0x20u) - 'a';
        if (letter < 26) expected += static_cast<char>('A' + plain.Press(static_cast<int>(letter)));
        else if (c == '-') plain.Step(), expected += '-';
      }
      FastMachine scalar, lanes;
      std::string scalarOut, lanesOut;
      for (std::size_t at = 0; at < text.size();) {
        const std::size_t piece = std::min<std::size_t>(text.size() - at, rng() % 5000);
        std::vector<std::uint8_t> symbols(piece + 32);
        const std::size_t n = Symbols(text.data() + at, piece, symbols.data());
        std::string out(n + 32, '?');
        scalar.Encipher(symbols.data(), n, out.data(), CipherPath::kScalar);
        scalarOut.append(out, 0, n);
        lanes.Encipher(symbols.data(), n, out.data(), path);
        lanesOut.append(out, 0, n);
        at += piece;
      }
      const std::string setting = FormatKeySheet(sheet) + " at " + FormatPositions(ground);
      ASSERT_EQ(lanesOut, scalarOut) << setting;
      if (plainApplies) {
        ASSERT_EQ(lanesOut, expected) << setting;
      }
      ASSERT_EQ(Windows(lanes), Windows(scalar)) << setting;
    }
  }
  neutral = slowneutral = 0;
}

}  // namespace
}  // namespace ZIFFRA_NS
