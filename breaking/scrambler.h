#pragma once
// What the breaking search knows of the machine: the scrambler as one letter-to-letter
// table per wheel offset, and the key step of the window letters. Built from the
// machine's stored wirings, so it is the machine's own wiring and stepping.
#include <cstdint>
#include <vector>

#include "machine/model.h"

namespace ZIFFRA_NS {


// One wheel order: the reflector (its index) and the wheels left to right
// (indices into the stored wirings).
struct WheelOrder {
  int reflector = 0;
  int left = 0, mid = 1, right = 2;
};

// Window letters of the moving wheels, 0..25.
struct Windows {
  int left = 0, mid = 0, right = 0;
  bool operator==(const Windows&) const = default;
};

// The window position reached by the carrying step of a wheel (wheel V's 26 folds to 0).
int TurnoverOf(int wheel);

// One key step: the right wheel, its carry, and the double step of the middle wheel. Inline:
// a completion steps the machine through its message for every ring option it tries.
inline void StepWindows(Windows& w, int rightTurnover, int midTurnover) {
  constexpr auto mod = [](int x) { return ((x % 26) + 26) % 26; };
  w.right = mod(w.right + 1);
  if (w.right == rightTurnover) {
    w.mid = mod(w.mid + 1);
    if (w.mid == midTurnover) w.left = mod(w.left + 1);
  } else if (w.mid == mod(midTurnover - 1)) {
    w.mid = mod(w.mid + 1);
    w.left = mod(w.left + 1);
  }
}

// Every window setting from which `steps` key presses lead to `target`; where a double step
// makes two ways meet there are several. At most `limit` are returned.
std::vector<Windows> WindowsBefore(Windows target, int steps, int rightTurnover, int midTurnover,
                                   std::size_t limit = 8);

// Entries of one block of the scrambler's tables (below).
inline constexpr int kBlockSize = 26 * 26;

// The scrambler of a wheel order, without the plugboard: entry wheel, wheels, reflector and
// back, from letter to letter. A wheel's offset is its window letter minus its ring.
class Scrambler {
 public:
  explicit Scrambler(const WheelOrder& order);
  // The letter that x becomes at these offsets (reflector: a settable one's window minus ring).
  int Letter(int reflector, int left, int mid, int right, int x) const;
  // The tables of one reflector, left and middle offset, kBlockSize entries: entry
  // (right * 26 + x) is Letter(reflector, left, mid, right, x).
  void FillBlock(int reflector, int left, int mid, std::uint8_t* block) const;

 private:
  // Left, middle and right wheel, and the reflector, at each offset: contact to contact.
  std::uint8_t forward_[3][26][26], backward_[3][26][26];
  std::uint8_t reflector_[26][26];
  std::uint8_t contactOf_[26], letterOf_[26];  // entry wheel
};

}  // namespace ZIFFRA_NS
