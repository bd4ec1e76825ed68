#pragma once
// The machine's present setting folded into tables for enciphering long texts, the tool's
// own loop. The machine's live tables rotate at every step and are looked up backwards on
// the way back; here each answer is precomputed instead:
// - for each window position of the right wheel, the way in (plugboard, entry wheel,
//   right wheel) and the way out (right wheel backwards, entry wheel, plugboard), so the
//   right wheel's step changes only which row is used;
// - the rest of the path (middle wheel, left wheel, reflector and back) as one
//   permutation for the present middle and left positions, rebuilt only when one of them
//   moves, from per-position tables of the middle wheel and of left wheel plus reflector.
// The stepping follows the key step's rules (carry, double step, slow-neutral, neutral)
// with the turnover lists turned into a flag per window position. Everything is read
// from the machine once; the machine itself is left as it stands.
#include <cstdint>

#include "machine/model.h"

namespace ZIFFRA_NS {

class FastMachine {
 public:
  FastMachine();  // from the machine as it stands: loaded, ringed and at its ground

  // One key step, as the machine's key step; nothing when the machine is neutral.
  void Step() {
    if (!steps_) return;
    right_ = kNext[right_];
    if (rightOnly_) return;
    if (carryRight_[right_]) {
      mid_ = kNext[mid_];
      if (carryMid_[mid_]) left_ = kNext[left_];
      Rebuild();
    } else if (doubleMid_[mid_]) {
      mid_ = kNext[mid_];
      left_ = kNext[left_];
      Rebuild();
    }
  }
  // Steps, then sends letter number 0..25 through; the lamp's letter number.
  int Press(int letter) {
    Step();
    return out_[right_][inner_[in_[right_][letter]]];
  }
  // The window positions, left, middle, right.
  int leftWindow() const { return left_; }
  int midWindow() const { return mid_; }
  int rightWindow() const { return right_; }

 private:
  static constexpr std::uint8_t kNext[26] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                             14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 0};
  void Rebuild() {
    const std::uint8_t* forward = midForward_[mid_];
    const std::uint8_t* back = midBack_[mid_];
    const std::uint8_t* turn = leftAndReflector_[left_];
    for (int c = 0; c < 26; ++c) inner_[c] = back[turn[forward[c]]];
  }

  // Rows are 32 wide so a row is found by a shift.
  std::uint8_t in_[26][32], out_[26][32];
  std::uint8_t midForward_[26][32], midBack_[26][32], leftAndReflector_[26][32];
  std::uint8_t inner_[32];
  bool carryRight_[26], carryMid_[26], doubleMid_[26];
  std::uint8_t right_, mid_, left_;
  bool steps_, rightOnly_;
};

}  // namespace ZIFFRA_NS
